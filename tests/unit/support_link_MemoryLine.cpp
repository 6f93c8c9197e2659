/*
 * Replaces a serial line with queues in memory: the ports made by factory() share one MemoryLine,
 * which holds the bytes of both directions, the failure switches and the call counters. write()
 * records the bytes and, if a ReceiverModel is set, pushes its answers back as incoming data, at
 * once or after their delay. read() waits on the condition variable that push() and wakeUp()
 * notify.
 */
#include "support_link_MemoryLine.h"

#include <algorithm>
#include <chrono>

#include "core/link/ReceiverModel.h"

std::int64_t MemoryLine::nowMs() const
{
    return (clock ? clock : &SteadyClock::instance())->nowMs();
}

void MemoryLine::push(const std::vector<std::uint8_t>& bytes, int delayMs)
{
    std::lock_guard lock(mutex);
    // Bytes without a delay still queue behind delayed ones, so data arrives in the order it was
    // pushed.
    if (delayMs <= 0 && delayed.empty()) {
        incoming.insert(incoming.end(), bytes.begin(), bytes.end());
    } else {
        // An entry is not due before the one ahead of it: at time 1000 with the last entry due at
        // 1050, a 20 ms delay gives 1050, not 1020. releaseDue() relies on this order, as it looks
        // just at the front.
        const std::int64_t due = std::max(nowMs() + delayMs, delayed.empty() ? 0 : delayed.back().first);
        delayed.emplace_back(due, bytes);
    }
    cv.notify_all();
}

// The caller must hold the mutex. Returns when the next entry is due, or -1 if none is left, from
// which read() works out its wait.
std::int64_t MemoryLine::releaseDue()
{
    const std::int64_t now = nowMs();
    while (!delayed.empty() && delayed.front().first <= now) {
        incoming.insert(incoming.end(), delayed.front().second.begin(), delayed.front().second.end());
        delayed.pop_front();
    }
    return delayed.empty() ? -1 : delayed.front().first;
}

std::vector<std::uint8_t> MemoryLine::takeWritten()
{
    std::lock_guard lock(mutex);
    std::vector<std::uint8_t> out;
    out.swap(written);
    return out;
}

bool MemorySerialPort::open(const QString&, SerialPortError* error)
{
    std::lock_guard lock(m_line->mutex);
    ++m_line->opens;
    if (m_line->openFailure != SerialPortError::Kind::None) {
        if (error)
            *error = {m_line->openFailure, QStringLiteral("cannot open")};
        return false;
    }
    m_line->isOpen = true;
    return true;
}

bool MemorySerialPort::configure()
{
    std::lock_guard lock(m_line->mutex);
    ++m_line->configures;
    return true;
}

bool MemorySerialPort::close()
{
    std::lock_guard lock(m_line->mutex);
    ++m_line->closes;
    // A failed close leaves the port open, and isOpen() goes on saying so.
    if (m_line->failClose)
        return false;
    m_line->isOpen = false;
    return true;
}

bool MemorySerialPort::isOpen() const
{
    std::lock_guard lock(m_line->mutex);
    return m_line->isOpen;
}

std::int64_t MemorySerialPort::read(std::uint8_t* buffer, std::size_t capacity, int timeoutMs)
{
    std::unique_lock lock(m_line->mutex);
    if (m_line->failReads)
        return -1;
    const std::int64_t until = m_line->nowMs() + timeoutMs;
    for (;;) {
        const std::int64_t next = m_line->releaseDue();
        if (!m_line->incoming.empty() || m_line->wake)
            break;
        const std::int64_t now = m_line->nowMs();
        if (now >= until)
            break;
        const std::int64_t wait = next < 0 ? until - now : std::min(until, next) - now;
        // This waits in real time, while the deadline is in the line's clock. With a clock that
        // stands still, the loop goes round until data, a wakeUp() or a change of that clock ends
        // it.
        m_line->cv.wait_for(lock, std::chrono::milliseconds(std::max<std::int64_t>(wait, 1)));
    }
    // A wakeUp() made before the read began is remembered and ends it at once, possibly with 0
    // bytes; it counts for one read.
    m_line->wake = false;
    std::size_t n = 0;
    while (n < capacity && !m_line->incoming.empty()) {
        buffer[n++] = m_line->incoming.front();
        m_line->incoming.pop_front();
    }
    return static_cast<std::int64_t>(n);
}

std::int64_t MemorySerialPort::write(const std::uint8_t* data, std::size_t size)
{
    ReceiverModel* model = nullptr;
    bool hold = false;
    {
        std::lock_guard lock(m_line->mutex);
        if (m_line->failWrites)
            return -1;
        if (m_line->emptyWrites)
            return 0;
        m_line->written.insert(m_line->written.end(), data, data + size);
        model = m_line->model;
        hold = m_line->holdAnswers;
    }
    // The mutex is released by now because push() takes it itself. With hold set, the model still
    // gets the bytes but its answers are not pushed.
    if (model) {
        const auto answers = model->feedTimed({data, size});
        if (!hold)
            for (const auto& answer : answers)
                m_line->push(answer.bytes, answer.delayMs);
    }
    return static_cast<std::int64_t>(size);
}

bool MemorySerialPort::purge()
{
    std::lock_guard lock(m_line->mutex);
    ++m_line->purges;
    // Answers not yet due are dropped too, while the written bytes and a pending wake-up stay.
    m_line->incoming.clear();
    m_line->delayed.clear();
    return true;
}

void MemorySerialPort::wakeUp()
{
    std::lock_guard lock(m_line->mutex);
    m_line->wake = true;
    m_line->cv.notify_all();
}

SerialPortFactory MemorySerialPort::factory(std::shared_ptr<MemoryLine> line)
{
    return [line] { return std::make_unique<MemorySerialPort>(line); };
}
