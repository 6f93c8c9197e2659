#pragma once

#include <cstdint>

// One remote record of the receiver, unpacked.
struct DeviceRemote
{
    std::uint32_t SerialWord = 0; // bit 31 always clear (that bit is the copy lock)
    std::uint16_t Counter = 0;
    std::uint16_t ChannelMap = 0; // bits 4i..4i+3: channels of button i+1; bit k of a nibble = channel k+1
    bool CopyLock = false;

    bool operator==(const DeviceRemote&) const = default;
};
