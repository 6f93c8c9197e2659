/*
 * Drives one receiver connection for a command, from opening the port to the sign-off.
 * connectReceiver and runOperation each start something and then wait in runUntil, whose timer
 * ticks the session inside a local event loop. The signal handler only writes a byte to a pipe,
 * and a notifier owned by the object turns that byte into an abort of the session. catchInterrupts
 * has to run before the object is constructed, since the constructor hooks up the pipe only if it
 * exists.
 */
#include "cli/LinkSession.h"

#include "cli/CliOutput.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTimer>

#ifdef Q_OS_UNIX
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

#include "platform/serial/QtSerialPort.h"

namespace {

#ifdef Q_OS_UNIX
int g_interruptPipe[2] = {-1, -1};

// Calls nothing but write(), because a signal handler may use only async-signal-safe functions. A
// byte lost to a full pipe changes nothing: the unread ones already wake the notifier.
void onInterrupt(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto n = ::write(g_interruptPipe[1], &byte, 1);
}
#endif

} // namespace

void LinkSession::catchInterrupts()
{
#ifdef Q_OS_UNIX
    if (g_interruptPipe[0] >= 0)
        return;
    // Non-blocking, so the handler cannot hang on a full pipe and the drain loop ends when the
    // pipe is empty. On failure the signals keep their previous action.
    if (::pipe2(g_interruptPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    struct sigaction action
    {
    };
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
#endif
}

LinkSession::LinkSession(const QString& portName, QObject* parent)
    : QObject(parent), m_portName(portName), m_session(QtSerialPort::factory())
{
    // A write is done whether or not its journal line could be kept: say so, once a line.
    connect(&m_recorder, &JournalRecorder::appendFailed, this, [this](const QString& error) {
        CliOutput::error(QStringLiteral("journal: %1: %2").arg(m_journal.path(), error));
    });
#ifdef Q_OS_UNIX
    if (g_interruptPipe[0] >= 0) {
        auto* notifier = new QSocketNotifier(g_interruptPipe[0], QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this] {
            char drain[16];
            while (::read(g_interruptPipe[0], drain, sizeof drain) > 0) {
            }
            m_interrupted = true;
            m_session.abort(ExitInterrupted, QStringLiteral("interrupted"));
        });
    }
#endif
    connect(&m_discovery, &ProgrammerDiscovery::connectedPortPresent, &m_session,
            &ReceiverSession::setPortPresent);
}

LinkSession::~LinkSession()
{
    finish();
}

QString LinkSession::normalisePortName(const QString& name)
{
#ifdef Q_OS_UNIX
    // "ttyACM0" becomes "/dev/ttyACM0" only when no such file is in the working directory and the
    // device exists.
    if (!name.contains(QLatin1Char('/')) && !QFileInfo::exists(name) &&
        QFileInfo::exists(QStringLiteral("/dev/") + name))
        return QStringLiteral("/dev/") + name;
#endif
    return name;
}

bool LinkSession::connectReceiver(bool needAccess, const std::optional<QString>& pin)
{
    m_session.setAccessNeeded(needAccess);
    m_session.setPin(pin);
    m_discovery.setExplicitPorts({m_portName});
    m_discovery.setConnectedPort(m_portName);
    if (!m_session.open(m_portName))
        return false;
    m_discovery.start();
    return runUntil([this] { return m_session.state() == ReceiverSession::State::Ready; });
}

bool LinkSession::runUntil(const std::function<bool()>& done)
{
    using State = ReceiverSession::State;
    // Does more than answer: a session waiting for a PIN is aborted here, since nobody can be
    // asked for one, and its state is then read afresh.
    const auto ended = [this] {
        const State s = m_session.state();
        if (s == State::AwaitingPin)
            m_session.abort(ReceiverSession::FailurePin,
                            QStringLiteral("the receiver requires its PIN: put it in a file named by "
                                           "--pin-file, or in the CORVALD_PIN environment variable"));
        return m_session.state() == State::Failed || m_session.state() == State::Disconnected;
    };
    // Failure is tested before success, so a failed session gives false even when done() would
    // hold.
    if (ended())
        return false;
    if (done())
        return true;
    QEventLoop loop;
    QTimer timer;
    bool result = false;
    connect(&timer, &QTimer::timeout, &loop, [&] {
        m_session.tick();
        if (ended()) {
            loop.quit();
        } else if (done()) {
            result = true;
            loop.quit();
        }
    });
    // An interrupt fails the session from outside a tick.
    connect(&m_session, &ReceiverSession::failed, &loop, &QEventLoop::quit);
    timer.start(TickMs);
    loop.exec();
    return result && !ended();
}

bool LinkSession::runOperation(const std::function<bool()>& start)
{
    bool finished = false;
    // Connected before start(), so an operation that finishes inside start() is still noticed.
    const QMetaObject::Connection c =
        connect(&m_session, &ReceiverSession::operationFinished, this, [&finished] { finished = true; });
    bool ok = start();
    // A refused start needs a failure code too, or finish() would report success.
    if (!ok && m_session.failureCode() == ReceiverSession::FailureNone)
        m_session.abort(ReceiverSession::FailureLink, m_session.errorString());
    ok = ok && runUntil([&finished] { return finished; });
    disconnect(c);
    return ok;
}

int LinkSession::finish()
{
    // The destructor calls this again after a command's own call; the flag keeps the close from
    // running twice.
    if (!m_finished) {
        m_finished = true;
        m_discovery.stop();
        m_session.close();
    }
    return m_session.failureCode();
}
