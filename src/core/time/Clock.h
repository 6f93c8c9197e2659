#pragma once

#include <cstdint>

// Monotonic milliseconds. Only differences mean anything; the value never wraps.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual std::int64_t nowMs() const = 0;
};

// std::chrono::steady_clock.
class SteadyClock : public Clock
{
public:
    std::int64_t nowMs() const override;

    // The process-wide instance the link uses when it is given no clock.
    static const SteadyClock& instance();
};
