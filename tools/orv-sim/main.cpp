// orv-sim: the QEL ORV programmer and receiver on a pseudo-terminal.
#include <QCoreApplication>

#include <cstdio>

#include "SimMemory.h"
#include "SimOptions.h"
#include "Simulator.h"
#include "core/link/ReceiverModel.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.contains(QLatin1String("--help")) || arguments.contains(QLatin1String("-h"))) {
        std::fputs(qPrintable(SimOptions::usage()), stdout);
        return 0;
    }
    SimOptions options;
    QString error;
    if (!options.parse(arguments, &error)) {
        std::fprintf(stderr, "orv-sim: %s\n%s", qPrintable(error), qPrintable(SimOptions::usage()));
        return 64;
    }
    ReceiverImage memory;
    if (!SimMemory::initial(options, &memory, &error)) {
        std::fprintf(stderr, "orv-sim: %s\n",
                     qPrintable(error.replace(QLatin1String("\r\n"), QLatin1String(" "))));
        return 1;
    }

    ReceiverOptions receiver;
    receiver.VersionMajor = options.versionMajor;
    receiver.VersionMinor = options.versionMinor;
    receiver.Multi = options.multi;
    if (!options.pin.isEmpty())
        receiver.Pin = options.pin;
    if (options.pinRequired)
        receiver.PinRequired = true;
    receiver.DropProbability = options.dropProbability;
    receiver.CorruptProbability = options.corruptProbability;
    receiver.BusyProbability = options.busyProbability;
    receiver.Seed = options.faultSeed;

    ReceiverModel model(receiver, memory);
    Simulator simulator(options, model);
    return simulator.run();
}
