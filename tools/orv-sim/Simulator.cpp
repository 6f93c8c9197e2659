/*
 * Runs the simulated serial line: bytes from the pseudo-terminal go to the receiver model, and its
 * answers go back at their due time. A single loop waits for a signal, stdin, the pty or the next
 * deadline, then handles input, a pending replug and the answers now due. Answers that cannot go
 * out at once wait in m_out, whose due times never decrease; the time-out and the flushing both
 * rely on that. Commands from stdin act on the same model and the same queue. Every return from
 * run() passes through finish(), which takes the link down and saves the memory.
 */
#include "Simulator.h"

#include <QList>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <unistd.h>

#include "SimMemory.h"
#include "core/link/ReceiverModel.h"

namespace {

// Read end first, write end second. It lives at file scope because a signal handler gets no object
// to work on.
int g_signalPipe[2] = {-1, -1};

// Only write() is called, as little else is allowed in a handler. errno is put back because the
// interrupted code may be about to read it. If the pipe is full the write fails harmlessly: a byte
// is already waiting to wake the loop.
void onSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const auto n = ::write(g_signalPipe[1], &byte, 1);
    errno = saved;
}

void installSignals()
{
    if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    struct sigaction action
    {
    };
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    for (int sig : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(sig, &action, nullptr);
    // A write to a closed stdout then fails with an error instead of killing the process before
    // finish() has removed the link and saved the memory.
    std::signal(SIGPIPE, SIG_IGN);
}

// Takes decimal, 0x hex or octal with a leading 0. The limit is 31 bits: 0x7FFFFFFF passes,
// 0x80000000 does not.
bool parseSerial(const QByteArray& text, std::uint32_t* out)
{
    bool ok = false;
    const qulonglong value = text.toULongLong(&ok, 0);
    if (!ok || value > 0x7FFFFFFFull)
        return false;
    *out = std::uint32_t(value);
    return true;
}

} // namespace

// The options are copied but the model is held by reference, so it must outlive the simulator.
Simulator::Simulator(const SimOptions& options, ReceiverModel& model)
    : m_options(options), m_model(model), m_link(options.linkPath), m_stdinOpen(!options.noStdin)
{
}

