// Whole read and whole write against orv-sim --wire-timing: seconds and the
// ratio to the time the line itself needs (221 request-answer pairs of 41
// bytes, 10 bits a byte at 9600 baud = 9.44 s). Target: at most 1.03 each.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cstdio>
#include <functional>

#include "core/link/AnswerFrame.h"
#include "core/link/Qel_Orv_Wr727Tx.h"
#include "core/link/ReceiverModel.h"
#include "platform/serial/QtSerialPort.h"
#include "support/SimProcess.h"

namespace {

constexpr double WireLimitS = 221.0 * 41.0 * 10.0 / 9600.0;
constexpr double Target = 1.03;

// Polls like the main window's dispatch would, draining the answer queue.
bool waitFor(Qel_Orv_Wr727Tx& link, const std::function<bool()>& done, int ceilingMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        while (link.PopAnswer()) {
        }
        if (clock.elapsed() > ceilingMs)
            return false;
        QThread::msleep(1);
    }
    return true;
}

// Lost requests and dropped answers explain a slow run: on a clean line each
// is a scheduling hiccup that cost a retry.
void report(const char* what, double seconds, const Qel_Orv_Wr727Tx& link)
{
    static std::uint64_t lostBefore = 0;
    static std::uint64_t droppedBefore = 0;
    const double ratio = seconds / WireLimitS;
    std::printf("%s: %.3f s, ratio %.4f to the wire-time limit %.2f s (target <= %.2f) %s"
                " [lost requests %llu, dropped answers %llu]\n",
                what, seconds, ratio, WireLimitS, Target, ratio <= Target ? "OK" : "ABOVE TARGET",
                static_cast<unsigned long long>(link.LostRequests() - lostBefore),
                static_cast<unsigned long long>(link.DroppedAnswers() - droppedBefore));
    lostBefore = link.LostRequests();
    droppedBefore = link.DroppedAnswers();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    SimProcess sim;
    if (!sim.start({QStringLiteral("--random"), QStringLiteral("1"), QStringLiteral("--wire-timing")})) {
        std::fprintf(stderr, "bench_link_transfer: orv-sim did not start\n");
        return 1;
    }
    const QString linkPath = sim.linkPath();

    Qel_Orv_Wr727Tx link(QtSerialPort::factory());
    if (!link.Open(linkPath) || !waitFor(
                                    link, [&] { return link.PinCheckDone(); }, 30000)) {
        std::fprintf(stderr, "bench_link_transfer: no receiver on %s\n", qPrintable(linkPath));
        return 1;
    }

    QElapsedTimer clock;
    clock.start();
    if (!link.StartReadAll() || !waitFor(
                                    link, [&] { return link.ReadAllDone(); }, 120000)) {
        std::fprintf(stderr, "bench_link_transfer: the whole read did not finish\n");
        return 1;
    }
    report("whole read ", static_cast<double>(clock.nsecsElapsed()) / 1e9, link);

    link.SetImage(ReceiverModel::RandomMemory(2));
    clock.restart();
    if (!link.StartWriteAll() || !waitFor(
                                     link, [&] { return link.WriteAllDone(); }, 120000)) {
        std::fprintf(stderr, "bench_link_transfer: the whole write did not finish\n");
        return 1;
    }
    report("whole write", static_cast<double>(clock.nsecsElapsed()) / 1e9, link);

    link.SignOff();
    link.WaitForWritten(1000);
    link.Close();
    return 0;
}
