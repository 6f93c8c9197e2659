// orv-sim: the QEL ORV programmer and receiver on a pseudo-terminal.
#include <QCoreApplication>

#include <cstdio>

#include "SimMemory.h"
#include "SimOptions.h"
#include "Simulator.h"
#include "core/link/ReceiverModel.h"

int main(int argc, char** argv)
{
    // Must come before the options are parsed: app.arguments() supplies them, and the help text
    // needs the application object.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orv-sim"));
    QCoreApplication::setApplicationVersion(QStringLiteral(CORVALD_VERSION));
    SimOptions options;
    QString error;
    if (!options.parse(app.arguments(), &error)) {
        std::fprintf(stderr, "orv-sim: %s\nTry 'orv-sim --help'.\n", qPrintable(error));
        // A bad command line exits with 64, which lets a script tell it from the 1 returned when
        // the starting memory cannot be made.
        return 64;
    }
    if (options.showHelp) {
        std::fputs(qPrintable(SimOptions::usage()), stdout);
        return 0;
    }
    if (options.showVersion) {
        std::printf("orv-sim %s\n", CORVALD_VERSION);
        return 0;
    }
    ReceiverImage memory;
    if (!SimMemory::initial(options, &memory, &error)) {
        std::fprintf(stderr, "orv-sim: %s\n",
                     qPrintable(error.replace(QLatin1String("\r\n"), QLatin1String(" "))));
        return 1;
    }

    ReceiverOptions receiver;
    receiver.VersionMajor = options.firmwareMajor;
    receiver.VersionMinor = options.firmwareMinor;
    receiver.Multi = options.multi;
    // Set only when asked for, as are PinRequired and StoreFaultBlock below; otherwise the
    // defaults of ReceiverOptions stand.
    if (!options.pin.isEmpty())
        receiver.Pin = options.pin;
    if (options.pinRequired)
        receiver.PinRequired = true;
    receiver.DropProbability = options.dropProbability;
    receiver.CorruptProbability = options.corruptProbability;
    receiver.BusyProbability = options.busyProbability;
    receiver.LateProbability = options.lateProbability;
    receiver.LateMs = options.lateMs;
    receiver.Seed = options.faultSeed;
    if (options.storeFault)
        receiver.StoreFaultBlock = SimOptions::StoreFaultBlock;

    // Declared before the simulator, which keeps a reference to it; locals are destroyed in
    // reverse order, so the model goes last.
    ReceiverModel model(receiver, memory);
    Simulator simulator(options, model);
    return simulator.run();
}
