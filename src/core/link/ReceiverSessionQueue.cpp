// The session's queued single requests (single remotes and blocks), what it
// knows of the receiver's memory, and its views of the link.
#include "core/link/Qel_Orv_Wr727Tx.h"
#include "core/link/ReceiverSession.h"

namespace {

// Slots count from 0 in the code and from 1 in the messages: slot -1 is refused as "slot 0".
bool validSlot(int slot)
{
    return slot >= 0 && slot < ReceiverImage::SlotCount;
}

} // namespace

// Only queues the request: true means it was accepted, and the remote itself arrives later with
// remoteRead(), once onRemoteRead() has matched the answer to the job.
bool ReceiverSession::readRemote(int slot)
{
    if (!validSlot(slot)) {
        m_error = QStringLiteral("slot %1 is outside 1..%2").arg(slot + 1).arg(ReceiverImage::SlotCount);
        return false;
    }
    Job job;
    job.kind = Job::Kind::ReadRemote;
    job.target = slot;
    return queueJob(job);
}

bool ReceiverSession::writeRemote(int slot, const DeviceRemote& remote)
{
    if (!validSlot(slot)) {
        m_error = QStringLiteral("slot %1 is outside 1..%2").arg(slot + 1).arg(ReceiverImage::SlotCount);
        return false;
    }
    Job job;
    job.kind = Job::Kind::WriteRemote;
    job.target = slot;
    // The job keeps its own copy, so the caller may change or drop its remote while the request
    // still waits.
    job.remote = remote;
    return queueJob(job);
}

bool ReceiverSession::writeBlock(int block, const ReceiverImage& image)
{
    const std::span<const std::uint8_t> data = image.block(block);
    // The size of the span is the range check: a block number for which the image does not give
    // exactly BlockSize bytes is refused before the copy below.
    if (data.size() != ReceiverImage::BlockSize) {
        m_error = QStringLiteral("block %1 is outside 0..%2").arg(block).arg(ReceiverImage::BlockCount - 1);
        return false;
    }
    Job job;
    job.kind = Job::Kind::WriteBlock;
    job.target = block;
    // The span points into the caller's image, which may be gone when the job is sent or sent
    // again, so the bytes are copied.
    std::copy(data.begin(), data.end(), job.data.begin());
    return queueJob(job);
}

// Jobs are also taken while another operation runs, during the PIN check or while the link is
// lost; they then wait in order until startQueuedJobs() or stepSync() gets to them.
bool ReceiverSession::queueJob(const Job& job)
{
    const State s = state();
    if (s == State::Disconnected || s == State::Failed || s == State::AwaitingPin) {
        m_error = QStringLiteral("the receiver is not connected");
        return false;
    }
    m_jobs.push_back(job);
    startQueuedJobs();
    // startQueuedJobs() returns nothing, so a failure met while starting shows only in m_state.
    return m_state != State::Failed;
}

// Searches from the front, the request in flight included, and gives the first PIN found. Settings
// blocks that require no PIN are skipped: with block 3, a block 0 without a PIN and a block 0 with
// one queued, the last one's PIN is returned.
std::optional<QString> ReceiverSession::queuedPin() const
{
    for (const Job& job : m_jobs) {
        if (job.kind != Job::Kind::WriteBlock || job.target != 0)
            continue;
        // The job holds raw bytes, so a scratch image decodes them; neither the link's image nor
        // m_known is touched.
        ReceiverImage settings;
        settings.setBlock(0, std::span<const std::uint8_t, ReceiverImage::BlockSize>(job.data));
        if (settings.PinRequired())
            return settings.PinText();
    }
    return std::nullopt;
}

// Does nothing unless there is a job, the session is Ready and the PIN check is done, so
// queueJob() can call it in any state it accepts.
void ReceiverSession::startQueuedJobs()
{
    if (m_jobs.empty() || state() != State::Ready || !m_link->PinCheckDone())
        return;
    // With m_jobSent false, stepSync() sends the front job on its first step, whatever m_askedAt
    // holds.
    m_jobSent = false;
    m_jobBusy = false;
    m_waitingFor = QStringLiteral("the receiver to answer a single request");
    beginOperation(Phase::Sync, State::Syncing);
}

void ReceiverSession::dropJobs()
{
    // A whole transfer deferred behind the queue goes with it.
    m_deferred = Phase::Idle;
    m_deferredImage.reset();
    const int dropped = int(m_jobs.size());
    // A write out without its answer may or may not have reached the receiver.
    if (m_jobSent && !m_jobs.empty() && m_jobs.front().kind != Job::Kind::ReadRemote)
        m_knownValid = false;
    m_jobs.clear();
    m_jobSent = false;
    m_jobBusy = false;
    if (dropped > 0)
        Q_EMIT requestsDropped(dropped);
}

