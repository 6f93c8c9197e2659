#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "core/sheet/FixedText.h"

// One of the 704 remote slots of a sheet.
struct RemoteRecord
{
    static constexpr std::size_t BinarySize = 280;

    DescriptionText Description;
    std::int32_t Marked = 0;                       // 0 or 1; never sent to the receiver nor written to a file
    std::uint32_t SerialWord = 0;                  // 0 = empty slot; see SerialWord.h
    std::uint16_t Counter = 0;                     // from the receiver, never computed
    std::array<std::uint16_t, 4> ButtonChannels{}; // per button: bit c = switches channel c+1 (0..15)
    std::int32_t CopyLock = 1;                     // 0 or 1; readers take any non-zero as set

    bool isEmpty() const { return SerialWord == 0; }
    bool isCopyLocked() const { return CopyLock != 0; }
    void clear() { *this = RemoteRecord(); }

    // The fixed 280-byte little-endian form shared by the clipboard block and the history.
    void encode(std::span<std::uint8_t, BinarySize> out) const;
    static RemoteRecord decode(std::span<const std::uint8_t, BinarySize> in);

    bool operator==(const RemoteRecord&) const = default;
};
