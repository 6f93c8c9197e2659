#include "cli/LinkSession.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

#include "cli/CliCommands.h"
#include "core/link/AnswerFrame.h"
#include "platform/serial/QtSerialPort.h"

namespace {

#ifdef Q_OS_UNIX
int g_interruptPipe[2] = {-1, -1};

void onInterrupt(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto n = ::write(g_interruptPipe[1], &byte, 1);
}
#endif

qint64 nowMs()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

} // namespace

void LinkSession::catchInterrupts()
{
#ifdef Q_OS_UNIX
    if (g_interruptPipe[0] >= 0)
        return;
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
    : QObject(parent), m_portName(portName), m_link(QtSerialPort::factory())
{
#ifdef Q_OS_UNIX
    if (g_interruptPipe[0] >= 0) {
        auto* notifier = new QSocketNotifier(g_interruptPipe[0], QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this] {
            char drain[16];
            while (::read(g_interruptPipe[0], drain, sizeof drain) > 0) {
            }
            m_interrupted = true;
        });
    }
#endif
    connect(&m_discovery, &ProgrammerDiscovery::connectedPortPresent, this,
            [this](bool present) { m_link.SetPortPresent(present); });
}

LinkSession::~LinkSession()
{
    signOff();
}

QString LinkSession::normalisePortName(const QString& name)
{
#ifdef Q_OS_UNIX
    if (!name.contains(QLatin1Char('/')) && !QFileInfo::exists(name) &&
        QFileInfo::exists(QStringLiteral("/dev/") + name))
        return QStringLiteral("/dev/") + name;
#endif
    return name;
}

bool LinkSession::fail(int code, const QString& text)
{
    if (m_failureCode == 0) {
        m_failureCode = code;
        m_failureText = text;
    }
    return false;
}

bool LinkSession::connectReceiver()
{
    m_discovery.setExplicitPorts({m_portName});
    m_discovery.setConnectedPort(m_portName);
    if (!m_link.Open(m_portName)) {
        const SerialPortError why = m_link.LastOpenError();
        return fail(Cli::ExitLink, why.text.isEmpty()
                                       ? QStringLiteral("Cannot open the port %1.").arg(m_portName)
                                       : why.text);
    }
    m_open = true;
    m_discovery.start();
    return ensurePinCheck();
}

bool LinkSession::ensurePinCheck()
{
    // The link asks for the settings block once per version answer; a busy
    // or lost answer to that single request is not repeated, so it is asked
    // for again here until the PIN check is through.
    QElapsedTimer asked;
    return wait(
        [this, &asked] {
            if (m_link.PinCheckDone())
                return true;
            if (m_link.Version().known() && !m_link.ReadAllRunning() && !m_link.WriteAllRunning() &&
                (!asked.isValid() || asked.elapsed() >= RetryMs)) {
                asked.start();
                m_link.ReadSettingsBlock();
            }
            return false;
        },
        QStringLiteral("the receiver's version and settings"), [] { return 0; });
}

bool LinkSession::readSettingsBlock()
{
    const std::uint32_t before = m_link.SettingsGeneration();
    QElapsedTimer asked;
    return wait(
        [this, &asked, before] {
            if (m_link.SettingsGeneration() != before)
                return true;
            if ((!asked.isValid() || asked.elapsed() >= RetryMs) && m_link.ReadSettingsBlock())
                asked.start();
            return false;
        },
        QStringLiteral("the receiver's settings block"), [] { return 0; });
}

bool LinkSession::grantAccess(const std::optional<QString>& pin)
{
    m_pin = pin;
    m_accessChecked = true;
    return accessStillGranted();
}

// As the main window grants it: no PIN required, or the given one matches.
// Checked again whenever a PIN check has completed, so a receiver swapped in
// during an unplug is not written without its own PIN.
bool LinkSession::accessStillGranted()
{
    if (!m_link.PinCheckDone() || !m_link.PinRequired())
        return true;
    if (!m_pin)
        return fail(Cli::ExitPin, QStringLiteral("The receiver requires its PIN: put it in a file named by "
                                                 "--pin-file, or in the CORVALD_PIN environment variable."));
    if (m_link.PinText() != *m_pin)
        return fail(Cli::ExitPin, QStringLiteral("The PIN is wrong: the receiver refused access."));
    return true;
}

bool LinkSession::tick()
{
    const qint64 now = nowMs();
    if (m_interrupted)
        return fail(ExitInterrupted, QStringLiteral("Interrupted."));
    while (const AnswerFrame* frame = m_link.PopAnswer()) {
        if (!m_progress)
            m_lastFrameMs = now;
        if (m_frameHandler)
            m_frameHandler(*frame);
    }
    if (m_link.IsReconnecting()) {
        if (m_lostSinceMs < 0)
            m_lostSinceMs = now;
        else if (now - m_lostSinceMs > LostTimeoutMs)
            return fail(Cli::ExitLink, QStringLiteral("The receiver on %1 was lost and did not come back "
                                                      "within %2 s.")
                                           .arg(m_portName)
                                           .arg(LostTimeoutMs / 1000));
    } else if (m_lostSinceMs >= 0) {
        m_lostSinceMs = -1;
        m_lastFrameMs = now;
    }
    if (m_accessChecked && !accessStillGranted())
        return false;
    if (m_progress) {
        const qint64 progress = m_progress();
        if (progress != m_lastProgress) {
            m_lastProgress = progress;
            m_lastFrameMs = now;
        }
    }
    if (m_expectAnswers && m_lostSinceMs < 0 && now - m_lastFrameMs > AnswerTimeoutMs)
        return fail(Cli::ExitLink,
                    QStringLiteral("No answer from the receiver on %1 within %2 s (waiting for %3).")
                        .arg(m_portName)
                        .arg(AnswerTimeoutMs / 1000)
                        .arg(m_waitingFor));
    if (m_tickHandler)
        m_tickHandler();
    return true;
}

bool LinkSession::wait(const std::function<bool()>& done, const QString& what,
                       const std::function<qint64()>& progress)
{
    if (m_failureCode != 0)
        return false;
    m_waitingFor = what;
    m_progress = progress;
    m_lastProgress = progress ? progress() : 0;
    m_lastFrameMs = nowMs();
    if (done())
        return true;
    QEventLoop loop;
    QTimer timer;
    bool result = false;
    connect(&timer, &QTimer::timeout, &loop, [&] {
        if (!tick()) {
            loop.quit();
        } else if (done()) {
            result = true;
            loop.quit();
        }
    });
    timer.start(TickMs);
    loop.exec();
    m_progress = {};
    return result;
}

bool LinkSession::holdFor(int ms)
{
    QElapsedTimer held;
    held.start();
    m_expectAnswers = false;
    const bool ok =
        wait([&] { return held.elapsed() >= ms; }, QStringLiteral("the end of the press"), [] { return 0; });
    m_expectAnswers = true;
    m_lastFrameMs = nowMs();
    return ok;
}

void LinkSession::signOff()
{
    if (!m_open)
        return;
    m_open = false;
    m_discovery.stop();
    m_link.StopTransfers();
    if (m_link.IsRunning() && !m_link.IsReconnecting()) {
        m_link.SignOff();
        m_link.WaitForWritten(1000);
    }
    m_link.Close();
}
