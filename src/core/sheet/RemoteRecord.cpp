/*
 * Packs a remote slot into a fixed 280-byte little-endian block and unpacks it again. Both
 * directions use the same literal offsets, so moving a field in one means moving it in the other.
 */
#include "core/sheet/RemoteRecord.h"

#include "core/sheet/LittleEndian.h"

#include <algorithm>

void RemoteRecord::encode(std::span<std::uint8_t, BinarySize> out) const
{
    // Zeroing first gives the reserved bytes 274..275 a fixed value, so equal records encode to
    // equal blocks.
    std::fill(out.begin(), out.end(), 0);
    const auto& text = Description.raw();
    std::copy(text.begin(), text.end(), out.begin());
    LittleEndian::put32(out.data() + 256, std::uint32_t(Marked));
    LittleEndian::put32(out.data() + 260, SerialWord);
    LittleEndian::put16(out.data() + 264, Counter);
    for (std::size_t b = 0; b < 4; ++b)
        LittleEndian::put16(out.data() + 266 + 2 * b, ButtonChannels[b]);
    // 274..275 reserved, zero
    LittleEndian::put32(out.data() + 276, std::uint32_t(CopyLock));
}

RemoteRecord RemoteRecord::decode(std::span<const std::uint8_t, BinarySize> in)
{
    // Fields are taken as stored, without range checks, and the reserved bytes are not read.
    RemoteRecord r;
    r.Description.setRaw(reinterpret_cast<const char*>(in.data()));
    r.Marked = std::int32_t(LittleEndian::get32(in.data() + 256));
    r.SerialWord = LittleEndian::get32(in.data() + 260);
    r.Counter = LittleEndian::get16(in.data() + 264);
    for (std::size_t b = 0; b < 4; ++b)
        r.ButtonChannels[b] = LittleEndian::get16(in.data() + 266 + 2 * b);
    r.CopyLock = std::int32_t(LittleEndian::get32(in.data() + 276));
    return r;
}
