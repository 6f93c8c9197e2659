// The worker side of the link: its thread, the hand-over of requests from
// other threads, the poll step with its deadlines, reconnection and the pause.
#include "core/link/Qel_Orv_Wr727Tx.h"

#include <QThread>

#include <algorithm>

#include "core/link/FrameCodec.h"

struct Qel_Orv_Wr727Tx::Job
{
    const std::function<bool()>* fn = nullptr;
    bool done = false;
    bool result = false;
};

bool Qel_Orv_Wr727Tx::onWorkerThread() const
{
    return m_thread && QThread::currentThread() == m_thread;
}

bool Qel_Orv_Wr727Tx::portUsable() const
{
    // The port belongs to the worker: no other thread may touch it.
    return m_port && m_portOpen && (m_manual || onWorkerThread());
}

bool Qel_Orv_Wr727Tx::runOnWorker(const std::function<bool()>& fn)
{
    std::unique_lock lock(m_jobMutex);
    if (!m_acceptingJobs || onWorkerThread()) {
        lock.unlock();
        std::lock_guard main(m_mainMutex);
        return fn();
    }
    Job job;
    job.fn = &fn;
    m_jobs.push_back(&job);
    m_wakeRequested = true;
    if (m_port)
        m_port->wakeUp();
    m_jobCv.notify_all();
    m_jobCv.wait(lock, [&job] { return job.done; });
    return job.result;
}

void Qel_Orv_Wr727Tx::serveJobs()
{
    std::unique_lock lock(m_jobMutex);
    while (!m_jobs.empty()) {
        Job* job = m_jobs.front();
        m_jobs.pop_front();
        lock.unlock();
        bool result = false;
        {
            std::lock_guard main(m_mainMutex);
            result = (*job->fn)();
        }
        lock.lock();
        job->result = result;
        job->done = true;
        m_jobCv.notify_all();
    }
    m_wakeRequested = false;
}

void Qel_Orv_Wr727Tx::wakeWorker()
{
    std::lock_guard lock(m_jobMutex);
    m_wakeRequested = true;
    if (m_port && m_acceptingJobs)
        m_port->wakeUp();
    m_jobCv.notify_all();
}

void Qel_Orv_Wr727Tx::waitForWork(int timeoutMs)
{
    std::unique_lock lock(m_jobMutex);
    m_jobCv.wait_for(lock, std::chrono::milliseconds(std::max(timeoutMs, 0)),
                     [this] { return !m_jobs.empty() || m_wakeRequested || !m_running; });
    m_wakeRequested = false;
}

void Qel_Orv_Wr727Tx::workerMain()
{
    {
        std::lock_guard main(m_mainMutex);
        std::lock_guard lock(m_jobMutex);
        m_port = m_factory ? m_factory() : nullptr;
    }
    bool opened = false;
    {
        std::lock_guard main(m_mainMutex);
        opened = openPort();
    }
    {
        std::lock_guard lock(m_jobMutex);
        m_openResult = opened ? 1 : 0;
        m_acceptingJobs = opened;
        m_jobCv.notify_all();
    }

    while (opened && m_running) {
        serveJobs();
        if (!m_running)
            break;
        const int wait = NextWakeDelayMs();
        bool waited = false;
        {
            std::lock_guard main(m_mainMutex);
            waited = m_paused || !m_portOpen || m_parser.space() == 0;
        }
        if (waited)
            waitForWork(wait);
        else if (!readInput(wait))
            waitForWork(std::min(wait, ReadFailureBackoffMs));
        std::lock_guard main(m_mainMutex);
        stepLocked();
    }

    {
        std::lock_guard lock(m_jobMutex);
        m_acceptingJobs = false;
    }
    serveJobs();
    std::lock_guard main(m_mainMutex);
    const bool closed = closePort();
    std::lock_guard lock(m_jobMutex);
    m_closeOk = closed;
    m_port.reset();
    m_portOpen = false;
}

