#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "core/sheet/RemoteRecord.h"

// The program's own clipboard format: one block of 197,124 bytes holding a
// 32-bit count and that many 280-byte remote records, the rest zeros. Every
// running copy of the program reads and writes it under one format name.
namespace ClipboardBlock {

inline constexpr qsizetype MaxRecords = 704;
inline constexpr qsizetype CountSize = 4;
inline constexpr qsizetype RecordSize = qsizetype(RemoteRecord::BinarySize);
inline constexpr qsizetype BlockSize = CountSize + MaxRecords * RecordSize;

// The format's name on the clipboard. Qt registers it under the same name
// on Windows, so it meets the format of earlier versions there.
QString mimeType();

// The block for these records (at most the first 704 of them).
QByteArray write(const QList<RemoteRecord>& records);

// The records of a block. The block may come from another program: only the
// records that are wholly inside it are taken, never more than 704, whatever
// its count says; a description without its terminator is cut at its 255th
// character. A block too short to hold its count holds no records.
QList<RemoteRecord> read(const QByteArray& block);

} // namespace ClipboardBlock
