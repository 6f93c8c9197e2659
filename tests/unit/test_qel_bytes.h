/*
 * Strings together 16-bit tag and length pairs and their payloads, low byte first, into one
 * buffer. Calls chain because they return the builder itself, and bytes land in call order.
 * record() writes the length it is given without comparing it to what follows, so a test can
 * announce ten bytes and add three.
 */
#pragma once

#include <QByteArray>

#include <cstdint>

// Builds settings-file bytes record by record, for fixtures that the writer
// would never make (foreign, damaged, older or oversized files).
class QelBytes
{
public:
    QelBytes& header(std::uint16_t version = 2) { return record(0x8000, 2).u16(version); }
    QelBytes& record(std::uint16_t tag, std::uint16_t length) { return u16(tag).u16(length); }
    QelBytes& text(std::uint16_t tag, const QByteArray& bytes)
    {
        record(tag, std::uint16_t(bytes.size()));
        m_bytes += bytes;
        return *this;
    }
    // One entry takes 33 bytes: 8 for the index record, then 8, 6, 6 and 5 for its sub-records.
    QelBytes& remote(std::uint32_t serialWord, std::uint16_t counter = 0, std::uint16_t map = 0,
                     std::uint8_t lock = 0, std::uint32_t index = 0)
    {
        record(0x8001, 4).u32(index);
        record(0, 4).u32(serialWord);
        record(1, 2).u16(counter);
        record(2, 2).u16(map);
        return record(3, 1).u8(lock);
    }
    // 24 bytes in all; the index stays 0 whatever channel is meant.
    QelBytes& channel(std::uint16_t time, std::uint8_t transient = 0, std::uint8_t doublePress = 0)
    {
        record(0x8005, 4).u32(0);
        record(0, 2).u16(time);
        record(2, 1).u8(transient);
        return record(3, 1).u8(doublePress);
    }
    QelBytes& olderChannel(std::uint16_t time) { return record(0x8002, 4).u32(0).record(0, 2).u16(time); }

    QelBytes& u8(std::uint8_t v)
    {
        m_bytes.append(char(v));
        return *this;
    }
    QelBytes& u16(std::uint16_t v) { return u8(std::uint8_t(v)).u8(std::uint8_t(v >> 8)); }
    QelBytes& u32(std::uint32_t v) { return u16(std::uint16_t(v)).u16(std::uint16_t(v >> 16)); }
    QelBytes& raw(const QByteArray& bytes)
    {
        m_bytes += bytes;
        return *this;
    }

    const QByteArray& bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};
