#pragma once

#include <atomic>

#include "core/time/Clock.h"

// A clock that moves only when told to: time rules are tested instantly.
class FakeClock : public Clock
{
public:
    explicit FakeClock(std::int64_t startMs = 1000) : m_now(startMs) {}

    std::int64_t nowMs() const override { return m_now.load(); }
    void advance(std::int64_t ms) { m_now.fetch_add(ms); }
    void set(std::int64_t ms) { m_now.store(ms); }

private:
    std::atomic<std::int64_t> m_now;
};
