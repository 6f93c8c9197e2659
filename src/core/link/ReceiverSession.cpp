#include "core/link/ReceiverSession.h"

#include <utility>

#include "core/link/AnswerFrame.h"
#include "core/link/Qel_Orv_Wr727Tx.h"
#include "core/time/Clock.h"

namespace {

const Clock* clockOrSteady(const Clock* clock)
{
    return clock ? clock : &SteadyClock::instance();
}

} // namespace

QString ReceiverSession::versionAndSettingsText()
{
    return QStringLiteral("the receiver's version and settings");
}

ReceiverSession::ReceiverSession(SerialPortFactory factory, const Clock* clock, QObject* parent)
    : QObject(parent), m_ownedLink(std::make_unique<Qel_Orv_Wr727Tx>(std::move(factory), clock)),
      m_link(m_ownedLink.get()), m_clock(clockOrSteady(clock))
{
    connectRouter();
}

ReceiverSession::ReceiverSession(Qel_Orv_Wr727Tx& link, const Clock* clock, QObject* parent)
    : QObject(parent), m_link(&link), m_clock(clockOrSteady(clock))
{
    connectRouter();
}

void ReceiverSession::connectRouter()
{
    connect(&m_router, &AnswerRouter::resetDone, this, &ReceiverSession::onResetAnswer);
    connect(&m_router, &AnswerRouter::versionAnswer, this, &ReceiverSession::onVersionAnswer);
    connect(&m_router, &AnswerRouter::writeAccepted, this, &ReceiverSession::onWriteAccepted);
    connect(&m_router, &AnswerRouter::remoteRead, this, &ReceiverSession::onRemoteRead);
    connect(&m_router, &AnswerRouter::otherAnswer, this, &ReceiverSession::onOtherAnswer);
    connect(&m_router, &AnswerRouter::knownRemote, this, &ReceiverSession::onKnownRemote);
}

bool ReceiverSession::isOperation(State state)
{
    return state == State::ReadingSettings || state == State::Reading || state == State::Writing ||
           state == State::Pressing || state == State::WritingSettings || state == State::Resetting ||
           state == State::Syncing;
}

ReceiverSession::~ReceiverSession()
{
    close();
}

std::int64_t ReceiverSession::now() const
{
    return m_clock->nowMs();
}

ReceiverSession::State ReceiverSession::state() const
{
    if (m_lostSince >= 0 && m_state != State::Disconnected && m_state != State::Failed)
        return State::Lost;
    return m_state;
}

void ReceiverSession::noteState()
{
    const State s = state();
    if (s == m_reported)
        return;
    m_reported = s;
    Q_EMIT stateChanged(s);
}

void ReceiverSession::setPhaseState(State state, bool restartWait)
{
    m_state = state;
    if (restartWait)
        m_waitSince = now();
    noteState();
}

bool ReceiverSession::accessGranted() const
{
    if (!m_link->PinCheckDone())
        return false;
    return !m_link->PinRequired() || (m_pin && *m_pin == m_link->PinText());
}

void ReceiverSession::setPortPresent(bool present)
{
    m_link->SetPortPresent(present);
}

void ReceiverSession::setClock(const Clock* clock)
{
    m_clock = clockOrSteady(clock);
    if (m_ownedLink)
        m_ownedLink->SetClock(clock);
}

bool ReceiverSession::open(const QString& portName)
{
    m_retryOpen = false;
    if (m_state != State::Disconnected)
        close();
    m_portName = portName;
    m_failureCode = FailureNone;
    m_error.clear();
    m_granted = false;
    m_operation = Phase::Idle;
    m_lostSince = -1;
    m_askedAt = -1;
    m_knownValid = false;
    dropJobs();
    if (!m_link->Open(portName)) {
        const SerialPortError why = m_link->LastOpenError();
        return fail(FailureLink,
                    why.text.isEmpty() ? QStringLiteral("cannot open the port %1").arg(portName) : why.text);
    }
    m_waitingFor = versionAndSettingsText();
    setPhaseState(State::Connecting, true);
    return true;
}

bool ReceiverSession::openRetrying(const QString& portName)
{
    const bool opened = open(portName);
    m_retryOpen = !opened;
    m_openTriedAt = now();
    return opened;
}

