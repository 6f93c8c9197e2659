#pragma once

#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "core/link/AnswerRouter.h"
#include "core/link/DeviceRemote.h"
#include "core/link/FirmwareVersion.h"
#include "core/link/ReceiverImage.h"
#include "core/link/SerialPort.h"

class Clock;
class Qel_Orv_Wr727Tx;

// One connection to a receiver, from the open through the PIN check to the
// transfers and the sign-off: the controller the window and the CLI share.
// Nothing here blocks or runs an event loop: the owner calls tick() from a
// timer (the window's 333 ms one, the CLI's faster one), and every time rule
// is measured on the given Clock, so tests drive it with a fake clock.
//
// On every tick the queued answers are routed through router(), the lost and
// no-answer rules are applied, and the running operation is stepped. Access
// (the receiver needs no PIN, or the given PIN matches its own) is checked
// again after every reconnection, so a receiver swapped in during an unplug
// is never written without its own PIN: a whole read or write that sees a
// reconnection stops, waits for the new PIN check and starts again from its
// first block.
class ReceiverSession : public QObject
{
    Q_OBJECT

public:
    enum class State
    {
        Disconnected,    // no port open (the start, and after close())
        Connecting,      // port open, waiting for the receiver's version
        CheckingPin,     // waiting for the settings block that carries the receiver's PIN
        AwaitingPin,     // the receiver requires a PIN that was not given: submitPin() or close()
        Ready,           // access granted (or not needed) and nothing running
        ReadingSettings, // readSettingsBlock() runs
        Reading,         // a whole read runs (progress)
        Writing,         // a whole write runs (progress)
        Pressing,        // a virtual press is held
        Lost,            // the link is reconnecting; the state before it resumes when it is back
        Failed,          // failureCode() and errorString() say why; close() or open() leave it
        WritingSettings, // writeSettingsBlock() runs
        Resetting,       // resetReceiver() runs
        Syncing,         // single remotes and blocks are read or written, one after another
    };
    Q_ENUM(State)

    // The failure codes are the CLI's exit codes for the same failures.
    enum Failure
    {
        FailureNone = 0,
        FailurePin = 3,  // a missing or wrong PIN
        FailureLink = 4, // the port, no answer, a receiver lost for good
    };

    static constexpr int AnswerTimeoutMs = 10000; // an operation without progress for this long fails
    static constexpr int LostTimeoutMs = 30000;   // a receiver lost for this long fails
    static constexpr int AskAgainMs = 1000;       // a single request's answer is due within this
    static constexpr int OpenRetryMs = 1000;      // openRetrying() tries the port again after this

    // A session that owns its link, built on the port factory and the clock
    // (nullptr = the steady clock).
    explicit ReceiverSession(SerialPortFactory factory, const Clock* clock = nullptr,
                             QObject* parent = nullptr);
    // A session on a link owned by the caller (which must outlive the session
    // and use the same clock).
    explicit ReceiverSession(Qel_Orv_Wr727Tx& link, const Clock* clock = nullptr, QObject* parent = nullptr);
    ~ReceiverSession() override;

    AnswerRouter& router() { return m_router; }

    State state() const;
    const QString& portName() const { return m_portName; }
    int failureCode() const { return m_failureCode; }
    // Why the session failed, or why the last operation was refused.
    const QString& errorString() const { return m_error; }

    // Whether Ready needs access (default true). Without it, Ready follows
    // the PIN check whatever the receiver's PIN (enough to show its version).
    void setAccessNeeded(bool needed) { m_accessNeeded = needed; }
    // The PIN to compare with the receiver's own; kept in memory only.
    void setPin(const std::optional<QString>& pin) { m_pin = pin; }
    // In AwaitingPin: the PIN the user gave. False (and Failed) when it is wrong.
    bool submitPin(const QString& pin);
    bool accessGranted() const;
    // In Ready, fail when no answer at all comes for AnswerTimeoutMs (a
    // monitor that must notice a dead receiver). Off by default.
    void setWatchIdle(bool watch) { m_watchIdle = watch; }
    // Access granted (after every connection and reconnection): the whole
    // settings block is read before the session is Ready, unless the
    // receiver's memory is known already. Off by default.
    void setSettingsReadOnAccess(bool read) { m_settingsOnAccess = read; }
    // The programmer's port is (still) listed by the system.
    void setPortPresent(bool present);
    bool portPresent() const;
    // The serial port the next open() uses (set before it; tests hand in a line of their own).
    void setPortFactory(SerialPortFactory factory);
    // The clock every time rule runs on (nullptr = the steady clock); set
    // before open(), like the port factory. An owned link takes it too.
    void setClock(const Clock* clock);
    // A patient session never gives up by itself: no answer for a while and a
    // receiver lost for long keep it waiting (a window whose user cancels, as
    // opposed to a script that must end). Off by default.
    void setPatient(bool patient) { m_patient = patient; }

