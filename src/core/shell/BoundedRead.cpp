#include "core/shell/BoundedRead.h"

#include <QFile>

namespace BoundedRead {

Outcome readAll(QFile& file, qint64 max, QByteArray* bytes)
{
    bytes->clear();
    QByteArray read;
    if (!file.isSequential()) {
        if (file.size() > max)
            return Outcome::TooLarge;
        read.reserve(qsizetype(file.size()));
    }
    // In pieces to the end, whatever size said: a file of size 0 may still
    // hold data (/proc), and a file may grow while it is read.
    char piece[64 * 1024];
    for (;;) {
        const qint64 got = file.read(piece, qint64(sizeof piece));
        if (got < 0 || file.error() != QFileDevice::NoError)
            return Outcome::Failed;
        if (got == 0)
            break;
        read.append(piece, qsizetype(got));
        if (read.size() > max)
            return Outcome::TooLarge;
    }
    *bytes = std::move(read);
    return Outcome::Read;
}

QString tooLargeText(qint64 max)
{
    return QStringLiteral("file too large (more than %1 MB)").arg(max / (1024 * 1024));
}

} // namespace BoundedRead