bool ReceiverSession::sendJob(const Job& job)
{
    switch (job.kind) {
    case Job::Kind::ReadRemote:
        return m_link->ReadRemote(job.target);
    case Job::Kind::WriteRemote: {
        const DeviceRemote& r = job.remote;
        return m_link->WriteRemote(job.target, r.SerialWord, r.Counter, r.ChannelMap, r.CopyLock);
    }
    case Job::Kind::WriteBlock:
        return m_link->WriteBlock(job.target,
                                  std::span<const std::uint8_t, ReceiverImage::BlockSize>(job.data));
    }
    return false;
}

void ReceiverSession::stepSync(std::int64_t t)
{
    // A reconnection: the receiver's PIN is checked again before anything
    // more is sent, and the request in flight goes again after it.
    if (!m_link->PinCheckDone()) {
        m_jobSent = false;
        m_askedAt = -1;
        m_waitingFor = versionAndSettingsText();
        setPhaseState(State::CheckingPin, true);
        return;
    }
    if (m_jobs.empty()) {
        finishOperation();
        return;
    }
    // Unanswered for a while, or answered busy: asked again.
    const bool due = !m_jobSent || m_jobBusy || t - m_askedAt >= AskAgainMs;
    if (due && !m_transferPaused && sendJob(m_jobs.front())) {
        m_jobSent = true;
        m_jobBusy = false;
        m_askedAt = t;
    }
}

// Needs a job at the front and removes it, so callers copy what they still need from it first.
void ReceiverSession::jobDone()
{
    m_jobs.pop_front();
    m_jobSent = false;
    m_jobBusy = false;
    // The no-answer wait starts again with each answered request, so a long queue may take longer
    // than AnswerTimeoutMs in total.
    m_waitSince = now();
    // The next request goes out at once, not a tick later.
    if (!m_jobs.empty())
        stepSync(now());
}

// The acceptance names no slot or block and is credited to the front job. Images change only here,
// after the receiver has agreed, never when the request is sent.
void ReceiverSession::onWriteAccepted()
{
    if (m_state != State::Syncing || !m_jobSent || m_jobs.empty())
        return;
    const Job job = m_jobs.front();
    if (job.kind == Job::Kind::ReadRemote)
        return;
    if (job.kind == Job::Kind::WriteRemote) {
        const DeviceRemote& r = job.remote;
        m_link->PutRemote(job.target, r.SerialWord, r.Counter, r.ChannelMap, r.CopyLock);
        if (m_knownValid)
            m_known.PutRemote(job.target, r.SerialWord, r.Counter, r.ChannelMap, r.CopyLock);
        // The signal comes after jobDone(), so its slots see the queue without this job, and the
        // next request may already be on its way.
        jobDone();
        Q_EMIT remoteWritten(job.target);
        return;
    }
    const auto data = std::span<const std::uint8_t, ReceiverImage::BlockSize>(job.data);
    m_link->WithImage([&](ReceiverImage& image) { image.setBlock(job.target, data); });
    if (m_knownValid)
        m_known.setBlock(job.target, data);
    // The receiver asks for the PIN it has just taken from now on.
    if (job.target == 0 && m_link->PinRequired())
        m_pin = m_link->PinText();
    jobDone();
    Q_EMIT blockWritten(job.target);
}

void ReceiverSession::onRemoteRead()
{
    if (m_state != State::Syncing || !m_jobSent || m_jobs.empty() ||
        m_jobs.front().kind != Job::Kind::ReadRemote)
        return;
    // Taken before jobDone(), which removes the job and may send the next read.
    const int slot = m_jobs.front().target;
    // The link has put the answer into its image at the slot it asked for.
    const DeviceRemote remote = m_link->GetRemote(slot);
    if (m_knownValid)
        m_known.PutRemote(slot, remote.SerialWord, remote.Counter, remote.ChannelMap, remote.CopyLock);
    jobDone();
    Q_EMIT remoteRead(slot, remote);
}

void ReceiverSession::onOtherAnswer(char command)
{
    // Only marks the request; the next stepSync() sends it again without waiting for AskAgainMs.
    if (command == 'B' && m_state == State::Syncing && m_jobSent)
        m_jobBusy = true;
}

