#include "core/events/EventsLog.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

#include "core/events/EventLine.h"
#include "core/shell/SettingsFile.h"

namespace {

// The tail is read in blocks of this size, from the end of the file.
constexpr qint64 BlockSize = 64 * 1024;

} // namespace

QString EventsLog::defaultPath()
{
    return SettingsFile::applicationDataFolder() + QStringLiteral("/log.txt");
}

bool EventsLog::Open(const QString& path, const QByteArray& header)
{
    const bool isNew = !QFileInfo::exists(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        m_error = QStringLiteral("cannot open %1: %2").arg(path, file.errorString());
        return false;
    }
    if (isNew && (file.write(header) != header.size() || !file.flush())) {
        m_error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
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
        m_error = QStringLiteral("no events log is open");
        return false;
    }
    QFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        m_error = QStringLiteral("cannot open %1: %2").arg(m_path, file.errorString());
        return false;
    }
    if (!WriteLine(file, record) || !file.flush()) {
        m_error = QStringLiteral("cannot write %1: %2").arg(m_path, file.errorString());
        return false;
    }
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

bool EventsLog::ParseLine(QByteArrayView text)
{
    EventRecord record;
    if (!EventLine::parse(text, &record))
        return false;
    Add(record, false);
    return true;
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
    const int taken = readTail(path, n, Access::Log);
    if (n < 1 || taken != n)
        return false;
    // The new log is complete on disk before it replaces the old one: a crash
    // or a full disk during the cut keeps every event.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        m_error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    bool ok = file.write(m_header) == m_header.size();
    for (std::size_t i = m_events.size() - std::size_t(taken); ok && i < m_events.size(); ++i)
        ok = WriteLine(file, m_events[i]);
    // flush() first: commit() alone does not see a write cut short in its
    // own final flush and would put a truncated log in place.
    if (!ok || !file.flush() || !file.commit()) {
        m_error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        file.cancelWriting();
        return false;
    }
    return true;
}

int EventsLog::readTail(const QString& path, int n, Access access)
{
    m_rejectedAt = -1;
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