bool Qel_Orv_Wr727Tx::openPort()
{
    if (!m_port) {
        m_openError = {SerialPortError::Kind::Other,
                       QStringLiteral("No serial port implementation is available.")};
        m_error = ErrorOpen;
        return false;
    }
    SerialPortError error;
    if (!m_port->open(m_portName, &error)) {
        m_openError = error;
        m_error = ErrorOpen;
        return false;
    }
    m_openError = {};
    // The wake-up byte goes out before the line settings, with whatever the port had.
    const std::uint8_t wake = FrameCodec::WakeByte;
    if (m_port->write(&wake, 1) < 0) {
        m_port->close();
        m_error = ErrorWrite;
        return false;
    }
    m_portOpen = true;
    m_parser.clear();
    m_running = true;
    m_writesDisabled = false;
    m_deadline = now() + AliveMs;
    m_port->purge();
    m_port->configure();
    requestStateReset();
    forgetWaiting(); // a new port: nothing sent before can be answered on it
    m_pinHold = false;
    m_paused = false;
    m_transfersHeld = false;
    m_nextVersionAt = 0;
    m_nextReconnectAt = 0;
    m_portPresent = true;
    return true;
}

bool Qel_Orv_Wr727Tx::closePort()
{
    if (!m_port || !m_portOpen)
        return true;
    m_port->waitForWritten(WriteDeadlineMs); // a sign-off must leave before the port closes
    if (!m_port->close()) {
        m_error = ErrorClose;
        return false;
    }
    m_portOpen = false;
    return true;
}

bool Qel_Orv_Wr727Tx::readInput(int timeoutMs)
{
    std::uint8_t bytes[FrameParser::Capacity];
    m_inputCheckedAt = now();
    const std::int64_t n = m_port->read(bytes, m_parser.space(), timeoutMs);
    if (n < 0) {
        m_error = ErrorRead;
        return false;
    }
    m_parser.append(bytes, static_cast<std::size_t>(n));
    return true;
}

void Qel_Orv_Wr727Tx::PollStep()
{
    if (m_thread && !onWorkerThread())
        return; // only the worker polls
    bool read = false;
    {
        std::lock_guard main(m_mainMutex);
        read = m_port && m_portOpen && !pauseActive() && m_parser.space() > 0;
    }
    if (read)
        readInput(0);
    std::lock_guard main(m_mainMutex);
    stepLocked();
}

bool Qel_Orv_Wr727Tx::pauseActive() const
{
    return m_paused && now() < m_pauseUntil && m_portPresent;
}

void Qel_Orv_Wr727Tx::stepLocked()
{
    if (m_paused) {
        if (pauseActive())
            return;
        m_paused = false;
    }
    Poll();
    // Too many writes without a single frame back: give the programmer a rest.
    if (m_unansweredWrites > PauseAfterWrites) {
        m_unansweredWrites = 0;
        m_paused = true;
        m_pauseUntil = now() + PauseMs;
    }
}

void Qel_Orv_Wr727Tx::Poll()
{
    std::lock_guard main(m_mainMutex);
    if (now() < m_deadline) {
        if (m_portOpen) {
            for (;;) {
                const Parsed parsed = ParseFrame();
                if (parsed == Parsed::None)
                    break;
                m_probeOutstanding = false;
                if (parsed == Parsed::Queue)
                    PushAnswer(m_frame);
                m_deadline = now() + AliveMs;
                m_unansweredWrites = 0;
            }
        }
        expireLost();
        if (!m_version.known() && now() < m_deadline) {
            if (now() >= m_nextVersionAt) {
                m_nextVersionAt = now() + StepMs;
                requestVersionLocked();
            }
        } else if (m_virtualButton != -1) {
            virtualStep();
        } else {
            blockRetries();
        }
    } else if (!m_portOpen || m_probeOutstanding) {
        if (now() >= m_nextReconnectAt) {
            m_error = ErrorReconnecting;
            Reconnect();
        }
    } else {
        m_probeOutstanding = true;
        sendProbeLocked();
    }
}

