/*
 * Appends fixed-width fields to one growing byte array, in the order of the calls, and hands the
 * array over at the end.
 */
#pragma once

#include <QByteArray>

#include <cstdint>
#include <utility>

#include "core/sheet/LittleEndian.h"

// Builds a binary form field by field, little-endian whatever the host.
class ByteWriter
{
public:
    // Only reserves room; the size still starts at zero and may grow past expected.
    explicit ByteWriter(qsizetype expected) { m_bytes.reserve(expected); }

    void u8(std::uint8_t v) { m_bytes.append(char(v)); }
    // 0x1234 is appended as the bytes 34 12.
    void u16(std::uint16_t v)
    {
        std::uint8_t b[2];
        LittleEndian::put16(b, v);
        m_bytes.append(reinterpret_cast<const char*>(b), 2);
    }
    void u32(std::uint32_t v)
    {
        std::uint8_t b[4];
        LittleEndian::put32(b, v);
        m_bytes.append(reinterpret_cast<const char*>(b), 4);
    }
    void zeros(qsizetype n) { m_bytes.append(n, '\0'); }
    void raw(const char* data, qsizetype n) { m_bytes.append(data, n); }

    // Moves the bytes out, so call it last.
    QByteArray take() { return std::move(m_bytes); }

private:
    QByteArray m_bytes;
};
