#include "core/link/ReceiverImage.h"

#include <algorithm>

#include "core/sheet/LittleEndian.h"

namespace {

bool validSlot(int slot)
{
    return slot >= 0 && slot < ReceiverImage::SlotCount;
}

bool validChannel(int c)
{
    return c >= 0 && c < ReceiverImage::ChannelCount;
}

} // namespace

std::span<std::uint8_t> ReceiverImage::block(int b)
{
    if (b < 0 || b >= BlockCount)
        return {};
    return {m_bytes.data() + std::size_t(b) * BlockSize, BlockSize};
}

std::span<const std::uint8_t> ReceiverImage::block(int b) const
{
    if (b < 0 || b >= BlockCount)
        return {};
    return {m_bytes.data() + std::size_t(b) * BlockSize, BlockSize};
}

bool ReceiverImage::setBlock(int b, std::span<const std::uint8_t, BlockSize> data)
{
    auto target = block(b);
    if (target.empty())
        return false;
    std::copy(data.begin(), data.end(), target.begin());
    return true;
}

void ReceiverImage::Clear(bool resetChannels)
{
    ClearRemotes();
    if (resetChannels)
        ResetChannels();
}

void ReceiverImage::ClearRemotes()
{
    std::fill(m_bytes.begin() + BlockSize, m_bytes.end(), std::uint8_t(0));
}

void ReceiverImage::ResetChannels()
{
    for (int c = 0; c < ChannelCount; ++c)
        SetChannelTime(c, DefaultChannelTime);
    m_bytes[ChannelBitsByte] = 0;
}

std::uint32_t ReceiverImage::RawSerialWord(int slot) const
{
    if (!validSlot(slot))
        return 0;
    std::uint32_t word = 0;
    for (int p = 0; p < 4; ++p)
        word |= std::uint32_t(m_bytes[std::size_t(offset(p, slot))]) << (8 * p);
    return word;
}

DeviceRemote ReceiverImage::GetRemote(int slot) const
{
    DeviceRemote r;
    if (!validSlot(slot))
        return r;
    const std::uint32_t raw = RawSerialWord(slot);
    r.SerialWord = raw & 0x7FFFFFFFu;
    r.CopyLock = (raw & 0x80000000u) != 0;
    r.Counter =
        std::uint16_t(m_bytes[std::size_t(offset(4, slot))] | (m_bytes[std::size_t(offset(5, slot))] << 8));
    r.ChannelMap =
        std::uint16_t(m_bytes[std::size_t(offset(8, slot))] | (m_bytes[std::size_t(offset(9, slot))] << 8));
    return r;
}

void ReceiverImage::PutRemote(int slot, std::uint32_t serialWord, std::uint16_t counter,
                              std::uint16_t channelMap, bool copyLock)
{
    if (!validSlot(slot))
        return;
    for (int p = 0; p < 4; ++p)
        m_bytes[std::size_t(offset(p, slot))] = std::uint8_t(serialWord >> (8 * p));
    if (copyLock)
        m_bytes[std::size_t(offset(3, slot))] |= 0x80;
    SetCounter(slot, counter);
    m_bytes[std::size_t(offset(8, slot))] = std::uint8_t(channelMap);
    m_bytes[std::size_t(offset(9, slot))] = std::uint8_t(channelMap >> 8);
}

void ReceiverImage::SetCounter(int slot, std::uint16_t counter)
{
    if (!validSlot(slot))
        return;
    m_bytes[std::size_t(offset(4, slot))] = std::uint8_t(counter);
    m_bytes[std::size_t(offset(5, slot))] = std::uint8_t(counter >> 8);
    m_bytes[std::size_t(offset(6, slot))] = std::uint8_t(counter);
    m_bytes[std::size_t(offset(7, slot))] = std::uint8_t(counter >> 8);
}

std::uint16_t ReceiverImage::ChannelTime(int c) const
{
    return validChannel(c) ? LittleEndian::get16(m_bytes.data() + 2 + 2 * c) : 0;
}

void ReceiverImage::SetChannelTime(int c, std::uint16_t tenths)
{
    if (validChannel(c))
        LittleEndian::put16(m_bytes.data() + 2 + 2 * c, tenths);
}

bool ReceiverImage::ChannelTransient(int c) const
{
    return validChannel(c) && (m_bytes[ChannelBitsByte] & (1u << c)) != 0;
}

void ReceiverImage::SetChannelTransient(int c, bool on)
{
    if (!validChannel(c))
        return;
    const auto bit = std::uint8_t(1u << c);
    m_bytes[ChannelBitsByte] =
        on ? std::uint8_t(m_bytes[ChannelBitsByte] | bit) : std::uint8_t(m_bytes[ChannelBitsByte] & ~bit);
}

bool ReceiverImage::ChannelDoublePress(int c) const
{
    return validChannel(c) && (m_bytes[ChannelBitsByte] & (1u << (c + 4))) != 0;
}

void ReceiverImage::SetChannelDoublePress(int c, bool on)
{
    if (!validChannel(c))
        return;
    const auto bit = std::uint8_t(1u << (c + 4));
    m_bytes[ChannelBitsByte] =
        on ? std::uint8_t(m_bytes[ChannelBitsByte] | bit) : std::uint8_t(m_bytes[ChannelBitsByte] & ~bit);
}

void ReceiverImage::setFlag(std::uint8_t bit, bool on)
{
    m_bytes[FlagsByte] =
        on ? std::uint8_t(m_bytes[FlagsByte] | bit) : std::uint8_t(m_bytes[FlagsByte] & ~bit);
}

QString ReceiverImage::PinText() const
{
    QString text;
    for (int i = PinFirstByte + PinLength - 1; i >= PinFirstByte; --i) {
        const int digit = m_bytes[std::size_t(i)];
        text += digit <= 9 ? QChar(u'0' + digit) : QChar(u'?');
    }
    return text;
}

bool ReceiverImage::SetPinText(const QString& text)
{
    if (text.size() < PinLength)
        return false;
    std::array<std::uint8_t, PinLength> digits{};
    for (int i = 0; i < PinLength; ++i) {
        const QChar ch = text.at(i);
        if (ch < u'0' || ch > u'9')
            return false;
        digits[std::size_t(i)] = std::uint8_t(ch.unicode() - u'0');
    }
    for (int i = 0; i < PinLength; ++i)
        m_bytes[std::size_t(PinFirstByte + PinLength - 1 - i)] = digits[std::size_t(i)];
    return true;
}