void ReceiverSession::close()
{
    m_retryOpen = false;
    cutWholeTransfer();
    m_transferPaused = false;
    const bool wasOpen = m_link->IsRunning();
    if (wasOpen) {
        m_link->StopTransfers();
        // The sign-off tells the receiver the programmer is done; it cannot
        // reach a receiver that is being reconnected.
        if (!m_link->IsReconnecting()) {
            m_link->SignOff();
            m_link->WaitForWritten(1000);
        }
        m_link->Close();
    }
    dropJobs();
    m_knownValid = false;
    m_operation = Phase::Idle;
    m_granted = false;
    m_lostSince = -1;
    if (m_state != State::Disconnected) {
        m_state = State::Disconnected;
        noteState();
    }
}

bool ReceiverSession::fail(int code, const QString& text)
{
    if (m_state == State::Failed || m_failureCode != FailureNone)
        return false;
    m_failureCode = code;
    m_error = text;
    cutWholeTransfer();
    m_transferPaused = false;
    if (m_link->IsRunning()) {
        // Nothing more goes to the receiver once the session has given up.
        m_link->StopTransfers();
        if (m_operation == Phase::Press)
            m_link->VirtualRelease();
    }
    dropJobs();
    m_operation = Phase::Idle;
    m_state = State::Failed;
    Q_EMIT failed(code, text);
    noteState();
    return false;
}

void ReceiverSession::abort(int code, const QString& text)
{
    fail(code, text);
}

void ReceiverSession::cancelOperation()
{
    m_retryOpen = false;
    if (m_transferPaused) {
        m_transferPaused = false;
        m_link->HoldTransfers(false);
    }
    if (m_operation == Phase::Idle)
        return;
    cutWholeTransfer();
    if (m_link->IsRunning()) {
        m_link->StopTransfers();
        if (m_operation == Phase::Press)
            m_link->VirtualRelease();
    }
    if (m_operation == Phase::Sync)
        dropJobs();
    m_operation = Phase::Idle;
    m_started = false;
    if (isOperation(m_state))
        setPhaseState(State::Ready, true);
    startQueuedJobs();
}

void ReceiverSession::cutWholeTransfer()
{
    const bool write = m_operation == Phase::WriteAll;
    if (!write && m_operation != Phase::ReadAll)
        return;
    if (write)
        m_knownValid = false;
    m_operation = Phase::Idle;
    Q_EMIT wholeTransferEnded(write, false);
}

bool ReceiverSession::wholeWriteRunning() const
{
    return m_operation == Phase::WriteAll || m_deferred == Phase::WriteAll;
}

void ReceiverSession::pauseTransfer()
{
    if (m_transferPaused || m_operation == Phase::Idle)
        return;
    m_transferPaused = true;
    m_link->HoldTransfers(true);
}

void ReceiverSession::resumeTransfer()
{
    if (!m_transferPaused)
        return;
    m_transferPaused = false;
    m_link->HoldTransfers(false);
    m_waitSince = now();
}

bool ReceiverSession::submitPin(const QString& pin)
{
    if (m_state != State::AwaitingPin) {
        m_error = QStringLiteral("no PIN is asked for");
        return false;
    }
    m_pin = pin;
    decideAccess();
    return m_state != State::Failed;
}

void ReceiverSession::decideAccess()
{
    if (!m_accessNeeded || accessGranted()) {
        grantAndResume();
        return;
    }
    // The settings block with this session's new PIN may have reached the
    // receiver while its acknowledgement was lost to a reconnection: the
    // receiver then asks for that PIN, which the user has just given.
    if (const std::optional<QString> queued = queuedPin(); queued && *queued == m_link->PinText()) {
        m_pin = queued;
        grantAndResume();
        return;
    }
    m_granted = false;
    m_link->StopTransfers();
    if (m_pin) {
        fail(FailurePin, QStringLiteral("the PIN is wrong: the receiver refused access"));
        return;
    }
    setPhaseState(State::AwaitingPin, true);
    Q_EMIT pinRequested();
}

