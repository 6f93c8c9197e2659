/*
 * Reads the monotonic clock in whole milliseconds, through one shared instance built on first use.
 */
#include "core/time/Clock.h"

#include <chrono>

std::int64_t SteadyClock::nowMs() const
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

const SteadyClock& SteadyClock::instance()
{
    static const SteadyClock clock;
    return clock;
}