// The monotonic clock does not jump when the system time is set; all due times in this class are
// on it and must not be mixed with wall-clock time.
std::int64_t Simulator::nowNs()
{
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

void Simulator::say(const QByteArray& line)
{
    std::fwrite(line.constData(), 1, std::size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    // stdout is block-buffered when it is a pipe, so without the flush a controlling script would
    // wait for "ready" in vain.
    std::fflush(stdout);
}

// Serves both the start and each replug. The pty may get another slave path when opened again, so
// the link is pointed anew each time.
bool Simulator::plugIn()
{
    QString error;
    if (!m_pty.open(&error) || !m_link.pointAt(m_pty.slavePath(), &error)) {
        std::fprintf(stderr, "orv-sim: %s\n", qPrintable(error));
        m_pty.close();
        return false;
    }
    m_rxEndNs = m_txEndNs = 0;
    const QString shown = m_options.linkPath.isEmpty() ? m_pty.slavePath() : m_options.linkPath;
    say("ready " + shown.toLocal8Bit());
    return true;
}

// Answers still queued are lost, as with a real cable pulled out. "unplug 1.5" sets the replug
// 1500000000 ns ahead; with 0 the loop plugs in again in the same pass, because it looks at
// m_replugAtNs after stdin.
void Simulator::unplug(double seconds)
{
    m_link.remove();
    m_pty.close();
    m_out.clear();
    m_replugAtNs = nowNs() + std::int64_t(seconds * 1e9);
    say("unplugged");
}

int Simulator::run()
{
    installSignals();
    // Answers are due at exact instants under --wire-timing; the default
    // 50 us of timer slack would add to every one of them.
    ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    if (!plugIn())
        return finish(1);
    while (!m_quit) {
        // The set is rebuilt on each pass, since stdin and the pty come and go; an index of -1
        // means that the descriptor is not being watched this time.
        pollfd fds[3];
        nfds_t count = 0;
        const int signalIndex = int(count);
        fds[count++] = {g_signalPipe[0], POLLIN, 0};
        int stdinIndex = -1;
        if (m_stdinOpen) {
            stdinIndex = int(count);
            fds[count++] = {STDIN_FILENO, POLLIN, 0};
        }
        int ptyIndex = -1;
        if (m_pty.isOpen() && nowNs() >= m_hangupUntilNs) {
            ptyIndex = int(count);
            fds[count++] = {m_pty.masterFd(), POLLIN, 0};
        }
        const std::int64_t waitNs = pollTimeoutNs();
        timespec timeout{};
        timespec* timeoutPtr = nullptr;
        if (waitNs >= 0) {
            timeout.tv_sec = time_t(waitNs / 1000000000LL);
            timeout.tv_nsec = long(waitNs % 1000000000LL);
            timeoutPtr = &timeout;
        }
        // ppoll() takes nanoseconds, where poll() would round to whole milliseconds, about one
        // byte's time at 9600 baud. A null time-out waits until something happens. After EINTR no
        // revents are set, so the pass just goes on to the timed work.
        const int n = ::ppoll(fds, count, timeoutPtr, nullptr);
        if (n < 0 && errno != EINTR) {
            std::perror("orv-sim: ppoll");
            return finish(1);
        }
        if (n > 0 && (fds[signalIndex].revents & POLLIN))
            return finish(0);
        if (ptyIndex >= 0 && fds[ptyIndex].revents) {
            if (fds[ptyIndex].revents & POLLIN) {
                onPtyInput();
            } else {
                // Hang-up without data: nobody holds the other end. Look
                // again a little later instead of spinning on it.
                m_hangupUntilNs = nowNs() + 50000000LL;
            }
        }
        // Any event counts, not just POLLIN: a closed pipe may report POLLHUP alone, and onStdin()
        // has to run to see the end.
        if (stdinIndex >= 0 && fds[stdinIndex].revents)
            onStdin();
        if (m_replugAtNs >= 0 && nowNs() >= m_replugAtNs) {
            m_replugAtNs = -1;
            if (!plugIn())
                return finish(1);
        }
        // Comes last so that answers queued earlier in this pass, and already due, leave without
        // another wait.
        flushDue();
    }
    return finish(0);
}

// Returns the nanoseconds to the earliest deadline, or -1 for none. The front of m_out is enough
// because its due times never decrease.
std::int64_t Simulator::pollTimeoutNs() const
{
    std::int64_t next = -1;
    auto consider = [&next](std::int64_t at) {
        if (at >= 0 && (next < 0 || at < next))
            next = at;
    };
    if (!m_out.empty())
        consider(m_out.front().dueNs);
    consider(m_replugAtNs);
    if (m_pty.isOpen() && m_hangupUntilNs > nowNs())
        consider(m_hangupUntilNs);
    if (next < 0)
        return -1;
    // A deadline may already have passed; a negative result would be taken by run() as "wait for
    // ever".
    return std::max<std::int64_t>(0, next - nowNs());
}

void Simulator::onPtyInput()
{
    const QByteArray in = m_pty.readAvailable();
    if (in.isEmpty())
        return;
    const std::int64_t now = nowNs();
    constexpr std::int64_t MsNs = 1000000;
    if (!m_options.wireTiming) {
        const auto* data = reinterpret_cast<const std::uint8_t*>(in.constData());
        for (const auto& answer : m_model.feedTimed({data, static_cast<std::size_t>(in.size())}))
            sendAnswer(answer.bytes, now + answer.delayMs * MsNs);
        return;
    }
    // Each byte takes its time on the line; an answer starts when the request
    // has fully arrived and the previous answer has gone out.
    for (char c : in) {
        // One byte takes 10 * 1000000000 / 9600 = 1041666 ns, so four bytes on an idle line end
        // 4166664 ns from now. The max() lets a later chunk join the end of one still crossing.
        // Feeding single bytes ties each answer to the byte that completed its request.
        m_rxEndNs = std::max(m_rxEndNs, now) + ByteNs;
        const auto byte = static_cast<std::uint8_t>(c);
        for (const auto& answer : m_model.feedTimed({&byte, 1}))
            sendAnswer(answer.bytes, m_rxEndNs + answer.delayMs * MsNs);
    }
}

void Simulator::sendAnswer(const std::vector<std::uint8_t>& bytes, std::int64_t readyNs)
{
    if (bytes.empty() || !m_pty.isOpen())
        return;
    QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    const std::int64_t now = nowNs();
    if (!m_options.wireTiming) {
        // Writing directly is right just when nothing is queued; otherwise this answer would
        // overtake those ahead of it.
        if (m_out.empty() && readyNs <= now) {
            m_pty.write(data);
            return;
        }
        // If the last queued answer is due in 300 ms, one ready in 10 ms is also given 300 ms,
        // which keeps the order.
        const std::int64_t due = std::max(readyNs, m_out.empty() ? now : m_out.back().dueNs);
        m_out.push_back({due, std::move(data)});
        return;
    }
    const std::int64_t start = std::max({readyNs, m_txEndNs, now});
    // The whole answer is written when its last byte would have crossed: ten bytes are due
    // 10416660 ns after the start.
    m_txEndNs = start + ByteNs * static_cast<std::int64_t>(bytes.size());
    m_out.push_back({m_txEndNs, std::move(data)});
}

void Simulator::flushDue()
{
    const std::int64_t now = nowNs();
    while (!m_out.empty() && m_out.front().dueNs <= now) {
        m_pty.write(m_out.front().bytes);
        m_out.pop_front();
    }
}

void Simulator::onStdin()
{
    char buffer[4096];
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    if (n <= 0) {
        // The controlling side went away: a simulator nobody can tell to quit
        // would outlive it, so it ends here.
        m_stdinOpen = false;
        // A last command without a newline is still carried out. Its result does not matter, as
        // the loop ends either way.
        if (!m_stdinBuffer.trimmed().isEmpty())
            runCommand(m_stdinBuffer);
        m_quit = true;
        return;
    }
    m_stdinBuffer.append(buffer, qsizetype(n));
    qsizetype end;
    // One read may hold several lines or part of one; an unfinished line stays in the buffer for
    // the next read. Lines after "quit" are not run.
    while (!m_quit && (end = m_stdinBuffer.indexOf('\n')) >= 0) {
        const QByteArray line = m_stdinBuffer.left(end);
        m_stdinBuffer.remove(0, end + 1);
        if (!runCommand(line))
            m_quit = true;
    }
    // A line this long is no command; do not let it grow without bound.
    if (m_stdinBuffer.size() > 4096)
        m_stdinBuffer.clear();
}

// Bad or unknown commands get a message on stderr and return true, so a typing error does not stop
// the simulator.
bool Simulator::runCommand(const QByteArray& line)
{
    const QList<QByteArray> words = line.simplified().split(' ');
    const QByteArray& verb = words.value(0);
    if (verb.isEmpty())
        return true;
    if (verb == "quit" || verb == "exit")
        return false;
    if (verb == "dump" && words.size() == 1) {
        const QByteArray text = SimMemory::hexDump(m_model.memory());
        std::fwrite(text.constData(), 1, std::size_t(text.size()), stdout);
        // Marks the end of the dump, so a reader need not count the lines.
        say("end");
        return true;
    }
    if (verb == "status" && words.size() == 1) {
        // For scripts and tests that need to know how far a client has got.
        const ReceiverModel::Counters c = m_model.counters();
        say(QByteArray("status requests=") + QByteArray::number(quint64(c.requests)) +
            " dropped=" + QByteArray::number(quint64(c.dropped)) +
            " corrupted=" + QByteArray::number(quint64(c.corrupted)) +
            " busy=" + QByteArray::number(quint64(c.busy)) + " late=" + QByteArray::number(quint64(c.late)) +
            " bad=" + QByteArray::number(quint64(c.badChecksums)) + " awake=" +
            (m_model.awake() ? "1" : "0") + " pressbits=" + QByteArray::number(m_model.lastPressBits()) +
            " pressframes=" + QByteArray::number(quint64(m_model.pressFrames())) +
            " resets=" + QByteArray::number(quint64(c.resets)) + " storefaults=" +
            QByteArray::number(quint64(c.storeFaults)) + " plugged=" + (m_pty.isOpen() ? "1" : "0"));
        return true;
    }
    if (verb == "press" && words.size() == 3) {
        std::uint32_t serial = 0;
        bool buttonOk = false;
        const int button = words[2].toInt(&buttonOk);
        if (parseSerial(words[1], &serial) && buttonOk && button >= 1 && button <= 4) {
            // The model is told of the press even while unplugged, but the frame is then discarded
            // and "pressed none" is reported.
            const auto frame = m_model.press(serial, button);
            if (!frame.empty() && m_pty.isOpen()) {
                sendAnswer(frame, nowNs());
                say(QByteArray("pressed ") + char(frame[2]));
            } else {
                say("pressed none");
            }
            return true;
        }
        std::fprintf(stderr, "orv-sim: usage: press SERIAL BUTTON (serial word, button 1..4)\n");
        return true;
    }
    if (verb == "unplug" && words.size() == 2) {
        bool ok = false;
        const double seconds = words[1].toDouble(&ok);
        // NaN fails these comparisons, and 3600 s is 3.6e12 ns, far within 64 bits.
        if (ok && seconds >= 0 && seconds <= 3600) {
            unplug(seconds);
            return true;
        }
        std::fprintf(stderr, "orv-sim: usage: unplug SECONDS (0..3600)\n");
        return true;
    }
    std::fprintf(
        stderr,
        "orv-sim: unknown command '%s' (press SERIAL BUTTON | unplug SECONDS | dump | status | quit)\n",
        line.simplified().constData());
    return true;
}

// A failed save turns success into 1 but does not hide an earlier error code. The save is tried
// after a failed run as well.
int Simulator::finish(int code)
{
    m_link.remove();
    m_pty.close();
    if (!m_options.saveFile.isEmpty()) {
        QString error;
        if (!SimMemory::save(m_options.saveFile, m_model.memory(), &error)) {
            std::fprintf(stderr, "orv-sim: %s\n", qPrintable(error));
            return code == 0 ? 1 : code;
        }
    }
    return code;
}