// Access is through; the operation the PIN check interrupted starts again.
void ReceiverSession::grantAndResume()
{
    m_granted = true;
    m_askedAt = -1;
    m_started = false;
    switch (m_operation) {
    case Phase::ReadAll:
        setPhaseState(State::Reading, true);
        break;
    case Phase::WriteAll:
        setPhaseState(State::Writing, true);
        break;
    case Phase::ReadSettings:
        m_generation = m_link->SettingsGeneration();
        setPhaseState(State::ReadingSettings, true);
        break;
    case Phase::WriteSettings:
        m_generation = m_link->SettingsGeneration();
        setPhaseState(State::WritingSettings, true);
        break;
    case Phase::Reset:
        // A reset already sent is not sent again: its answer is still awaited.
        setPhaseState(State::Resetting, true);
        break;
    case Phase::Sync:
        // The request in flight went to the receiver before the check: again.
        m_jobSent = false;
        setPhaseState(State::Syncing, true);
        break;
    case Phase::Idle:
    case Phase::Press:
        if (m_settingsOnAccess && !m_knownValid) {
            // The PIN check took only the PIN: the rest of the settings
            // block is read before anything is written into it.
            m_operation = Phase::ReadSettings;
            m_generation = m_link->SettingsGeneration();
            m_waitingFor = QStringLiteral("the receiver's settings block");
            setPhaseState(State::ReadingSettings, true);
            break;
        }
        m_operation = Phase::Idle;
        setPhaseState(State::Ready, true);
        break;
    }
    if (m_state != State::Ready)
        stepOperation(now());
}

void ReceiverSession::checkPin(std::int64_t t)
{
    if (m_link->PinCheckDone()) {
        decideAccess();
        return;
    }
    // The link asks for the settings block once per version answer; when
    // that single request goes unanswered it is asked for again here.
    if (!m_link->Version().known()) {
        m_askedAt = -1;
        return;
    }
    if (m_askedAt < 0) {
        m_askedAt = t;
        return;
    }
    if (t - m_askedAt >= AskAgainMs && !m_link->ReadAllRunning() && !m_link->WriteAllRunning()) {
        m_link->ReadSettingsBlock();
        m_askedAt = t;
    }
}

bool ReceiverSession::beginOperation(Phase operation, State state)
{
    // A whole transfer asked for while single requests are answered starts
    // right after them: they are the user's last edits, taken before it.
    const bool whole = operation == Phase::ReadAll || operation == Phase::WriteAll;
    if (whole && m_state == State::Syncing && m_deferred == Phase::Idle) {
        m_deferred = operation;
        return true;
    }
    if (this->state() != State::Ready) {
        m_error = QStringLiteral("the receiver is not ready");
        return false;
    }
    m_operation = operation;
    m_started = false;
    m_askedAt = -1;
    m_lastPercent = -1;
    m_generation = m_link->SettingsGeneration();
    m_reconnectSeen = false;
    setPhaseState(state, true);
    stepOperation(now());
    return m_state != State::Failed;
}

bool ReceiverSession::readSettingsBlock()
{
    m_waitingFor = QStringLiteral("the receiver's settings block");
    return beginOperation(Phase::ReadSettings, State::ReadingSettings);
}

bool ReceiverSession::startReadAll()
{
    return beginOperation(Phase::ReadAll, State::Reading);
}

bool ReceiverSession::startWriteAll()
{
    return beginOperation(Phase::WriteAll, State::Writing);
}

bool ReceiverSession::press(int buttonIndex, const std::array<std::uint16_t, 4>& masks, int holdMs)
{
    if (buttonIndex < 0 || buttonIndex > 3 || holdMs < 0) {
        m_error = QStringLiteral("a press needs a button 0..3 and a hold time of 0 ms or more");
        return false;
    }
    if (state() != State::Ready) {
        m_error = QStringLiteral("the receiver is not ready");
        return false;
    }
    m_link->VirtualPress(buttonIndex, masks);
    m_releaseAt = now() + holdMs;
    m_released = false;
    return beginOperation(Phase::Press, State::Pressing);
}

bool ReceiverSession::writeSettingsBlock()
{
    if (state() != State::Ready) {
        m_error = QStringLiteral("the receiver is not ready");
        return false;
    }
    // As the window keeps the PIN the user has just set: the receiver will
    // ask for this one from now on.
    if (m_link->PinRequired())
        m_pin = m_link->PinText();
    m_waitingFor = QStringLiteral("the receiver to accept its settings block");
    return beginOperation(Phase::WriteSettings, State::WritingSettings);
}

bool ReceiverSession::resetReceiver()
{
    m_resetAnswered = false;
    m_waitingFor = QStringLiteral("the receiver's answer to the reset");
    return beginOperation(Phase::Reset, State::Resetting);
}

void ReceiverSession::onResetAnswer()
{
    // Only the answer to a reset this session has sent counts.
    if (m_operation == Phase::Reset && m_started)
        m_resetAnswered = true;
}

// The link asks for the version only after opening or reconnecting, so a
// version answer means the receiver on the line may be another one, even
// when the worker got through its whole PIN check between two ticks.
void ReceiverSession::onVersionAnswer()
{
    // Whichever receiver answers is read or written before it is known again,
    // also when the link reopened its port between two ticks.
    m_knownValid = false;
    if (m_operation == Phase::WriteSettings || m_operation == Phase::Reset)
        m_reconnectSeen = true;
}

