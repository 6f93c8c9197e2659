// Any bytes as an events-log line and as a whole log: a line the reader
// takes is written back to a line it reads the same; opening a log leaves it
// ending in a whole line; a log's tail is read within its bounds, and the cut
// keeps exactly the events it read.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/events/EventLine.h"
#include "core/events/EventsLog.h"

namespace {

void checkLine(QByteArrayView line)
{
    EventRecord record;
    if (!EventLine::parse(line, &record))
        return;
    if (record.Description.size() > EventRecord::MaxDescription)
        std::abort();
    // A real line never holds an LF: the reader splits at them.
    if (line.contains('\n'))
        return;
    const QByteArray written = EventLine::format(record);
    if (!written.endsWith("\r\r\n") || written.count('\n') != 1)
        std::abort();
    EventRecord again;
    if (!EventLine::parse(QByteArrayView(written).chopped(1), &again) || !(again == record))
        std::abort();
}

void checkLog(const QByteArray& bytes, int n)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.txt"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            std::abort();
    }
    // A cut last line is set aside by the opening, a header given to an empty file.
    QFile::remove(path + QStringLiteral(".cut"));
    EventsLog log;
    if (!log.Open(path, EventLine::header()))
        std::abort();
    QByteArray opened;
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            std::abort();
        opened = file.readAll();
    }
    // What stays is the log up to its last whole line (a header when nothing
    // whole was left), or a log with no line end in reach given one.
    if (!opened.endsWith('\n') ||
        !(bytes.startsWith(opened) || opened == EventLine::header() || opened == bytes + "\r\r\n"))
        std::abort();
    const int taken = log.LoadLast(path, n);
    if (taken < 0 || taken > n || taken != log.Count())
        std::abort();

    EventsLog trimmed;
    trimmed.Open(path, EventLine::header());
    if (!trimmed.LoadLastAndTrim(path, n)) {
        // Nothing is rewritten unless exactly n events were read.
        QFile file(path);
        if (taken == n && n > 0)
            std::abort();
        if (!file.open(QIODevice::ReadOnly) || file.readAll() != opened)
            std::abort();
        return;
    }
    if (taken != n)
        std::abort();
    EventsLog reread;
    if (reread.LoadLast(path, n) != n)
        std::abort();
    for (int i = 0; i < n; ++i)
        if (!(reread.Item(i) == log.Item(i)))
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    checkLine(bytes);
    // The first byte is how many events to read back.
    if (!bytes.isEmpty())
        checkLog(bytes.mid(1), static_cast<unsigned char>(bytes[0]) % 16);
    return 0;
}
