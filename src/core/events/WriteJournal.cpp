#include "core/events/WriteJournal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <deque>

#include "core/events/JournalLine.h"
#include "core/sheet/SheetBackup.h"

QString WriteJournal::defaultPath()
{
    return QFileInfo(SheetBackup::defaultFolder()).path() + QStringLiteral("/journal.txt");
}

bool WriteJournal::append(const JournalEntry& entry)
{
    m_error.clear();
    const QString folder = QFileInfo(m_path).path();
    if (!QDir().mkpath(folder)) {
        m_error = QStringLiteral("cannot make the folder %1").arg(folder);
        return false;
    }
    // Unbuffered: the line goes to the file in one write, so another
    // program appending at the same moment cannot split it.
    QFile file(m_path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Unbuffered)) {
        m_error = file.errorString();
        return false;
    }
    const qint64 before = file.size();
    QByteArray bytes;
    if (before == 0) {
        bytes = JournalLine::Header;
    } else {
        char last = '\n';
        if (file.seek(before - 1) && file.read(&last, 1) == 1 && last != '\n')
            bytes = "\n";
    }
    bytes += JournalLine::format(entry);
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        m_error = file.errorString();
        file.resize(before);
        return false;
    }
    return true;
}

bool WriteJournal::read(const Filter& filter, QList<JournalEntry>* entries, int maxEntries)
{
    entries->clear();
    m_error.clear();
    m_skipped = 0;
    QFile file(m_path);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = file.errorString();
        return false;
    }
    std::deque<JournalEntry> kept;
    bool first = true;
    while (!file.atEnd()) {
        QByteArray line = file.readLine(JournalLine::MaxLineBytes + 2);
        if (line.isEmpty() && file.error() != QFileDevice::NoError) {
            m_error = file.errorString();
            return false;
        }
        const bool whole = line.endsWith('\n');
        if (!whole && !file.atEnd()) {
            // Longer than any entry: skip to its end.
            while (!file.atEnd() && !file.readLine(JournalLine::MaxLineBytes).endsWith('\n')) {
            }
            ++m_skipped;
            first = false;
            continue;
        }
        if (whole)
            line.chop(1);
        const bool header = first && line + '\n' == JournalLine::Header;
        first = false;
        if (header || line.isEmpty())
            continue;
        std::optional<JournalEntry> entry = JournalLine::parse(line);
        if (!entry) {
            ++m_skipped;
            continue;
        }
        if (!filter.identifier.isEmpty() &&
            !entry->identifier.contains(filter.identifier, Qt::CaseInsensitive))
            continue;
        if (filter.since.isValid() && entry->when.date() < filter.since)
            continue;
        kept.push_back(std::move(*entry));
        if (qsizetype(kept.size()) > maxEntries)
            kept.pop_front();
    }
    entries->reserve(qsizetype(kept.size()));
    for (auto it = kept.rbegin(); it != kept.rend(); ++it)
        entries->append(*it);
    return true;
}
