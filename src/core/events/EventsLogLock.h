#pragma once

#include <QLockFile>
#include <QString>

// The advisory lock every writer of one events log takes around an append
// or the cut (a lock file beside the log), so that the cut, which rewrites
// the log, never drops a line another copy of the program appended
// meanwhile. A lock left by a program that died is taken over.
class EventsLogLock
{
public:
    explicit EventsLogLock(const QString& logPath);

    // Waits a moment for the lock. False (with the reason in *error) when
    // another program keeps it; a folder where no lock file can be made is
    // no reason to stop writing, and counts as taken.
    bool take(QString* error);

private:
    QLockFile m_lock;
    QString m_logPath;
};
