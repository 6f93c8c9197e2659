#include "core/link/Qel_Orv_Wr727Tx.h"

#include <QThread>

// A null clock is replaced by the shared steady clock, so now() can use m_clock without a check.
// SetClock keeps the same rule.
Qel_Orv_Wr727Tx::Qel_Orv_Wr727Tx(SerialPortFactory factory, const Clock* clock)
    : m_factory(std::move(factory)), m_clock(clock ? clock : &SteadyClock::instance())
{
    std::lock_guard lock(m_mainMutex);
    m_image.Clear(true);
    requestStateReset();
}

Qel_Orv_Wr727Tx::~Qel_Orv_Wr727Tx()
{
    // The worker's lambda captures this, so the thread must have ended before the members go away.
    // Any one of the three signs is enough to need a Close.
    if (m_running || m_thread || m_port)
        Close();
}

void Qel_Orv_Wr727Tx::SetPortFactory(SerialPortFactory factory)
{
    std::lock_guard lock(m_mainMutex);
    m_factory = std::move(factory);
}

void Qel_Orv_Wr727Tx::SetClock(const Clock* clock)
{
    std::lock_guard lock(m_mainMutex);
    m_clock = clock ? clock : &SteadyClock::instance();
}

void Qel_Orv_Wr727Tx::SetManualPolling(bool manual)
{
    std::lock_guard lock(m_mainMutex);
    m_manual = manual;
}

void Qel_Orv_Wr727Tx::SetTransferDoneNotify(std::function<void()> notify)
{
    std::lock_guard lock(m_mainMutex);
    m_transferDone = std::move(notify);
}

void Qel_Orv_Wr727Tx::SetAnswerNotify(std::function<void()> notify)
{
    m_answerNotify = std::move(notify);
}

bool Qel_Orv_Wr727Tx::Open(const QString& portName)
{
    {
        std::lock_guard lock(m_mainMutex);
        m_portName = portName;
        m_version = {};
        m_lastWriteEmpty = false;
        if (m_reconnecting) {
            m_error = ErrorReconnecting;
            return false;
        }
    }
    // Called with the main mutex released: Close waits for the worker to end, and the worker needs
    // that mutex for its steps, so holding it here could block both for good.
    if (m_running || m_thread || m_port)
        Close();

    if (m_manual) {
        std::lock_guard lock(m_mainMutex);
        m_port = m_factory ? m_factory() : nullptr;
        if (openPort())
            return true;
        m_port.reset();
        return false;
    }

    {
        std::lock_guard lock(m_jobMutex);
        // Must be back at -1 (pending) before the thread starts, or the wait below could take the
        // result of an earlier Open for this one.
        m_openResult = -1;
        m_closeOk = true;
    }
    m_thread = QThread::create([this] { workerMain(); });
    m_thread->start();
    bool opened = false;
    {
        std::unique_lock lock(m_jobMutex);
        // The condition is tested before sleeping, so a result reported before this line is
        // reached is not missed.
        m_jobCv.wait(lock, [this] { return m_openResult != -1; });
        opened = m_openResult == 1;
    }
    if (!opened) {
        // A QThread must have finished before it is deleted, so the failed worker is waited for
        // first. The null pointer then tells the next Open and Close that no worker exists.
        m_thread->wait();
        delete m_thread;
        m_thread = nullptr;
    }
    return opened;
}

bool Qel_Orv_Wr727Tx::Close()
{
    // The flags are cleared before the worker is woken, so that it finds the stop request when it
    // looks.
    m_running = false;
    m_reconnecting = false;
    m_lastWriteEmpty = false;
    if (m_thread) {
        wakeWorker();
        m_thread->wait();
        delete m_thread;
        m_thread = nullptr;
        // Cleared again after the wait, because the worker could still have set it between the
        // first clearing and its end.
        m_reconnecting = false;
        std::lock_guard lock(m_jobMutex);
        return m_closeOk;
    }
    std::lock_guard lock(m_mainMutex);
    const bool ok = closePort();
    m_port.reset();
    m_portOpen = false;
    return ok;
}

bool Qel_Orv_Wr727Tx::IsRunning() const
{
    // Read without the main mutex, so a caller gets its answer at once even while a poll step
    // holds the lock.
    return m_running;
}
bool Qel_Orv_Wr727Tx::IsReconnecting() const
{
    return m_reconnecting;
}

bool Qel_Orv_Wr727Tx::IsReady() const
{
    return m_portOpen && m_running && (!m_reconnecting || m_lastWriteEmpty);
}

int Qel_Orv_Wr727Tx::LastError() const
{
    return m_error;
}