    // Opens the port (closing an earlier connection first). False and Failed
    // when it cannot be opened; else Connecting.
    bool open(const QString& portName);
    // open(), and while the port cannot be opened (another program holds it,
    // say) the same again on the first tick() OpenRetryMs after each try,
    // until a try opens it or close(), open() or cancelOperation() ends the
    // waiting. Between tries the session is Failed with the last try's
    // reason (openFailed(), errorString()). True when the first try opened.
    bool openRetrying(const QString& portName);
    // An open is being retried (see openRetrying).
    bool retryingOpen() const { return m_retryOpen; }
    // Operations; each needs Ready and ends in Ready with operationFinished(),
    // or in Failed. False (errorString() says why) when refused.
    bool readSettingsBlock();
    bool startReadAll();
    bool startWriteAll();
    // Holds virtual button buttonIndex (0..3) with the channel masks of the
    // four buttons for holdMs, then releases it.
    bool press(int buttonIndex, const std::array<std::uint16_t, 4>& masks, int holdMs);
    // Writes the link image's settings block and ends when the receiver has
    // acknowledged it (sent again every AskAgainMs until then: the same block
    // twice does no harm). The PIN in that block, when required, is this
    // session's PIN from then on, so access holds after a PIN change. A
    // reconnection before the acknowledgement fails the session: the block
    // holds the previous receiver's channels and must not reach another one.
    bool writeSettingsBlock();
    // The same with the settings block of image (taken into the link's image first).
    bool writeSettingsBlock(const ReceiverImage& image);
    // Sends the reset (R) once and ends on the receiver's answer.
    bool resetReceiver();
    // Ends the session as failed (an interrupt, say); the first failure counts.
    void abort(int code, const QString& text);
    // Stops the running operation (a user's cancel): the transfer or press is
    // stopped and the session is Ready again, or goes on with its PIN check.
    // An open being retried is tried no more; its last failure stays.
    void cancelOperation();
    // Stops any transfer, sends the sign-off, lets it go out and closes the port.
    void close();
    // Holds the running whole transfer or queue where it is (a question to
    // the user whether to stop it): no further request goes out, the one out
    // may still be answered, and the no-answer rule does not count. resume
    // goes on from there. A transfer that ends meanwhile ends as usual.
    void pauseTransfer();
    void resumeTransfer();
    bool transferPaused() const { return m_transferPaused; }
    // A whole write runs, or waits behind the queue to start.
    bool wholeWriteRunning() const;

    // One step: route the answers, apply the time rules, step the operation.
    void tick();

    // --- Single requests, queued ---
    // Each goes out once the one before it is answered, after the running
    // operation (a whole transfer, say) when there is one; refused only
    // without a connection. An unanswered or busy-answered request is sent
    // again; after a reconnection the queue goes on once access is checked.
    bool readRemote(int slot);
    bool writeRemote(int slot, const DeviceRemote& remote);
    // Block 0 is the settings block: its PIN, when required, is this
    // session's PIN from then on (see writeSettingsBlock).
    bool writeBlock(int block, const ReceiverImage& image);
    // Requests queued or waiting for their answer.
    int queuedRequests() const { return int(m_jobs.size()); }
    // Writes image whole (the link's image becomes it), as startWriteAll.
    // Asked while queued requests are answered, a whole read or write
    // starts right after them (transferRunning() is true meanwhile).
    bool startWriteAll(const ReceiverImage& image);

    // --- What is known of the receiver ---
    // The receiver's memory as this connection knows it: taken by a whole
    // read or write, and kept up to date by every acknowledged write. Not
    // valid before the first whole transfer, nor after a reconnection (the
    // receiver may have been swapped).
    bool knownImageValid() const { return m_knownValid; }
    const ReceiverImage& knownImage() const { return m_known; }
    // The link's copy of the receiver's memory: what reads and the PIN check
    // brought, and what writes took.
    ReceiverImage image() const;
    DeviceRemote receiverRemote(int slot) const;
    // Forgets the receiver: its image (remotes, channels, PIN and locks) clears.
    void forgetReceiver();
    FirmwareVersion version() const;
    bool isMulti() const;
    bool pinRequired() const;
    QString pinText() const;
    bool globalCopyLock() const;
    bool adminCopyLock() const;
    // True (and seen updated) when the settings block changed since seen.
    bool settingsChanged(std::uint32_t& seen) const;
    int transferPercent() const;

