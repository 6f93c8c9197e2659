#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

#include "core/link/AnswerFrame.h"

// Answers received and handled by the worker, waiting for the user-interface
// thread; first in, first out. Its own plain mutex is always the last lock
// taken. The storage grows by 5 entries at a time and is reused after clear().
class AnswerQueue
{
public:
    static constexpr std::size_t GrowthStep = 5;

    void push(const AnswerFrame& frame);
    // The oldest frame, or nullptr when empty. The pointer stays valid until
    // the next pop().
    const AnswerFrame* pop();
    void clear();
    std::size_t size() const;

private:
    mutable std::mutex m_mutex;
    std::vector<AnswerFrame> m_frames;
    AnswerFrame m_lastPopped;
};
