#pragma once

#include <QDateTime>
#include <QString>

// One write that reached a receiver, as the journal of writes keeps it:
// when, to which receiver, from which sheet, what, and how it ended. It never
// holds a PIN: a security entry says what changed, not to what.
struct JournalEntry
{
    enum class Kind
    {
        Whole,    // the whole memory
        Remotes,  // single slots
        Settings, // the settings block (channels)
        Security, // PIN and copy locks
        Reset,    // the receiver's reset to factory settings
    };
    enum class Outcome
    {
        Completed,
        CutShort,
        Failed,
    };

    QDateTime when;     // local time with its offset
    QString receiver;   // the receiver's version as it reports it; empty when unknown
    QString identifier; // the sheet's identifier
    QString file;       // the sheet's settings file; empty when it has none
    Kind kind = Kind::Whole;
    // What was written in words: "slot 5: 2311458 -> (M) 2311460; slot 9:
    // (empty) -> 17", "channels 1-4", "PIN required: off -> on".
    QString written;
    Outcome outcome = Outcome::Completed;

    bool operator==(const JournalEntry&) const = default;
};
