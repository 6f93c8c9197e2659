#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <span>

#include "core/link/DeviceRemote.h"

// The receiver's memory, 221 blocks of 32 bytes, in the receiver's own layout.
//
// Block 0, the settings block:
//   byte 0      flags: bit 0 PIN required, bit 1 global copy lock, bit 6 admin copy lock;
//               other bits are carried through unchanged
//   byte 1      bit k: channel k+1 momentary; bit k+4: channel k+1 double press
//   bytes 2..9  channel 1..4 time, 16-bit, tenths of a second (0 = bistable when not momentary)
//   bytes 10..14 PIN digit values, last digit first (byte 14 = first digit typed)
//   bytes 15..31 not interpreted, carried through
// Blocks 1..220: 704 remote records in ten planes; byte p of slot s is at
// 32 + 704·p + s. Planes 0..3 serial word (bit 31 = copy lock), 4..5 counter,
// 6..7 counter copy (written, never read), 8..9 channel map.
//
// A plain value: no locking, no I/O. Out-of-range slots, channels and blocks
// are ignored by setters and read as empty.
class ReceiverImage
{
public:
    static constexpr int BlockSize = 32;
    static constexpr int BlockCount = 221;
    static constexpr int Size = BlockSize * BlockCount; // 7072
    static constexpr int SlotCount = 704;
    static constexpr int PlaneCount = 10;
    static constexpr int ChannelCount = 4;
    static constexpr std::uint16_t DefaultChannelTime = 5;

    static constexpr std::uint8_t FlagPinRequired = 0x01;
    static constexpr std::uint8_t FlagGlobalCopyLock = 0x02;
    static constexpr std::uint8_t FlagAdminCopyLock = 0x40;
    // A remote block (1..220): its plane, and the slot its first byte is for
    // (each plane fills 22 blocks).
    static constexpr int planeOfBlock(int block) { return (block - 1) / (SlotCount / BlockSize); }
    static constexpr int firstSlotOfBlock(int block)
    {
        return (block - 1) % (SlotCount / BlockSize) * BlockSize;
    }

    static constexpr int FlagsByte = 0;
    static constexpr int ChannelBitsByte = 1;
    static constexpr int PinFirstByte = 10; // bytes 10..14
    static constexpr int PinLength = 5;

    std::array<std::uint8_t, Size>& bytes() { return m_bytes; }
    const std::array<std::uint8_t, Size>& bytes() const { return m_bytes; }

    // Block b (0..220); an out-of-range block gives an empty span.
    std::span<std::uint8_t> block(int b);
    std::span<const std::uint8_t> block(int b) const;
    // Copies 32 bytes into block b; false for an out-of-range block.
    bool setBlock(int b, std::span<const std::uint8_t, BlockSize> data);

    // Zeroes every remote record; with resetChannels also sets the four channel
    // times to 5 and the channel-bits byte to 0. Flags and PIN stay.
    void Clear(bool resetChannels);
    void ClearRemotes();
    void ResetChannels();

    DeviceRemote GetRemote(int slot) const;
    // Planes 0..3 = serial word (bit 31 = copy lock), 4..5 and 6..7 = counter, 8..9 = channel map.
    void PutRemote(int slot, std::uint32_t serialWord, std::uint16_t counter, std::uint16_t channelMap,
                   bool copyLock);
    // The raw 32-bit serial word of a slot, copy-lock bit included.
    std::uint32_t RawSerialWord(int slot) const;
    // Stores a counter in both copies.
    void SetCounter(int slot, std::uint16_t counter);

    std::uint16_t ChannelTime(int c) const;
    void SetChannelTime(int c, std::uint16_t tenths);
    bool ChannelTransient(int c) const;
    void SetChannelTransient(int c, bool on);
    bool ChannelDoublePress(int c) const;
    void SetChannelDoublePress(int c, bool on);

    bool PinRequired() const { return flag(FlagPinRequired); }
    void SetPinRequired(bool on) { setFlag(FlagPinRequired, on); }
    bool GlobalCopyLock() const { return flag(FlagGlobalCopyLock); }
    void SetGlobalCopyLock(bool on) { setFlag(FlagGlobalCopyLock, on); }
    bool AdminCopyLock() const { return flag(FlagAdminCopyLock); }
    void SetAdminCopyLock(bool on) { setFlag(FlagAdminCopyLock, on); }

    // The five PIN digits, first typed first. Never longer than five
    // characters: a byte above 9 (a receiver fault) shows as '?', which no
    // typed PIN can match.
    QString PinText() const;
    // Takes the first five characters; all must be '0'..'9' (a shorter text
    // fails). On failure the image is unchanged.
    bool SetPinText(const QString& text);

    bool operator==(const ReceiverImage&) const = default;

private:
    static int offset(int plane, int slot) { return BlockSize + SlotCount * plane + slot; }
    bool flag(std::uint8_t bit) const { return (m_bytes[FlagsByte] & bit) != 0; }
    void setFlag(std::uint8_t bit, bool on);

    std::array<std::uint8_t, Size> m_bytes{};
};