// The serial is compared because m_known may hold another remote in that slot, whose counter must
// not move.
void ReceiverSession::onKnownRemote(std::uint32_t serialWord, std::uint16_t counter, int, int slot)
{
    // A press moves the remote's counter on in the receiver, as the link's
    // image follows it too.
    if (m_knownValid && m_known.GetRemote(slot).SerialWord == serialWord)
        m_known.SetCounter(slot, counter);
}

void ReceiverSession::takeKnown()
{
    m_known = m_link->Image();
    m_knownValid = true;
}

bool ReceiverSession::startWriteAll(const ReceiverImage& image)
{
    // Besides Ready, a running queue is accepted, but only while no whole transfer is deferred
    // behind it: a second one is refused and the first keeps its image.
    if (state() != State::Ready && !(m_state == State::Syncing && m_deferred == Phase::Idle)) {
        m_error = QStringLiteral("the receiver is not ready");
        return false;
    }
    // The queued requests still change the link's image as they are answered.
    if (m_state == State::Syncing)
        m_deferredImage = image;
    else
        m_link->SetImage(image);
    return startWriteAll();
}

bool ReceiverSession::writeSettingsBlock(const ReceiverImage& image)
{
    // Checked before the link's image is touched, so a refused call leaves it as it was.
    if (state() != State::Ready) {
        m_error = QStringLiteral("the receiver is not ready");
        return false;
    }
    m_link->WithImage(
        [&image](ReceiverImage& own) { own.setBlock(0, image.block(0).first<ReceiverImage::BlockSize>()); });
    return writeSettingsBlock();
}

ReceiverImage ReceiverSession::image() const
{
    return m_link->Image();
}

DeviceRemote ReceiverSession::receiverRemote(int slot) const
{
    return m_link->GetRemote(slot);
}

void ReceiverSession::forgetReceiver()
{
    m_link->WithImage([](ReceiverImage& image) {
        image = ReceiverImage();
        image.ResetChannels();
    });
    // m_known keeps its old content; only this flag says it no longer counts, until takeKnown()
    // fills it again.
    m_knownValid = false;
}

FirmwareVersion ReceiverSession::version() const
{
    return m_link->Version();
}

bool ReceiverSession::isMulti() const
{
    return m_link->IsMulti();
}

bool ReceiverSession::pinRequired() const
{
    return m_link->PinRequired();
}

QString ReceiverSession::pinText() const
{
    return m_link->PinText();
}

bool ReceiverSession::globalCopyLock() const
{
    return m_link->GlobalCopyLock();
}

bool ReceiverSession::adminCopyLock() const
{
    return m_link->AdminCopyLock();
}

bool ReceiverSession::settingsChanged(std::uint32_t& seen) const
{
    return m_link->SettingsChanged(seen);
}

int ReceiverSession::transferPercent() const
{
    return m_link->TransferPercent();
}

bool ReceiverSession::isOpen() const
{
    return m_link->IsRunning();
}

bool ReceiverSession::isReconnecting() const
{
    return m_link->IsReconnecting();
}

bool ReceiverSession::isLineReady() const
{
    return m_link->IsReady();
}

bool ReceiverSession::lastWriteEmpty() const
{
    return m_link->LastWriteEmpty();
}

bool ReceiverSession::writesDisabled() const
{
    return m_link->WritesDisabled();
}

bool ReceiverSession::outputQueueEmpty()
{
    return m_link->OutputQueueEmpty();
}

bool ReceiverSession::signOff()
{
    return m_link->SignOff();
}

void ReceiverSession::setWakeNotify(const std::function<void()>& notify)
{
    m_link->SetTransferDoneNotify(notify);
    m_link->SetAnswerNotify(notify);
}

bool ReceiverSession::openFailed() const
{
    return m_link->LastError() == Qel_Orv_Wr727Tx::ErrorOpen;
}

bool ReceiverSession::transferRunning() const
{
    // Looks at the operation and not at the state, so a transfer interrupted by a PIN check still
    // counts.
    return m_operation == Phase::ReadAll || m_operation == Phase::WriteAll || m_deferred != Phase::Idle;
}

// Nothing here times the press, unlike press(): the button stays held until releaseButton().
bool ReceiverSession::holdButton(int index, const std::array<std::uint16_t, 4>& masks)
{
    if (index < 0 || index > 3 || !m_link->IsRunning())
        return false;
    m_link->VirtualPress(index, masks);
    return true;
}

void ReceiverSession::releaseButton()
{
    m_link->VirtualRelease();
}

bool ReceiverSession::portPresent() const
{
    return m_link->PortPresent();
}

void ReceiverSession::setPortFactory(SerialPortFactory factory)
{
    m_link->SetPortFactory(std::move(factory));
}
