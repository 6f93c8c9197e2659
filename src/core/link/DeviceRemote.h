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

// Two records the receiver treats alike: equal, or both empty slots (serial
// word 0), whatever else an empty slot carries (a cleared sheet slot has its
// copy lock set, a slot read from the receiver has it clear).
inline bool sameInReceiver(const DeviceRemote& a, const DeviceRemote& b)
{
    return a == b || (a.SerialWord == 0 && b.SerialWord == 0);
}
