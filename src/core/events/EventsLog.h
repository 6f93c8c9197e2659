#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

#include "core/events/EventRecord.h"

class QIODevice;

// The events list and its log file. Every event joins the list and, when
// asked, is appended to the log at once (the file is opened and closed around
// each line, so other programs may read it between events). A line is written
// whole or not at all; a cut line a crash left at the log's end is moved to a
// file beside it (log.txt.cut) before the next line is written, so it is
// never glued onto that line. The list is rebuilt from the log's last lines;
// the cut that keeps the log to the newest events replaces the file only once
// the new one is complete. Appends and the cut take the log's lock
// (EventsLogLock), so several programs may log into one file.
class EventsLog
{
public:
    // log.txt beside config.txt, in the user's application-data folder.
    static QString defaultPath();

    // The most events read back at once (what the options can keep): the
    // list never grows past it, however many are asked for.
    static constexpr int MaxEvents = 1000000;

    // Remembers path for later appends and keeps header for the cut; a file
    // that does not exist yet (or is empty) gets header. False (and nothing
    // changed) when the file can be neither opened nor created.
    bool Open(const QString& path, const QByteArray& header);

    void Clear();
    // Appends the record to the list and, with writeToFile, its line to the
    // remembered log. The record is listed whatever happens to the file;
    // false when its line could not be written (errorString says why).
    bool Add(const EventRecord& record, bool writeToFile);
    // Add with the local time now.
    bool AddNow(bool writeToFile, int slot, const QString& description, int button, std::uint16_t channelMask,
                std::uint32_t serial);

    // Appends the last n events of the log at path to the list, oldest
    // first, and remembers path for later appends. A missing file is created
    // empty. Reading starts at the end of the file and stops after n events,
    // at a line the reader rejects, or at the first line of the file (which
    // is never an event). Returns the number of events read; 0 when the file
    // cannot be opened (the remembered path then stays).
    int LoadLast(const QString& path, int n);
    // The same reading for a reader of the log: the file is only read (a
    // missing one is an error) and the remembered path stays. -1 when the
    // file cannot be read.
    int ReadLast(const QString& path, int n);
    // Where the last read stopped at a line the reader rejected: the line's
    // offset in the file; -1 when it stopped for another reason.
    qint64 rejectedAt() const { return m_rejectedAt; }
    // LoadLast; then, when exactly n (at least one) events were read, the
    // file is replaced by the header kept by Open and those n events. True
    // when it was replaced; a failed replacement leaves the file as it was.
    bool LoadLastAndTrim(const QString& path, int n);

    int Count() const { return int(m_events.size()); }
    const EventRecord& Item(int i) const { return m_events[std::size_t(i)]; }

    // The record as one log line.
    static bool WriteLine(QIODevice& file, const EventRecord& record);
    const QString& path() const { return m_path; }
    const QByteArray& header() const { return m_header; }
    QString errorString() const { return m_error; }
    // The cause alone of the last failed write ("No space left on device").
    const QString& failureCause() const { return m_cause; }

    // The wall clock of AddNow (the local time by default).
    void setNow(std::function<QDateTime()> now) { m_now = std::move(now); }

private:
    enum class Access
    {
        Log,     // read and append, a missing file created; the path remembered
        ReadOnly // only read
    };
    int readTail(const QString& path, int n, Access access);
    // Appends bytes (whole lines) to the log at path under its lock, first
    // setting aside a cut last line; with onlyIfEmpty only to an empty log.
    // On failure nothing of bytes stays in the file.
    bool appendTo(const QString& path, const QByteArray& bytes, bool onlyIfEmpty);
    // Sets the error texts; always false.
    bool fail(const QString& what, const QString& path, const QString& cause);

    QString m_path;
    QByteArray m_header;
    std::vector<EventRecord> m_events;
    QString m_error;
    QString m_cause;
    qint64 m_rejectedAt = -1;
    std::function<QDateTime()> m_now;
};
