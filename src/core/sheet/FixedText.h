#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "core/shell/Cp1250.h"

// A NUL-terminated CP1250 text in a buffer of fixed capacity, as the sheet,
// its files, the clipboard block and the history keep it. Every write is
// bounded to MaxLength characters and keeps the terminator.
template <std::size_t Capacity, std::size_t MaxLength> class FixedText
{
    static_assert(MaxLength < Capacity, "room for the terminator");

public:
    static constexpr std::size_t capacity = Capacity;
    static constexpr std::size_t maxLength = MaxLength;

    // The bytes up to the first NUL (never more than MaxLength).
    std::string_view view() const
    {
        const auto* end = std::find(m_bytes.begin(), m_bytes.begin() + MaxLength, '\0');
        return std::string_view(m_bytes.data(), std::size_t(end - m_bytes.begin()));
    }
    QByteArray bytes() const { return QByteArray(view().data(), qsizetype(view().size())); }
    QString toString() const { return Cp1250::decode(view()); }
    bool isEmpty() const { return m_bytes[0] == '\0'; }
    std::size_t length() const { return view().size(); }

    // Stores CP1250 bytes: up to the first NUL, at most MaxLength. The rest of
    // the buffer is zeroed so equal texts are equal buffers.
    void assignBytes(std::string_view cp1250)
    {
        const auto nul = cp1250.find('\0');
        const std::size_t n = std::min({cp1250.size(), nul, MaxLength});
        // Built aside, so a source inside this very buffer is read before it is cleared.
        std::array<char, Capacity> bytes{};
        std::copy_n(cp1250.data(), n, bytes.data());
        m_bytes = bytes;
    }
    void assignBytes(const QByteArray& cp1250)
    {
        assignBytes(std::string_view(cp1250.constData(), static_cast<std::size_t>(cp1250.size())));
    }
    // Stores a Unicode text, converted to CP1250 and cut to MaxLength characters.
    void assign(QStringView text) { assignBytes(Cp1250::encode(text, qsizetype(MaxLength))); }
    void clear() { m_bytes.fill('\0'); }

    // The raw buffer, for the fixed binary forms.
    const std::array<char, Capacity>& raw() const { return m_bytes; }
    // Loads a raw buffer; the terminator is enforced.
    void setRaw(const char* data) { assignBytes(std::string_view(data, Capacity)); }

    bool operator==(const FixedText&) const = default;

private:
    std::array<char, Capacity> m_bytes{};
};

// A remote's description and the sheet's identifier: 255 characters in 256 bytes.
using DescriptionText = FixedText<256, 255>;
// A channel's description: 200 characters in 202 bytes.
using ChannelText = FixedText<202, 200>;
