#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include "core/events/JournalEntry.h"

// The journal of every write that reached a receiver: one file of lines
// (JournalLine), only ever appended to, one whole line per entry. Nothing
// reads it until it is asked, so a long journal costs nothing at start.
class WriteJournal
{
public:
    // What a reading keeps: entries whose identifier holds `identifier`
    // (any letter case; empty: every one), on or after `since` (null: from
    // the first).
    struct Filter
    {
        QString identifier;
        QDate since;
    };
    // Far more than a technician's years of writes; a reading keeps the newest.
    static constexpr int DefaultMaxEntries = 100000;

    explicit WriteJournal(const QString& path = defaultPath()) : m_path(path) {}

    // "journal.txt" beside the backups folder, in the user's data folder.
    static QString defaultPath();

    // Appends the entry as one line with one write, flushed; a write that
    // fails is cut back so no part of a line stays. A line cut short by an
    // earlier failure is ended first, so the entry never joins it. False
    // with errorString() when the entry could not be written.
    bool append(const JournalEntry& entry);

    // The entries the filter keeps, newest first, at most maxEntries (the
    // newest). Lines that are no entry (damage) are skipped and counted.
    // False with errorString() when the file exists but cannot be read; a
    // journal not yet written is empty.
    bool read(const Filter& filter, QList<JournalEntry>* entries, int maxEntries = DefaultMaxEntries);
    int skippedLines() const { return m_skipped; }

    QString path() const { return m_path; }
    QString errorString() const { return m_error; }

private:
    QString m_path;
    QString m_error;
    int m_skipped = 0;
};
