#pragma once

#include <array>
#include <cstdint>

#include "core/sheet/LittleEndian.h"

// One answer frame as received, start mark first, as changed in place by the
// link's handler: N and T carry the button number 1..4 (not the button bit)
// and T carries the slot 0..703 (not slot + 32). Bytes past the frame's own
// length mean nothing.
struct AnswerFrame
{
    static constexpr int Capacity = 36; // the longest answer (E)

    std::array<std::uint8_t, Capacity> bytes{};

    char command() const { return char(bytes[2]); }
    const std::uint8_t* payload() const { return bytes.data() + 3; }

    // N and T: the remote's serial word, its counter and the button number.
    std::uint32_t serialWord() const { return LittleEndian::get32(bytes.data() + 3); }
    std::uint16_t counter() const { return LittleEndian::get16(bytes.data() + 7); }
    int button() const { return bytes[9]; }
    // T only: the slot 0..703.
    int slot() const { return LittleEndian::get16(bytes.data() + 10); }
    // V and Q: high nibble major, low nibble minor.
    std::uint8_t versionByte() const { return bytes[3]; }
};