void ReceiverSession::stepOperation(std::int64_t t)
{
    switch (m_state) {
    case State::ReadingSettings:
        if (!m_link->PinCheckDone()) {
            m_waitingFor = versionAndSettingsText();
            setPhaseState(State::CheckingPin, true);
            return;
        }
        if (m_link->SettingsGeneration() != m_generation) {
            finishOperation();
            return;
        }
        if ((m_askedAt < 0 || t - m_askedAt >= AskAgainMs) && m_link->ReadSettingsBlock())
            m_askedAt = t;
        return;
    case State::WritingSettings:
        if (!m_link->PinCheckDone() || m_reconnectSeen) {
            fail(FailureLink, QStringLiteral("the receiver on %1 was reconnected before it acknowledged "
                                             "its settings block, which may not have been written")
                                  .arg(m_portName));
            return;
        }
        // The link counts a settings generation when the Y for block 0 comes.
        if (m_link->SettingsGeneration() != m_generation) {
            finishOperation();
            return;
        }
        if ((m_askedAt < 0 || t - m_askedAt >= AskAgainMs) && m_link->WriteSettingsBlock())
            m_askedAt = t;
        return;
    case State::Resetting:
        if (m_resetAnswered) {
            finishOperation();
            return;
        }
        if (!m_link->PinCheckDone() || m_reconnectSeen) {
            fail(FailureLink, QStringLiteral("the receiver on %1 was reconnected before it answered the "
                                             "reset; whether it was reset is not known")
                                  .arg(m_portName));
            return;
        }
        // Sent once: a second reset is not harmless the way a second read is.
        if (!m_started && m_link->ResetReceiver())
            m_started = true;
        return;
    case State::Syncing:
        stepSync(t);
        return;
    case State::Reading:
        stepTransfer(t, false);
        return;
    case State::Writing:
        stepTransfer(t, true);
        return;
    case State::Pressing:
        if (!m_link->PinCheckDone()) {
            fail(FailureLink, QStringLiteral("the receiver on %1 was reconnected during the press, "
                                             "which was cut short")
                                  .arg(m_portName));
            return;
        }
        if (!m_released && t >= m_releaseAt) {
            m_link->VirtualRelease();
            m_released = true;
            m_waitSince = t;
            m_waitingFor = QStringLiteral("the press to go out");
        }
        if (m_released && !m_link->IsVirtualPressPending())
            finishOperation();
        return;
    default:
        return;
    }
}

void ReceiverSession::stepTransfer(std::int64_t t, bool write)
{
    // A reconnection clears the version, so the PIN check is pending until
    // the new receiver's settings block is in. The receiver may have been
    // swapped: stop, check its PIN, and start again from the first block so
    // one file never mixes two receivers' memories.
    if (!m_link->PinCheckDone()) {
        m_link->StopTransfers();
        m_started = false;
        m_askedAt = -1;
        m_waitingFor = versionAndSettingsText();
        setPhaseState(State::CheckingPin, true);
        return;
    }
    if (!m_started) {
        // Refused while the link reconnects, say; asked again on the next tick.
        // Started is what the link says at the start (on a fast line the
        // transfer may be over before it could be seen running), or a
        // transfer whose first request could not be written yet runs.
        m_started = write ? (m_link->StartWriteAll() || m_link->WriteAllRunning())
                          : (m_link->StartReadAll() || m_link->ReadAllRunning());
        if (!m_started) {
            m_waitingFor = write ? QStringLiteral("the write to start") : QStringLiteral("the read to start");
            return;
        }
        m_lastPercent = -1;
        m_waitSince = t;
        m_waitingFor = write ? QStringLiteral("the receiver to take the blocks")
                             : QStringLiteral("the receiver's memory");
    }
    if (write ? m_link->WriteAllDone() : m_link->ReadAllDone()) {
        finishOperation();
        return;
    }
    const int percent = m_link->TransferPercent();
    if (percent != m_lastPercent) {
        m_lastPercent = percent;
        m_waitSince = t;
        Q_EMIT progress(percent);
    }
}