QString Qel_Orv_Wr727Tx::LastErrorText() const
{
    return errorText(LastError());
}

// Codes without a case, such as the unassigned 6, give a generic text with the number: "link error
// 6".
QString Qel_Orv_Wr727Tx::errorText(int code)
{
    switch (code) {
    case ErrorNone:
        return {};
    case ErrorOpen:
        return QStringLiteral("the port could not be opened");
    case ErrorClose:
        return QStringLiteral("the port could not be closed");
    case ErrorWrite:
        return QStringLiteral("a frame could not be written to the port");
    case ErrorChecksum:
        return QStringLiteral("a received frame failed its checksum");
    case ErrorRead:
        return QStringLiteral("reading from the port failed");
    case ErrorReconnecting:
        return QStringLiteral("the programmer is being reconnected");
    case ErrorReadRunning:
        return QStringLiteral("a whole read is running");
    case ErrorWriteRunning:
        return QStringLiteral("a whole write is running");
    case ErrorPinText:
        return QStringLiteral("a PIN must be five digits");
    default:
        return QStringLiteral("link error %1").arg(code);
    }
}

SerialPortError Qel_Orv_Wr727Tx::LastOpenError() const
{
    std::lock_guard lock(m_mainMutex);
    return m_openError;
}

bool Qel_Orv_Wr727Tx::LastWriteEmpty() const
{
    return m_lastWriteEmpty;
}
bool Qel_Orv_Wr727Tx::WritesDisabled() const
{
    return m_writesDisabled;
}

bool Qel_Orv_Wr727Tx::OutputQueueEmpty()
{
    // The port belongs to the worker, so the question is handed over to it. Without a usable port
    // nothing can be left to send, which counts as empty.
    return runOnWorker([this] { return !portUsable() || m_port->outputQueueEmpty(); });
}

bool Qel_Orv_Wr727Tx::WaitForWritten(int timeoutMs)
{
    return runOnWorker([this, timeoutMs] { return !portUsable() || m_port->waitForWritten(timeoutMs); });
}

void Qel_Orv_Wr727Tx::SetPortPresent(bool present)
{
    {
        std::lock_guard lock(m_mainMutex);
        m_portPresent = present;
        if (!present)
            m_paused = false; // an unplug ends the pause for good, even if the port returns at once
    }
    // Woken after the lock is released, so the worker does not wake only to wait for this thread.
    wakeWorker();
}

bool Qel_Orv_Wr727Tx::PortPresent() const
{
    return m_portPresent;
}

const AnswerFrame* Qel_Orv_Wr727Tx::PopAnswer()
{
    return m_answers.pop();
}
std::size_t Qel_Orv_Wr727Tx::QueuedAnswers() const
{
    return m_answers.size();
}

// The caller holds the main mutex. Setting both cursors to BlockCount stops any whole transfer;
// its requests stay in m_waiting, and a late answer to one is dropped because currentReadStep and
// currentWriteStep then fail.
void Qel_Orv_Wr727Tx::requestStateReset()
{
    m_answers.clear();
    m_error = ErrorNone;
    m_readCursor = BlockCount;
    m_writeCursor = BlockCount;
    m_readDone = false;
    m_writeDone = false;
    m_settingsWritePending = false;
}

// --- Receiver image ---

void Qel_Orv_Wr727Tx::ClearImage(bool resetChannels)
{
    std::lock_guard lock(m_mainMutex);
    m_image.Clear(resetChannels);
    // Done under the same lock as the clearing: a whole write takes each block from the image as
    // it goes, so one left running would send cleared blocks to the receiver.
    requestStateReset();
}

DeviceRemote Qel_Orv_Wr727Tx::GetRemote(int slot) const
{
    std::lock_guard lock(m_mainMutex);
    return m_image.GetRemote(slot);
}

void Qel_Orv_Wr727Tx::PutRemote(int slot, std::uint32_t serialWord, std::uint16_t counter,
                                std::uint16_t channelMap, bool copyLock)
{
    std::lock_guard lock(m_mainMutex);
    m_image.PutRemote(slot, serialWord, counter, channelMap, copyLock);
}

bool Qel_Orv_Wr727Tx::PinRequired() const
{
    std::lock_guard lock(m_mainMutex);
    return m_image.PinRequired();
}

bool Qel_Orv_Wr727Tx::GlobalCopyLock() const
{
    std::lock_guard lock(m_mainMutex);
    return m_image.GlobalCopyLock();
}

bool Qel_Orv_Wr727Tx::AdminCopyLock() const
{
    std::lock_guard lock(m_mainMutex);
    return m_image.AdminCopyLock();
}

