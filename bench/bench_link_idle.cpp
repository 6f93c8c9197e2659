// A connected, idle link for 10 s: the process's CPU time over the wall
// time. Target: at most 0.5 % of one core. The main thread drains the answer
// queue every 333 ms as the main window's dispatch timer does; a second
// figure adds programmer discovery re-listing the ports every second.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cstdio>
#include <ctime>
#include <functional>

#include "core/link/Qel_Orv_Wr727Tx.h"
#include "platform/serial/ProgrammerDiscovery.h"
#include "platform/serial/QtSerialPort.h"
#include "support/SimProcess.h"

namespace {

constexpr double TargetPercent = 0.5;
constexpr int IdleMs = 10000;
constexpr int DispatchMs = 333;

double processCpuSeconds()
{
    timespec ts{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// Idles for IdleMs with the dispatch tick (and extra work each second);
// returns the CPU share in percent of one core.
double idlePercent(Qel_Orv_Wr727Tx& link, const std::function<void()>& everySecond)
{
    QElapsedTimer wall;
    const double cpuStart = processCpuSeconds();
    wall.start();
    qint64 nextSecond = 1000;
    while (wall.elapsed() < IdleMs) {
        QThread::msleep(DispatchMs);
        while (link.PopAnswer()) {
        }
        if (everySecond && wall.elapsed() >= nextSecond) {
            everySecond();
            nextSecond += 1000;
        }
    }
    const double cpu = processCpuSeconds() - cpuStart;
    return 100.0 * cpu / (double(wall.nsecsElapsed()) / 1e9);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    SimProcess sim;
    if (!sim.start({QStringLiteral("--random"), QStringLiteral("1")})) {
        std::fprintf(stderr, "bench_link_idle: orv-sim did not start\n");
        return 1;
    }
    const QString linkPath = sim.linkPath();
    Qel_Orv_Wr727Tx link(QtSerialPort::factory());
    if (!link.Open(linkPath)) {
        std::fprintf(stderr, "bench_link_idle: cannot open %s\n", qPrintable(linkPath));
        return 1;
    }
    QElapsedTimer clock;
    clock.start();
    while (!link.PinCheckDone() && clock.elapsed() < 30000)
        QThread::msleep(10);
    if (!link.PinCheckDone()) {
        std::fprintf(stderr, "bench_link_idle: no receiver on %s\n", qPrintable(linkPath));
        return 1;
    }

    const double linkOnly = idlePercent(link, {});
    std::printf("idle link, 10 s: %.3f %% of one core (target <= %.1f %%) %s\n", linkOnly, TargetPercent,
                linkOnly <= TargetPercent ? "OK" : "ABOVE TARGET");

    ProgrammerDiscovery discovery;
    discovery.setExplicitPorts({linkPath});
    discovery.setConnectedPort(linkPath);
    discovery.refresh();
    const double withDiscovery = idlePercent(link, [&] { discovery.refresh(); });
    std::printf("idle link with discovery re-listing every second, 10 s: %.3f %% of one core\n",
                withDiscovery);

    link.SignOff();
    link.WaitForWritten(1000);
    link.Close();
    return 0;
}
