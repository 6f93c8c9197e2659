// The main window against orv-sim --wire-timing (offscreen): a whole read and
// a whole write from the button's click until the progress window has closed
// with the sheet filled, as ratios to the 9.44 s the line itself needs
// (target <= 1.04 each); then the connected, idle window for 30 s as a CPU
// share of one core (target <= 0.5 %).
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <ctime>

#include "core/link/ReceiverSession.h"
#include "gui/app/AppContext.h"
#include "gui/app/DataOperationsPanel.h"
#include "gui/app/FormRegistry.h"
#include "gui/app/MainForm.h"
#include "gui/app/MainLayout.h"
#include "gui/link/TransferCommands.h"
#include "gui/options/OptionValues.h"
#include "platform/serial/ProgrammerDiscovery.h"
#include "support/SimProcess.h"

namespace {

constexpr double WireLimitS = 221.0 * 41.0 * 10.0 / 9600.0;
// The limit above comes to 90,610 bits / 9600 = 9.4385 s, so a ratio of 1.04 lets a transfer take
// about 9.816 s, leaving some 0.38 s for everything besides the line.
constexpr double TransferTarget = 1.04;
constexpr double IdleTargetPercent = 0.5;
constexpr int IdleMs = 30000;

// CPU time summed over all threads of this process, so worker threads count too; the simulator's
// own process does not.
double processCpuSeconds()
{
    timespec ts{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

void report(const char* what, double seconds)
{
    const double ratio = seconds / WireLimitS;
    std::printf("%s: %.3f s, ratio %.4f to the wire-time limit %.2f s (target <= %.2f) %s\n", what, seconds,
                ratio, WireLimitS, TransferTarget, ratio <= TransferTarget ? "OK" : "ABOVE TARGET");
}

// Tests the condition before the clock, so one that already holds succeeds at once. processEvents
// returns as soon as nothing is pending, so this loop spins and uses CPU while it waits.
bool waitFor(const std::function<bool()>& done, int ceilingMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ceilingMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // The platform is chosen when QApplication is constructed, so this has to be set before it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    // Settings and data go to a temporary folder, so the user's own neither affect the run nor get
    // changed by it.
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);

    SimProcess sim;
    if (!sim.start({QStringLiteral("--random"), QStringLiteral("1"), QStringLiteral("--wire-timing")})) {
        std::fprintf(stderr, "bench_window: orv-sim did not start\n");
        return 1;
    }
    AppContext context;
    FormRegistry forms(context, StartupArguments::parse(
                                    {QStringLiteral("corvald"), QStringLiteral("--port"), sim.linkPath()}));
    forms.createAll();
    TMainForm* main = forms.mainForm();
    // Changed before the window is shown, so that the connection comes from the trigger below and
    // the first whole read is the timed one.
    OptionValues values = context.options().values();
    values.autoConnect = false;
    values.loadEepromAfterConnect = false;
    context.options().setValues(values);
    main->show();
    main->discovery().refresh();
    main->RefreshPorts();

    main->connectCommand()->trigger();
    if (!waitFor([&] { return context.session().state() == ReceiverSession::State::Ready; }, 60000)) {
        std::fprintf(stderr, "bench_window: no receiver on %s\n", qPrintable(sim.linkPath()));
        return 1;
    }

    // The click runs the progress window modally: it returns when the window has closed.
    QElapsedTimer clock;
    clock.start();
    main->ui()->dataOperations->loadChip->trigger();
    // Taken before the checks below, so they add nothing to the figure.
    const double read = double(clock.nsecsElapsed()) / 1e9;
    // trigger() returns no result, so success is judged from the state the read leaves behind.
    if (!context.session().knownImageValid() || context.document().sheet().countOccupied() == 0) {
        std::fprintf(stderr, "bench_window: the whole read did not fill the sheet\n");
        return 1;
    }
    report("window whole read ", read);

    context.edits().setSavedToDisk(true); // no question about the file
    clock.restart();
    main->ui()->dataOperations->saveChip->trigger();
    const double write = double(clock.nsecsElapsed()) / 1e9;
    if (!context.session().knownImageValid()) {
        std::fprintf(stderr, "bench_window: the whole write did not finish\n");
        return 1;
    }
    report("window whole write", write);

    QElapsedTimer wall;
    const double cpuStart = processCpuSeconds();
    wall.start();
    // A real event loop sleeps between events, whereas waitFor would spin and its own CPU use
    // would swamp the figure.
    QEventLoop idle;
    QTimer::singleShot(IdleMs, &idle, &QEventLoop::quit);
    idle.exec();
    // Divides by the measured time, not IdleMs, as the timer may fire late. For example, 0.15 s of
    // CPU over 30 s gives 0.5 %, just on target.
    const double percent = 100.0 * (processCpuSeconds() - cpuStart) / (double(wall.nsecsElapsed()) / 1e9);
    std::printf("connected idle window: %.3f %% of one core over %d s (target <= %.1f %%) %s\n", percent,
                IdleMs / 1000, IdleTargetPercent, percent <= IdleTargetPercent ? "OK" : "ABOVE TARGET");
    context.session().close();
    return 0;
}