QString Qel_Orv_Wr727Tx::PinText() const
{
    std::lock_guard lock(m_mainMutex);
    return m_image.PinText();
}

bool Qel_Orv_Wr727Tx::SetPinText(const QString& text)
{
    std::lock_guard lock(m_mainMutex);
    if (m_image.SetPinText(text))
        return true;
    // Only a failure touches the error; a successful call leaves an earlier code in place.
    m_error = ErrorPinText;
    return false;
}

ReceiverImage Qel_Orv_Wr727Tx::Image() const
{
    std::lock_guard lock(m_mainMutex);
    return m_image;
}

void Qel_Orv_Wr727Tx::SetImage(const ReceiverImage& image)
{
    std::lock_guard lock(m_mainMutex);
    // Cursors are left alone, so a whole write in progress takes its remaining blocks from the new
    // image.
    m_image = image;
}

void Qel_Orv_Wr727Tx::WithImage(const std::function<void(ReceiverImage&)>& fn)
{
    std::lock_guard lock(m_mainMutex);
    fn(m_image);
}

FirmwareVersion Qel_Orv_Wr727Tx::Version() const
{
    std::lock_guard lock(m_mainMutex);
    return m_version;
}

bool Qel_Orv_Wr727Tx::IsMulti() const
{
    std::lock_guard lock(m_mainMutex);
    return m_multi;
}

bool Qel_Orv_Wr727Tx::PinCheckDone() const
{
    std::lock_guard lock(m_mainMutex);
    // Both parts are needed: the pending flag is also false before any version answer has arrived.
    // The answer handler sets version and flag in one locked step, so no caller sees a known
    // version with the check not yet marked.
    return m_version.known() && !m_pinCheckPending;
}

bool Qel_Orv_Wr727Tx::SettingsChanged(std::uint32_t& seen) const
{
    std::lock_guard lock(m_mainMutex);
    // Each caller keeps its own seen value, so several windows can watch independently. Changes
    // are merged: with seen at 3 and the generation at 5, one call returns true and sets seen to
    // 5, and the next returns false.
    if (seen == m_settingsGeneration)
        return false;
    seen = m_settingsGeneration;
    return true;
}

std::uint32_t Qel_Orv_Wr727Tx::SettingsGeneration() const
{
    std::lock_guard lock(m_mainMutex);
    return m_settingsGeneration;
}

bool Qel_Orv_Wr727Tx::ReadAllRunning() const
{
    std::lock_guard lock(m_mainMutex);
    return readRunning();
}

bool Qel_Orv_Wr727Tx::WriteAllRunning() const
{
    std::lock_guard lock(m_mainMutex);
    return writeRunning();
}

bool Qel_Orv_Wr727Tx::ReadAllDone() const
{
    std::lock_guard lock(m_mainMutex);
    return m_readDone;
}

bool Qel_Orv_Wr727Tx::WriteAllDone() const
{
    std::lock_guard lock(m_mainMutex);
    return m_writeDone;
}

int Qel_Orv_Wr727Tx::TransferPercent() const
{
    std::lock_guard lock(m_mainMutex);
    // Integer division rounds down: cursor 110 gives 11000 / 221 = 49, and the last block, 220,
    // gives 99. On completion the cursor is 221, which counts as idle, so the result falls to 0
    // and never shows 100; ReadAllDone and WriteAllDone tell the end.
    if (readRunning())
        return m_readCursor * 100 / BlockCount;
    if (writeRunning())
        return m_writeCursor * 100 / BlockCount;
    return 0;
}

void Qel_Orv_Wr727Tx::VirtualPress(int index, const std::array<std::uint16_t, 4>& masks)
{
    {
        std::lock_guard lock(m_mainMutex);
        m_virtualMasks = masks;
        // Makes virtualStep build one frame even if the release arrives before the worker gets to
        // it, so a very short click is not lost. That first frame carries all channels in the
        // button's mask, later ones only the transient channels. An index outside 0..3 gives an
        // empty mask.
        m_firstPressPending = true;
        m_released = false;
        m_virtualButton = index;
    }
    wakeWorker(); // the first P frame goes out at once
}

void Qel_Orv_Wr727Tx::VirtualRelease()
{
    {
        std::lock_guard lock(m_mainMutex);
        // Only marks the release; virtualStep resets the button to -1 once the first frame is no
        // longer pending.
        m_released = true;
    }
    wakeWorker();
}

bool Qel_Orv_Wr727Tx::IsVirtualPressPending() const
{
    std::lock_guard lock(m_mainMutex);
    // Turns false when virtualStep takes up the press, just before the frame is written, so it
    // does not prove that the write succeeded.
    return m_firstPressPending;
}