void ReceiverSession::finishOperation()
{
    const bool whole = m_operation == Phase::ReadAll || m_operation == Phase::WriteAll;
    const bool write = m_operation == Phase::WriteAll;
    if (whole) {
        takeKnown();
        Q_EMIT progress(100);
    }
    if (m_transferPaused) {
        // Ended while it was held: nothing more is held.
        m_transferPaused = false;
        m_link->HoldTransfers(false);
    }
    // The settings block the receiver has just acknowledged is what it holds.
    if (m_operation == Phase::WriteSettings && m_knownValid) {
        const ReceiverImage image = m_link->Image();
        m_known.setBlock(0, image.block(0).first<ReceiverImage::BlockSize>());
    }
    m_operation = Phase::Idle;
    setPhaseState(State::Ready, true);
    if (whole)
        Q_EMIT wholeTransferEnded(write, true);
    Q_EMIT operationFinished();
    // A handler may have started another operation, or closed.
    if (m_state != State::Ready)
        return;
    if (m_deferred != Phase::Idle) {
        const Phase deferred = std::exchange(m_deferred, Phase::Idle);
        if (m_deferredImage)
            m_link->SetImage(*std::exchange(m_deferredImage, std::nullopt));
        beginOperation(deferred, deferred == Phase::ReadAll ? State::Reading : State::Writing);
        return;
    }
    startQueuedJobs();
}

void ReceiverSession::tick()
{
    if (m_retryOpen && m_state == State::Failed && now() - m_openTriedAt >= OpenRetryMs)
        openRetrying(m_portName);
    if (m_state == State::Disconnected || m_state == State::Failed)
        return;
    const std::int64_t t = now();
    while (const AnswerFrame* popped = m_link->PopAnswer()) {
        if (m_state == State::Ready && m_watchIdle)
            m_waitSince = t;
        // A copy: a receiver of the signal may pop or close.
        const AnswerFrame frame = *popped;
        m_router.route(frame);
        if (m_state == State::Disconnected || m_state == State::Failed)
            return;
    }
    if (!m_link->IsRunning()) {
        fail(FailureLink, QStringLiteral("the link on %1 was closed").arg(m_portName));
        return;
    }
    if (m_link->IsReconnecting()) {
        if (m_lostSince < 0) {
            m_lostSince = t;
            // Whichever receiver comes back is read or written before it is known again.
            m_knownValid = false;
            // Stop the transfer now, not after the reconnection: the link's
            // worker would go on with the next block as soon as whichever
            // receiver is then attached tells its version, before this
            // session has seen that receiver's PIN.
            if (m_state == State::Reading || m_state == State::Writing) {
                m_link->StopTransfers();
                m_started = false;
            }
            noteState();
        } else if (!m_patient && t - m_lostSince >= LostTimeoutMs) {
            fail(FailureLink, QStringLiteral("the receiver on %1 was lost and did not come back within %2 s")
                                  .arg(m_portName)
                                  .arg(LostTimeoutMs / 1000));
        }
        return;
    }
    if (m_lostSince >= 0) {
        // Time while the receiver was lost does not count against the operation.
        m_waitSince += t - m_lostSince;
        m_lostSince = -1;
        noteState();
    }
    // A transfer held for the user's answer is not overdue.
    if (m_transferPaused)
        m_waitSince = t;
    // Access is checked again whenever a PIN check completes.
    if (m_granted && m_accessNeeded && m_link->PinCheckDone() && !accessGranted()) {
        decideAccess();
        return;
    }

    switch (m_state) {
    case State::Connecting:
        if (m_link->Version().known()) {
            m_askedAt = -1;
            setPhaseState(State::CheckingPin, false);
            checkPin(t);
        }
        break;
    case State::CheckingPin:
        checkPin(t);
        break;
    case State::AwaitingPin:
        return; // the user takes their time
    case State::Ready:
        if (!m_link->PinCheckDone()) {
            m_askedAt = -1;
            m_waitingFor = versionAndSettingsText();
            setPhaseState(State::CheckingPin, true);
        } else {
            startQueuedJobs();
        }
        break;
    default:
        stepOperation(t);
        break;
    }

    // A press is watched from its release on.
    const bool watched = m_state == State::Connecting || m_state == State::CheckingPin ||
                         (isOperation(m_state) && (m_state != State::Pressing || m_released)) ||
                         (m_state == State::Ready && m_watchIdle);
    if (m_state == State::Ready && m_watchIdle)
        m_waitingFor = QStringLiteral("the receiver's signals");
    if (watched && !m_patient && t - m_waitSince > AnswerTimeoutMs)
        fail(FailureLink, QStringLiteral("no answer from the receiver on %1 within %2 s (waiting for %3)")
                              .arg(m_portName)
                              .arg(AnswerTimeoutMs / 1000)
                              .arg(m_waitingFor));
}