bool Qel_Orv_Wr727Tx::Reconnect()
{
    std::lock_guard main(m_mainMutex);
    m_version = {};
    if (!m_running) {
        m_reconnecting = false;
        return false;
    }
    m_reconnecting = true;
    m_nextReconnectAt = now() + ReconnectRetryMs;
    if (m_portOpen) {
        if (!m_port->close())
            return false;
        m_portOpen = false;
    }
    if (!m_portPresent || !m_running || !m_port)
        return false;
    SerialPortError error;
    if (!m_port->open(m_portName, &error)) {
        m_openError = error;
        m_error = ErrorOpen;
        return false;
    }
    m_openError = {};
    m_portOpen = true;
    m_deadline = now() + AliveMs;
    const std::uint8_t wake = FrameCodec::WakeByte;
    if (m_port->write(&wake, 1) == 1) {
        m_port->purge();
        m_port->configure();
        m_error = ErrorNone;
        m_reconnecting = false;
        forgetWaiting(); // the line was silent for seconds and the buffers were purged
        m_pinHold = true;
        m_deadline = now() + AliveMs;
        m_blockRetryAt = now() + BlockRetryMs;
        m_nextVersionAt = 0;
        return true;
    }
    if (m_port->close())
        m_portOpen = false;
    m_error = ErrorWrite;
    return false;
}

int Qel_Orv_Wr727Tx::NextWakeDelayMs() const
{
    std::lock_guard main(m_mainMutex);
    const std::int64_t t = now();
    const auto clampMs = [](std::int64_t ms) { return int(std::clamp<std::int64_t>(ms, 0, AliveMs)); };
    if (m_paused)
        return clampMs(m_pauseUntil - t);
    if (t >= m_deadline) {
        if (!m_portOpen && !m_portPresent)
            return AliveMs; // nothing to try until SetPortPresent wakes us
        if (!m_portOpen || m_probeOutstanding)
            return clampMs(m_nextReconnectAt - t);
        return 0;
    }
    std::int64_t next = m_deadline;
    if (!m_version.known()) {
        next = std::min(next, m_nextVersionAt);
    } else if (m_virtualButton != -1) {
        next = (m_firstPressPending || m_released) ? t : std::min(next, m_nextPressAt);
    } else if (m_pinHold && (readRunning() || writeRunning())) {
        // Only the PIN check's read can be due: its retry, or its loss while out.
        next = std::min(next, m_waiting.empty() ? m_blockRetryAt + 1 : m_waiting.front().sentAt + LostMs + 1);
    } else if (m_readHeld || m_writeHeld) {
        if (!m_waiting.empty())
            next = std::min(next, m_waiting.front().sentAt + LostMs + 1); // the copy held for is lost then
    } else if (readRunning() || writeRunning()) {
        next = std::min(next, m_blockRetryAt + 1); // a retry is due once now > retry time
    }
    return clampMs(next - t);
}

bool Qel_Orv_Wr727Tx::IsPaused() const
{
    std::lock_guard main(m_mainMutex);
    return pauseActive();
}

unsigned Qel_Orv_Wr727Tx::UnansweredWrites() const
{
    std::lock_guard main(m_mainMutex);
    return m_unansweredWrites;
}

std::size_t Qel_Orv_Wr727Tx::WaitingRequests() const
{
    std::lock_guard main(m_mainMutex);
    return m_waiting.size();
}

std::uint64_t Qel_Orv_Wr727Tx::LostRequests() const
{
    std::lock_guard main(m_mainMutex);
    return m_lostRequests;
}

std::uint64_t Qel_Orv_Wr727Tx::DroppedAnswers() const
{
    std::lock_guard main(m_mainMutex);
    return m_droppedAnswers;
}
