#pragma once

#include <QByteArray>
#include <QString>

class QFile;

// Reads a whole input no real file of its kind outgrows, and refuses one
// that does: a huge regular file is refused by its size before any byte is
// read, a pipe or device (/dev/zero, /dev/urandom) after at most max + 1
// bytes, so an endless input ends at once in an error instead of in memory
// running out.
namespace BoundedRead {

enum class Outcome
{
    Read,
    TooLarge,
    Failed, // a read error: the file's errorString()
};

// file is open for reading; *bytes gets what was read (empty unless Read).
Outcome readAll(QFile& file, qint64 max, QByteArray* bytes);

// "file too large (more than N MB)" for messages that name the file themselves.
QString tooLargeText(qint64 max);

} // namespace BoundedRead
