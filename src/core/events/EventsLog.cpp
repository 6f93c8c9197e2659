#include "core/events/EventsLog.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>

#include "core/events/EventLine.h"
#include "core/events/EventsLogLock.h"
#include "core/shell/SafeSave.h"
#include "core/shell/SettingsFile.h"

namespace {

// The tail is read in blocks of this size, from the end of the file.
constexpr qint64 BlockSize = 64 * 1024;

// The system's text for a failed write. A short write (a full disk, a size
// limit) leaves the device without an error of its own, only errno.
QString writeFailureText(const QFileDevice& file, int savedErrno)
{
    if (file.error() != QFileDevice::NoError && !file.errorString().isEmpty())
        return file.errorString();
    return qt_error_string(savedErrno != 0 ? savedErrno : EIO);
}

// What a failed step did, on which file, and why.
struct Failure
{
    QString what;
    QString path;
    QString cause;
};

bool failed(Failure* failure, const char* what, const QString& path, const QString& cause)
{
    *failure = {QString::fromLatin1(what), path, cause};
    return false;
}

// A log whose last line has no line end was cut short by a crash (or by a
// full disk under an older version). The cut text is moved to PATH.cut, so
// the next line starts a line of its own instead of being glued onto it.
bool setAsideCutLine(QFile& file, const QString& path, Failure* failure)
{
    const qint64 size = file.size();
    char last = '\n';
    if (size == 0 || file.isSequential() || (file.seek(size - 1) && file.read(&last, 1) == 1 && last == '\n'))
        return true;
    if (last == '\n')
        return failed(failure, "cannot read", path, file.errorString());
    // The cut line starts after the last LF, looked for as far back as the
    // longest line the reader takes.
    const qint64 floor = std::max<qint64>(0, size - EventLine::MaxLength - 1);
    qint64 start = -1;
    for (qint64 position = size; start < 0 && position > floor;) {
        const qint64 from = std::max(floor, position - BlockSize);
        QByteArray block;
        if (!file.seek(from) || (block = file.read(position - from)).size() != position - from)
            return failed(failure, "cannot read", path, file.errorString());
        const qsizetype lf = block.lastIndexOf('\n');
        if (lf >= 0)
            start = from + lf + 1;
        position = from;
    }
    if (start < 0 && floor > 0) {
        // No line of a log this long: it only gets its line end.
        errno = 0;
        if (file.write("\r\r\n", 3) != 3)
            return failed(failure, "cannot write", path, writeFailureText(file, errno));
        return true;
    }
    start = std::max<qint64>(start, 0);
    QByteArray cut;
    if (!file.seek(start) || (cut = file.read(size - start)).size() != size - start)
        return failed(failure, "cannot read", path, file.errorString());
    QFile aside(path + QStringLiteral(".cut"));
    cut += '\n';
    errno = 0;
    if (!aside.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered) ||
        aside.write(cut) != cut.size())
        return failed(failure, "cannot write", aside.fileName(), writeFailureText(aside, errno));
    if (!file.resize(start))
        return failed(failure, "cannot write", path, file.errorString());
    return true;
}

} // namespace

QString EventsLog::defaultPath()
{
    return SettingsFile::applicationDataFolder() + QStringLiteral("/log.txt");
}

bool EventsLog::fail(const QString& what, const QString& path, const QString& cause)
{
    m_error = QStringLiteral("%1 %2: %3").arg(what, path, cause);
    m_cause = cause;
    return false;
}

bool EventsLog::appendTo(const QString& path, const QByteArray& bytes, bool onlyIfEmpty)
{
    m_cause.clear();
    EventsLogLock lock(path);
    QString problem;
    if (!lock.take(&problem)) {
        m_error = m_cause = problem;
        return false;
    }
    // A device or a pipe as the log is only written to.
    const QFileInfo info(path);
    const QIODevice::OpenMode mode = !info.exists() || info.isFile()
                                         ? QIODevice::ReadWrite | QIODevice::Append | QIODevice::Unbuffered
                                         : QIODevice::WriteOnly | QIODevice::Unbuffered;
    QFile file(path);
    if (!file.open(mode))
        return fail(QStringLiteral("cannot open"), path, file.errorString());
    Failure failure;
    if (!setAsideCutLine(file, path, &failure))
        return fail(failure.what, failure.path, failure.cause);
    const qint64 end = file.size();
    if (onlyIfEmpty && end > 0)
        return true;
    errno = 0;
    if (file.write(bytes) == bytes.size())
        return true;
    const QString cause = writeFailureText(file, errno);
    // Nothing of a line that did not fit stays in the log.
    if (!file.isSequential())
        file.resize(end);
    return fail(QStringLiteral("cannot write"), path, cause);
}

bool EventsLog::Open(const QString& path, const QByteArray& header)
{
    if (!appendTo(path, header, true))
        return false;
    m_path = path;
    m_header = header;
    m_error.clear();
    return true;
}

