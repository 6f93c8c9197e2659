/*
 * Converts remote records to and from one fixed-size block: a little-endian count, then the
 * encoded records back to back. Writing and reading share the same offsets, so a change to the
 * layout must be made in both.
 */
#include "core/sheet/ClipboardBlock.h"

#include <algorithm>
#include <array>
#include <span>

#include "core/sheet/LittleEndian.h"

namespace ClipboardBlock {

QString mimeType()
{
    return QStringLiteral("application/x-qt-windows-mime;value=\"Dane Corvalda QEL\"");
}

QByteArray write(const QList<RemoteRecord>& records)
{
    // The block has its full size however few records there are, and the zero fill covers the
    // unused places.
    QByteArray block(BlockSize, '\0');
    auto* p = reinterpret_cast<std::uint8_t*>(block.data());
    const qsizetype count = std::min(records.size(), MaxRecords);
    LittleEndian::put32(p, std::uint32_t(count));
    for (qsizetype k = 0; k < count; ++k)
        records[k].encode(std::span<std::uint8_t, RemoteRecord::BinarySize>(p + CountSize + k * RecordSize,
                                                                            RemoteRecord::BinarySize));
    return block;
}

QList<RemoteRecord> read(const QByteArray& block)
{
    QList<RemoteRecord> records;
    if (block.size() < CountSize)
        return records;
    const auto* p = reinterpret_cast<const std::uint8_t*>(block.constData());
    const qint64 claimed = LittleEndian::get32(p);
    // Whole records that fit after the count. A block of 600 bytes claiming 10 records gives (600
    // - 4) / 280 = 2, so two are read.
    const qint64 whole = (qint64(block.size()) - CountSize) / RecordSize;
    const qsizetype count = qsizetype(std::min({claimed, whole, qint64(MaxRecords)}));
    records.reserve(count);
    for (qsizetype k = 0; k < count; ++k)
        records.append(RemoteRecord::decode(std::span<const std::uint8_t, RemoteRecord::BinarySize>(
            p + CountSize + k * RecordSize, RemoteRecord::BinarySize)));
    return records;
}

} // namespace ClipboardBlock
