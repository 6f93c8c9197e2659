/*
 * Builds the frames of the link and knows their lengths. Each builder packs its payload into a
 * local array and hands it to Build, which adds the marks, the command and the checksum. The
 * payload sizes must agree with the two length tables, since a frame carries no length of its own.
 * No state is kept between calls.
 */
#include "core/link/FrameCodec.h"

#include <algorithm>

#include "core/sheet/LittleEndian.h"

namespace FrameCodec {

std::size_t FrameLength(std::uint8_t command)
{
    // Answers and requests need separate tables because they share letters: E is 36 bytes as an
    // answer but 5 as a request, L 14 against 6.
    switch (command) {
    case 'A':
    case 'B':
    case 'R':
    case 'Y':
        return 4;
    case 'Q':
    case 'V':
        return 5;
    case 'N':
        return 11;
    case 'T':
        return 13;
    case 'L':
        return 14;
    case 'E':
        return 36;
    default:
        return 0;
    }
}

std::size_t RequestLength(std::uint8_t command)
{
    switch (command) {
    case 'V':
    case 'D':
    case 'A':
    case 'R':
    case 'K':
        return 4;
    case 'E':
    case 'P':
        return 5;
    case 'L':
        return 6;
    case 'C':
        return 16;
    case 'S':
        return 37;
    default:
        return 0;
    }
}

std::uint8_t Checksum(const std::uint8_t* bytes, std::size_t count)
{
    std::uint8_t x = 0;
    for (std::size_t i = 0; i < count; ++i)
        x ^= bytes[i];
    return x;
}

bool ChecksumOk(const std::uint8_t* bytes, std::size_t size)
{
    // The size test matters: the XOR over no bytes is 0, so an empty frame would otherwise pass.
    return size > 0 && Checksum(bytes, size) == 0;
}

Encoded Build(std::uint8_t command, std::span<const std::uint8_t> payload)
{
    Encoded e;
    e.bytes[0] = Mark0;
    e.bytes[1] = Mark1;
    e.bytes[2] = command;
    // Marks, command and checksum take 4 bytes, which leaves 33 for the payload; WriteBlock uses
    // them all.
    const std::size_t n = std::min(payload.size(), MaxRequestLength - 4);
    std::copy_n(payload.begin(), n, e.bytes.begin() + 3);
    // Taken over everything before it, so the XOR of the whole frame becomes 0. A bare V gives 4F
    // 56 56 4F.
    e.bytes[3 + n] = Checksum(e.bytes.data(), 3 + n);
    e.size = 4 + n;
    return e;
}

namespace {

Encoded Bare(char command)
{
    return Build(std::uint8_t(command), {});
}

std::uint8_t WireBlock(int block)
{
    // Block 0 travels as 1 and block 220 as 221, which still fits the byte.
    return std::uint8_t(block + 1);
}

std::uint16_t WireSlot(int slot)
{
    // Slot 703 becomes 735 (0x02DF), sent low byte first as DF 02.
    return std::uint16_t(slot + 32);
}

} // namespace

Encoded RequestVersion()
{
    return Bare('V');
}
Encoded Probe()
{
    return Bare('D');
}
Encoded Alive()
{
    return Bare('A');
}
Encoded ResetReceiver()
{
    return Bare('R');
}
Encoded SignOff()
{
    return Bare('K');
}

Encoded ReadBlock(int block)
{
    const std::uint8_t p[1] = {WireBlock(block)};
    return Build('E', p);
}

Encoded WriteBlock(int block, std::span<const std::uint8_t, 32> data)
{
    std::uint8_t p[33];
    std::copy(data.begin(), data.end(), p);
    // The block number follows the data here, while in ReadBlock it is the whole payload.
    p[32] = WireBlock(block);
    return Build('S', p);
}

Encoded ReadRemote(int slot)
{
    std::uint8_t p[2];
    LittleEndian::put16(p, WireSlot(slot));
    return Build('L', p);
}

Encoded WriteRemote(int slot, std::uint32_t serialWord, std::uint16_t counter, std::uint16_t channelMap,
                    bool copyLock)
{
    std::uint8_t p[12];
    // Bit 31 of the serial word is masked out first, so the copyLock argument alone decides it.
    LittleEndian::put32(p, (serialWord & 0x7FFFFFFFu) | (copyLock ? 0x80000000u : 0u));
    LittleEndian::put16(p + 4, counter);
    LittleEndian::put16(p + 6, counter);
    LittleEndian::put16(p + 8, channelMap);
    LittleEndian::put16(p + 10, WireSlot(slot));
    return Build('C', p);
}

Encoded PressChannels(bool ch1, bool ch2, bool ch3, bool ch4)
{
    // Channels 1 and 3 together give 1 | 4 = 5.
    const std::uint8_t p[1] = {std::uint8_t((ch1 ? 1 : 0) | (ch2 ? 2 : 0) | (ch3 ? 4 : 0) | (ch4 ? 8 : 0))};
    return Build('P', p);
}

Encoded AnswerPlain(std::uint8_t command)
{
    return Build(command, {});
}

Encoded AnswerVersion(bool multi, int major, int minor)
{
    // Each number keeps just its low 4 bits, so 2 and 3 pack to 0x23 and a value above 15 would
    // lose its upper part.
    const std::uint8_t p[1] = {std::uint8_t(((major & 0x0F) << 4) | (minor & 0x0F))};
    return Build(multi ? 'Q' : 'V', p);
}

Encoded AnswerBlock(std::span<const std::uint8_t, 32> data)
{
    return Build('E', data);
}

Encoded AnswerRemote(std::uint32_t serialWordWithLock, std::uint16_t counter, std::uint16_t counterCopy,
                     std::uint16_t channelMap)
{
    // Unlike WriteRemote, the lock bit arrives already inside the serial word, and the two
    // counters are given separately so they may differ.
    std::uint8_t p[10];
    LittleEndian::put32(p, serialWordWithLock);
    LittleEndian::put16(p + 4, counter);
    LittleEndian::put16(p + 6, counterCopy);
    LittleEndian::put16(p + 8, channelMap);
    return Build('L', p);
}

Encoded AnswerUnknownRemote(std::uint32_t serialWord, std::uint16_t counter, std::uint8_t buttonBit)
{
    std::uint8_t p[7];
    LittleEndian::put32(p, serialWord);
    LittleEndian::put16(p + 4, counter);
    p[6] = buttonBit;
    return Build('N', p);
}

Encoded AnswerKnownRemote(std::uint32_t serialWord, std::uint16_t counter, std::uint8_t buttonBit, int slot)
{
    std::uint8_t p[9];
    LittleEndian::put32(p, serialWord);
    LittleEndian::put16(p + 4, counter);
    p[6] = buttonBit;
    LittleEndian::put16(p + 7, WireSlot(slot));
    return Build('T', p);
}

} // namespace FrameCodec