    // --- The line ---
    bool isOpen() const;         // the port is open (also while reconnecting)
    bool isReconnecting() const; // the programmer was lost and is being reopened
    bool isLineReady() const;    // open and answering
    bool lastWriteEmpty() const; // the last write went nowhere (a communication problem)
    bool writesDisabled() const; // signed off, or never opened
    bool outputQueueEmpty();
    // Says goodbye to the receiver without closing (nothing is written after it).
    bool signOff();
    // Called on the link's worker thread as soon as an answer has come or a
    // whole transfer has completed, so the owner can tick at once instead of
    // at its next timer; must not call back into the session (post an event).
    void setWakeNotify(const std::function<void()>& notify);
    // The last open failed because the port could not be opened (busy, say).
    bool openFailed() const;
    // A whole read or write runs (the sheet is not edited meanwhile).
    bool transferRunning() const;
    // The virtual remote: button index (0..3) held with the four buttons'
    // channel masks until released. False without an open port.
    bool holdButton(int index, const std::array<std::uint16_t, 4>& masks);
    void releaseButton();

Q_SIGNALS:
    void stateChanged(ReceiverSession::State state);
    void progress(int percent);
    void failed(int code, const QString& text);
    // The receiver requires a PIN and none was given (state AwaitingPin).
    void pinRequested();
    // The operation started last has ended well (the state is Ready again).
    void operationFinished();
    // A queued request was answered.
    void remoteRead(int slot, const DeviceRemote& remote);
    void remoteWritten(int slot);
    void blockWritten(int block);
    // Queued requests that will not go out: the connection ended or failed first.
    void requestsDropped(int count);
    // A whole read or write ended: completed, or cut short (cancelled, the
    // session failed or closed). A write cut short leaves the receiver
    // holding part of the image, and its memory is no longer known.
    void wholeTransferEnded(bool write, bool completed);

private:
    enum class Phase
    {
        Idle,
        ReadAll,
        WriteAll,
        ReadSettings,
        Press,
        WriteSettings,
        Reset,
        Sync,
    };

    // A queued single request.
    struct Job
    {
        enum class Kind
        {
            ReadRemote,
            WriteRemote,
            WriteBlock,
        };
        Kind kind = Kind::ReadRemote;
        int target = 0; // slot or block
        DeviceRemote remote;
        std::array<std::uint8_t, ReceiverImage::BlockSize> data{};
    };

    std::int64_t now() const;
    bool beginOperation(Phase operation, State state);
    void setPhaseState(State state, bool restartWait);
    void checkPin(std::int64_t t);
    void decideAccess();
    void grantAndResume();
    void stepOperation(std::int64_t t);
    void stepTransfer(std::int64_t t, bool write);
    void finishOperation();
    void connectRouter();
    // The states of an operation started through the session.
    static bool isOperation(State state);
    void onResetAnswer();
    void onVersionAnswer();
    void onWriteAccepted();
    void onRemoteRead();
    void onOtherAnswer(char command);
    void onKnownRemote(std::uint32_t serialWord, std::uint16_t counter, int button, int slot);
    bool queueJob(const Job& job);
    // The PIN of a queued settings-block write that requires one.
    std::optional<QString> queuedPin() const;
    void stepSync(std::int64_t t);
    bool sendJob(const Job& job);
    void jobDone();
    void startQueuedJobs();
    void dropJobs();
    void takeKnown();
    bool fail(int code, const QString& text);
    // The running whole transfer stops short (before the phase is reset).
    void cutWholeTransfer();
    static QString versionAndSettingsText();
    void noteState();

    std::unique_ptr<Qel_Orv_Wr727Tx> m_ownedLink;
    Qel_Orv_Wr727Tx* m_link;
    const Clock* m_clock;
    AnswerRouter m_router;

    QString m_portName;
    State m_state = State::Disconnected; // never Lost: that is m_lostSince
    State m_reported = State::Disconnected;
    Phase m_operation = Phase::Idle;              // what resumes after a PIN check
    Phase m_deferred = Phase::Idle;               // a whole transfer waiting for the queued requests
    std::optional<ReceiverImage> m_deferredImage; // what a deferred whole write writes
    bool m_accessNeeded = true;
    bool m_granted = false;
    bool m_watchIdle = false;
    bool m_patient = false;
    bool m_settingsOnAccess = false;
    bool m_transferPaused = false;
    std::optional<QString> m_pin;
    bool m_retryOpen = false;
    std::int64_t m_openTriedAt = 0;

    std::int64_t m_waitSince = 0; // last progress; the no-answer rule counts from here
    std::int64_t m_lostSince = -1;
    std::int64_t m_askedAt = -1;
    QString m_waitingFor;
    bool m_started = false;
    int m_lastPercent = -1;
    std::uint32_t m_generation = 0;
    std::int64_t m_releaseAt = 0;
    bool m_released = false;
    bool m_resetAnswered = false;
    bool m_reconnectSeen = false; // a version answer during a settings write or reset

    std::deque<Job> m_jobs; // the front one is sent when m_jobSent
    bool m_jobSent = false;
    bool m_jobAnswered = false;
    bool m_jobBusy = false;
    ReceiverImage m_known;
    bool m_knownValid = false;

    int m_failureCode = FailureNone;
    QString m_error;
};
