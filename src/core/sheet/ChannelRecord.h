#pragma once

#include <cstdint>

#include "core/sheet/FixedText.h"

// One of the receiver's four output channels.
struct ChannelRecord
{
    static constexpr std::uint16_t DefaultTime = 5; // 0.5 s

    ChannelText Description;
    std::uint16_t Time = DefaultTime; // tenths of a second; 0 = bistable
    std::int32_t Transient = 0;       // 0 or 1: momentary mode
    std::int32_t DoublePress = 0;     // 0 or 1

    void clear() { *this = ChannelRecord(); }
    bool operator==(const ChannelRecord&) const = default;
};
