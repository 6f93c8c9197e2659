#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// The frame format of the programmer link, both directions:
//   "OV" (0x4F 0x56), a command letter, a fixed-length payload, and a checksum
//   byte that is the XOR of every byte before it. A frame is good when the XOR
//   of all its bytes, checksum included, is 0. Multi-byte fields are little-endian.
// Besides frames the link writes one bare wake-up byte "Z" after each (re)open.
namespace FrameCodec {

constexpr std::uint8_t Mark0 = 0x4F;    // 'O'
constexpr std::uint8_t Mark1 = 0x56;    // 'V'
constexpr std::uint8_t WakeByte = 0x5A; // 'Z'
constexpr std::size_t MaxAnswerLength = 36;
constexpr std::size_t MaxRequestLength = 37;

// Length of an answer frame (receiver → PC) by its command byte; 0 = not an answer.
// A B R Y: 4; Q V: 5; N: 11; T: 13; L: 14; E: 36.
std::size_t FrameLength(std::uint8_t command);

// Length of a request frame (PC → receiver) by its command byte; 0 = not a request.
// V D A R K: 4; E P: 5; L: 6; C: 16; S: 37.
std::size_t RequestLength(std::uint8_t command);

// The first byte XOR each following byte, count bytes in all (0 for count 0).
std::uint8_t Checksum(const std::uint8_t* bytes, std::size_t count);

// True when the XOR over all size bytes is 0.
bool ChecksumOk(const std::uint8_t* bytes, std::size_t size);

// A frame built for sending: bytes[0..size) are valid.
struct Encoded
{
    std::array<std::uint8_t, MaxRequestLength> bytes{};
    std::size_t size = 0;

    std::span<const std::uint8_t> span() const { return {bytes.data(), size}; }
};

// Builds "OV" + command + payload + checksum. Payloads longer than the frame
// can hold are cut (never happens for the builders below).
Encoded Build(std::uint8_t command, std::span<const std::uint8_t> payload);

// Requests. Blocks travel as b + 1 (1..221), slots as slot + 32 (32..735).
Encoded RequestVersion();                                              // V
Encoded Probe();                                                       // D
Encoded Alive();                                                       // A
Encoded ReadBlock(int block);                                          // E
Encoded WriteBlock(int block, std::span<const std::uint8_t, 32> data); // S: data, then b + 1
Encoded ReadRemote(int slot);                                          // L
// C: serial word with bit 31 = copy lock, counter, counter again, channel map, slot + 32.
Encoded WriteRemote(int slot, std::uint32_t serialWord, std::uint16_t counter, std::uint16_t channelMap,
                    bool copyLock);
Encoded PressChannels(bool ch1, bool ch2, bool ch3, bool ch4); // P: bit k = channel k+1
Encoded ResetReceiver();                                       // R
Encoded SignOff();                                             // K

// Answers, as the receiver sends them (used by the receiver model).
Encoded AnswerPlain(std::uint8_t command);                   // A, B, R or Y
Encoded AnswerVersion(bool multi, int major, int minor);     // V (single) or Q (multi)
Encoded AnswerBlock(std::span<const std::uint8_t, 32> data); // E
// L: serial word (bit 31 = copy lock), counter, second copy, channel map.
Encoded AnswerRemote(std::uint32_t serialWordWithLock, std::uint16_t counter, std::uint16_t counterCopy,
                     std::uint16_t channelMap);
Encoded AnswerUnknownRemote(std::uint32_t serialWord, std::uint16_t counter, std::uint8_t buttonBit); // N
Encoded AnswerKnownRemote(std::uint32_t serialWord, std::uint16_t counter, std::uint8_t buttonBit,
                          int slot); // T: slot + 32 on the wire

} // namespace FrameCodec
