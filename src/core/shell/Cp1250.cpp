#include "core/shell/Cp1250.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

// Unicode code points of CP1250 bytes 0x80..0xFF (0 = unassigned: such a byte maps
// to the C1 control of the same value, as Windows does, so any byte round-trips).
constexpr std::array<char16_t, 128> kHigh = {
    0x20AC, 0,      0x201A, 0,      0x201E, 0x2026, 0x2020, 0x2021, 0,      0x2030, 0x0160, 0x2039, 0x015A,
    0x0164, 0x017D, 0x0179, 0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0,      0x2122,
    0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, 0x00B0, 0x00B1, 0x02DB, 0x0142,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, 0x0154,
    0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD,
    0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA,
    0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4,
    0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9};

// The byte of each code point below 0x300 (0: none; 0x00 itself is ASCII),
// and of the few above it, found once instead of searched for per character.
struct Reverse
{
    std::array<unsigned char, 0x300> low{};
    std::array<std::pair<char16_t, unsigned char>, 128> high{};
    std::size_t highCount = 0;
};

constexpr Reverse makeReverse()
{
    Reverse r;
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
        const char16_t code = kHigh[i] != 0 ? kHigh[i] : char16_t(0x80 + i);
        const auto byte = static_cast<unsigned char>(0x80 + i);
        if (code < r.low.size())
            r.low[code] = byte;
        else
            r.high[r.highCount++] = {code, byte};
    }
    return r;
}

constexpr Reverse kReverse = makeReverse();

int encodeChar(char32_t c)
{
    if (c < 0x80)
        return int(c);
    if (c < kReverse.low.size())
        return kReverse.low[c] != 0 ? int(kReverse.low[c]) : -1;
    for (std::size_t i = 0; i < kReverse.highCount; ++i)
        if (kReverse.high[i].first == c)
            return int(kReverse.high[i].second);
    return -1;
}

} // namespace

namespace Cp1250 {

// Both conversions write straight into a buffer of the largest size they
// can need and cut it to what they wrote: language files and settings pass
// thousands of texts through them.
QByteArray encode(QStringView text, qsizetype maxChars)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    char* to = out.data();
    const char16_t* from = text.utf16();
    const qsizetype size = text.size();
    qsizetype written = 0;
    for (qsizetype i = 0; i < size; ++i) {
        if (maxChars >= 0 && written >= maxChars)
            break;
        char32_t c = from[i];
        if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(from[i + 1])) {
            c = QChar::surrogateToUcs4(char16_t(c), from[i + 1]);
            ++i;
        }
        const int b = c < 0x80 ? int(c) : encodeChar(c);
        to[written++] = b < 0 ? '?' : char(b);
    }
    out.truncate(written);
    return out;
}

// Where the run of ASCII bytes from i ends, looked at eight bytes at a time.
std::size_t asciiRunEnd(const unsigned char* bytes, std::size_t i, std::size_t size)
{
    constexpr std::uint64_t HighBits = 0x8080808080808080ULL;
    for (std::uint64_t word = 0; i + sizeof word <= size; i += sizeof word) {
        std::memcpy(&word, bytes + i, sizeof word);
        if ((word & HighBits) != 0)
            break;
    }
    while (i < size && bytes[i] < 0x80)
        ++i;
    return i;
}

QString decode(std::string_view bytes)
{
    // Every byte's code point, made once: one look-up per byte.
    static const std::array<char16_t, 256> codes = [] {
        std::array<char16_t, 256> t{};
        for (std::size_t b = 0; b < 0x80; ++b)
            t[b] = char16_t(b);
        for (std::size_t b = 0x80; b < 0x100; ++b)
            t[b] = kHigh[b - 0x80] ? kHigh[b - 0x80] : char16_t(b);
        return t;
    }();
    const char16_t* const table = codes.data();
    const void* nul = std::memchr(bytes.data(), 0, bytes.size());
    const std::size_t size = nul ? std::size_t(static_cast<const char*>(nul) - bytes.data()) : bytes.size();
    const auto* from = reinterpret_cast<const unsigned char*>(bytes.data());
    // ASCII runs, most of any text, go through Qt's Latin-1 conversion whole.
    QString out;
    out.reserve(qsizetype(size));
    for (std::size_t i = 0; i < size;) {
        const std::size_t run = asciiRunEnd(from, i, size);
        if (run > i) {
            out.append(QLatin1StringView(bytes.data() + i, qsizetype(run - i)));
            i = run;
            continue;
        }
        out.append(QChar(table[from[i]]));
        ++i;
    }
    return out;
}

bool canEncode(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            return false;
        if (encodeChar(c) < 0)
            return false;
    }
    return true;
}

} // namespace Cp1250