void EventsLog::Clear()
{
    m_events.clear();
    m_events.shrink_to_fit();
}

bool EventsLog::Add(const EventRecord& record, bool writeToFile)
{
    m_events.push_back(record);
    if (!writeToFile)
        return true;
    if (m_path.isEmpty()) {
        // The cause why Open failed, when it did, stays the one to tell.
        m_error = QStringLiteral("no events log is open");
        if (m_cause.isEmpty())
            m_cause = m_error;
        return false;
    }
    if (!appendTo(m_path, EventLine::format(record), false))
        return false;
    m_error.clear();
    return true;
}

bool EventsLog::AddNow(bool writeToFile, int slot, const QString& description, int button,
                       std::uint16_t channelMask, std::uint32_t serial)
{
    const QDateTime now = m_now ? m_now() : QDateTime::currentDateTime();
    return Add(EventRecord::make(now, slot, description, button, channelMask, serial), writeToFile);
}

bool EventsLog::WriteLine(QIODevice& file, const EventRecord& record)
{
    const QByteArray line = EventLine::format(record);
    return file.write(line) == line.size();
}

int EventsLog::LoadLast(const QString& path, int n)
{
    return std::max(0, readTail(path, n, Access::Log));
}

int EventsLog::ReadLast(const QString& path, int n)
{
    return readTail(path, n, Access::ReadOnly);
}

bool EventsLog::LoadLastAndTrim(const QString& path, int n)
{
    n = std::min(n, MaxEvents);
    m_cause.clear();
    // Held from the reading to the replacement: no other writer's line can
    // land in between and be dropped with the old file.
    EventsLogLock lock(path);
    QString lockError;
    const bool locked = lock.take(&lockError);
    const int taken = readTail(path, n, Access::Log);
    if (!locked) {
        m_error = m_cause = lockError;
        return false;
    }
    if (n < 1 || taken != n)
        return false;
    // The new log is complete on disk before it replaces the old one: a crash
    // or a full disk during the cut keeps every event.
    QByteArray bytes = m_header;
    for (std::size_t i = m_events.size() - std::size_t(taken); i < m_events.size(); ++i)
        bytes += EventLine::format(m_events[i]);
    QString cause;
    if (!SafeSave::save(path, bytes, &cause))
        return fail(QStringLiteral("cannot write"), path, cause);
    return true;
}

int EventsLog::readTail(const QString& path, int n, Access access)
{
    m_rejectedAt = -1;
    n = std::min(n, MaxEvents);
    // The log's own reading opens it for appending too, creating a missing
    // file as the log it will become.
    QFile file(path);
    if (!file.open(access == Access::Log ? QIODevice::ReadWrite : QIODevice::ReadOnly)) {
        m_error = QStringLiteral("cannot open %1: %2").arg(path, file.errorString());
        return -1;
    }
    if (access == Access::Log)
        m_path = path;
    m_error.clear();

    // Newest first: a line is the text between an LF and the line below it.
    // Only the blocks holding the wanted lines are read, so the memory used
    // follows n, not the size of the file.
    std::vector<EventRecord> taken;
    taken.reserve(std::size_t(std::clamp(n, 0, 4096)));
    QByteArray carry; // the start of the line below, read with the blocks after this one
    qint64 position = file.size();
    bool done = n <= 0;
    while (!done && position > 0) {
        const qint64 start = std::max<qint64>(0, position - BlockSize);
        QByteArray block;
        if (!file.seek(start) || (block = file.read(position - start)).size() != position - start) {
            m_error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
            break;
        }
        qsizetype lineEnd = block.size();
        for (qsizetype i = block.size() - 1; i >= 0 && !done; --i) {
            if (block[i] != '\n')
                continue;
            // An LF at the very start of the file begins no line.
            if (start + i == 0)
                break;
            QByteArray joined;
            QByteArrayView line(block.constData() + i + 1, lineEnd - i - 1);
            if (!carry.isEmpty()) {
                joined = line.toByteArray() + carry;
                carry.clear();
                line = joined;
            }
            lineEnd = i;
            if (line.isEmpty())
                continue;
            EventRecord record;
            if (line.size() > EventLine::MaxLength || !EventLine::parse(line, &record)) {
                m_rejectedAt = start + i + 1;
                done = true;
                break;
            }
            taken.push_back(std::move(record));
            done = int(taken.size()) >= n;
        }
        if (done)
            break;
        // The block's first line begins in an earlier block (or is the file's first line).
        carry.prepend(block.constData(), lineEnd);
        if (carry.size() > EventLine::MaxLength) {
            m_rejectedAt = start; // at the latest: the line begins further up
            break;
        }
        position = start;
    }

    m_events.reserve(m_events.size() + taken.size());
    for (auto it = taken.rbegin(); it != taken.rend(); ++it)
        m_events.push_back(std::move(*it));
    return int(taken.size());
}
