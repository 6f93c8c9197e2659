#include "core/link/AnswerQueue.h"

void AnswerQueue::push(const AnswerFrame& frame)
{
    std::lock_guard lock(m_mutex);
    if (m_frames.size() == m_frames.capacity())
        m_frames.reserve(m_frames.capacity() + GrowthStep);
    m_frames.push_back(frame);
}

const AnswerFrame* AnswerQueue::pop()
{
    std::lock_guard lock(m_mutex);
    if (m_frames.empty())
        return nullptr;
    m_lastPopped = m_frames.front();
    m_frames.erase(m_frames.begin()); // the queue is short: the UI drains it every tick
    return &m_lastPopped;
}

void AnswerQueue::clear()
{
    std::lock_guard lock(m_mutex);
    m_frames.clear(); // the storage stays for reuse
}

std::size_t AnswerQueue::size() const
{
    std::lock_guard lock(m_mutex);
    return m_frames.size();
}
