#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

#include "core/link/Qel_Orv_Wr727Tx.h"
#include "platform/serial/ProgrammerDiscovery.h"

struct AnswerFrame;

// One connection of a corvald-cli command to a receiver: opens the link on
// the named port, follows the port's presence as the main window does, hands
// every received frame on, and watches for the failures that end a command:
// no answer within 10 s, a receiver lost and not back within 30 s, a wrong or
// missing PIN, an interrupt (SIGINT). Every session ends with the sign-off.
class LinkSession : public QObject
{
    Q_OBJECT

public:
    static constexpr int AnswerTimeoutMs = 10000;
    static constexpr int LostTimeoutMs = 30000;
    static constexpr int TickMs = 20;
    static constexpr int RetryMs = 1000;        // a single request's answer is due within this
    static constexpr int ExitInterrupted = 130; // as a shell reports SIGINT

    explicit LinkSession(const QString& portName, QObject* parent = nullptr);
    ~LinkSession() override;

    // The port name as given, with /dev/ added to a bare Unix device name.
    static QString normalisePortName(const QString& name);
    const QString& portName() const { return m_portName; }

    // Opens the link and waits for the receiver's version and settings block
    // (the PIN check). False with the failure set.
    bool connectReceiver();

    // Access as the main window grants it: the receiver requires no PIN, or
    // pin matches its PIN. False with exit code 3 otherwise. The check is
    // repeated by wait() after every reconnection.
    bool grantAccess(const std::optional<QString>& pin);

    // Runs the event loop until done() holds (what names it in the
    // no-answer message). Fails on the watched failures. With progress, the
    // wait fails when progress() has not changed for 10 s (a constant: done
    // must hold within 10 s); without it, when no frame has come for 10 s.
    // Time while the receiver is lost does not count.
    bool wait(const std::function<bool()>& done, const QString& what,
              const std::function<qint64()>& progress = {});

    // Waits until the PIN check of the current connection is through (asking
    // for the settings block again when its single request went unanswered).
    bool ensurePinCheck();

    // Reads the receiver's settings block into the link's image once,
    // asking again while it does not come.
    bool readSettingsBlock();

    // Runs the event loop for ms milliseconds, watching everything but the
    // no-answer rule (the virtual press sends frames that get no answer).
    bool holdFor(int ms);

    // Sends the sign-off, lets it go out and closes the link (once).
    void signOff();

    Qel_Orv_Wr727Tx& link() { return m_link; }
    void setFrameHandler(std::function<void(const AnswerFrame&)> handler)
    {
        m_frameHandler = std::move(handler);
    }
    void setTickHandler(std::function<void()> handler) { m_tickHandler = std::move(handler); }

    // Records a failure found outside the session (the first one counts).
    void setFailure(int code, const QString& text) { fail(code, text); }
    int failureCode() const { return m_failureCode; }
    const QString& failureText() const { return m_failureText; }
    bool interrupted() const { return m_interrupted; }

    // SIGINT (and SIGTERM) end the running wait() as an interruption instead
    // of killing the process, so the sign-off still goes out.
    static void catchInterrupts();

private:
    bool fail(int code, const QString& text);
    // One tick: hands on the received frames; false when the wait must end.
    bool tick();
    bool accessStillGranted();

    QString m_portName;
    Qel_Orv_Wr727Tx m_link;
    ProgrammerDiscovery m_discovery;
    std::function<void(const AnswerFrame&)> m_frameHandler;
    std::function<void()> m_tickHandler;
    std::optional<QString> m_pin;
    bool m_accessChecked = false;
    bool m_pinCheckSeen = false;
    qint64 m_lastFrameMs = 0;
    qint64 m_lostSinceMs = -1;
    bool m_open = false;
    bool m_interrupted = false;
    int m_failureCode = 0;
    QString m_failureText;
    QString m_waitingFor;
    bool m_expectAnswers = true;
    std::function<qint64()> m_progress;
    qint64 m_lastProgress = 0;
};
