// Autosave of one edit against orv-sim --wire-timing, ticked as the main
// window ticks its session (every 333 ms, and at once when an answer comes):
// seconds from the edit to the receiver's last answer, for a one-remote
// edit, a cut of two remotes, an undo and a channel edit, against the whole
// write of the same sheet in the same run. Target: a one-remote edit within
// 0.3 s.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>
#include <functional>

#include "core/edit/AutosavePolicy.h"
#include "core/edit/SheetEdits.h"
#include "core/link/ReceiverSession.h"
#include "core/sheet/SheetDocument.h"
#include "platform/serial/QtSerialPort.h"
#include "support/SimProcess.h"

namespace {

constexpr double OneRemoteTargetS = 0.3;

// Runs the event loop until done() holds; false after ceilingMs.
bool runUntil(const std::function<bool()>& done, int ceilingMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ceilingMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

struct Bench
{
    SheetDocument document;
    SheetEdits edits{document};
    ReceiverSession session{QtSerialPort::factory()};
    AutosavePolicy policy{edits, session};
    QTimer timer;

    Bench()
    {
        session.setPatient(true);
        session.setSettingsReadOnAccess(true);
        // The window's way: its 333 ms tick, and a tick at once on every answer.
        timer.setInterval(333);
        QObject::connect(&timer, &QTimer::timeout, &session, &ReceiverSession::tick);
        session.setWakeNotify(
            [this] { QMetaObject::invokeMethod(&session, &ReceiverSession::tick, Qt::QueuedConnection); });
    }

    bool idle() const
    {
        return session.state() == ReceiverSession::State::Ready && session.queuedRequests() == 0;
    }

    // Seconds from the edit to the last answer of the writes it caused.
    double time(const char* what, const std::function<ReceiverNeed()>& edit)
    {
        int requests = 0;
        const auto count = [&requests] { ++requests; };
        const QMetaObject::Connection remotes =
            QObject::connect(&session, &ReceiverSession::remoteWritten, count);
        const QMetaObject::Connection blocks =
            QObject::connect(&session, &ReceiverSession::blockWritten, count);
        QElapsedTimer clock;
        clock.start();
        policy.apply(edit());
        if (!runUntil([this] { return idle() && document.savedToReceiver(); }, 60000)) {
            std::fprintf(stderr, "bench_autosave: %s did not reach the receiver\n", what);
            return -1;
        }
        const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        QObject::disconnect(remotes);
        QObject::disconnect(blocks);
        std::printf("%-24s %.3f s (%d request%s)\n", what, seconds, requests, requests == 1 ? "" : "s");
        return seconds;
    }
};

RemoteRecord remote(std::uint32_t serial)
{
    RemoteRecord r;
    r.SerialWord = serial;
    r.ButtonChannels = {1, 2, 4, 8};
    r.CopyLock = 0;
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    SimProcess sim;
    if (!sim.start({QStringLiteral("--random"), QStringLiteral("1"), QStringLiteral("--wire-timing")})) {
        std::fprintf(stderr, "bench_autosave: orv-sim did not start\n");
        return 1;
    }
    Bench b;
    b.timer.start();
    if (!b.session.open(sim.linkPath()) ||
        !runUntil([&] { return b.idle() && b.session.accessGranted(); }, 30000) ||
        !b.session.startReadAll() ||
        !runUntil([&] { return b.idle() && b.session.knownImageValid(); }, 120000)) {
        std::fprintf(stderr, "bench_autosave: no receiver read on %s\n", qPrintable(sim.linkPath()));
        return 1;
    }
    b.edits.takeWholeRead(b.session.image());

    int slot = 0;
    while (!b.document.remote(slot).isEmpty())
        ++slot;
    const double one =
        b.time("one-remote edit", [&] { return b.edits.setRemote(slot, remote(0x0123456), true); });
    b.time("cut of two remotes", [&] { return b.edits.cutRemotes({slot, slot + 1}); });
    b.time("undo of the cut", [&] { return *b.edits.undo(nullptr); });
    ChannelRecord channel = b.document.channel(0);
    channel.Time = 77;
    b.time("channel edit", [&] { return b.edits.setChannel(0, channel); });

    QElapsedTimer clock;
    clock.start();
    if (!b.session.startWriteAll(b.policy.target()) ||
        !runUntil([&] { return b.idle() && !b.session.transferRunning(); }, 120000)) {
        std::fprintf(stderr, "bench_autosave: the whole write did not finish\n");
        return 1;
    }
    const double whole = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    std::printf("%-24s %.3f s (221 blocks)\n", "whole write", whole);
    std::printf("one-remote edit: %.3f s, %.1f times faster than the whole write; target <= %.1f s %s\n", one,
                whole / one, OneRemoteTargetS, one >= 0 && one <= OneRemoteTargetS ? "OK" : "ABOVE TARGET");
    b.session.close();
    return 0;
}
