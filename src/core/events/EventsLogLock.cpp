#include "core/events/EventsLogLock.h"

#include <QFileInfo>

namespace {

// Long enough for a cut of the largest log the options allow, short enough
// not to hold the window long when another program keeps the lock.
constexpr int WaitMs = 5000;

} // namespace

EventsLogLock::EventsLogLock(const QString& logPath)
    : m_lock(logPath + QStringLiteral(".lock")), m_logPath(logPath)
{
    // Only a lock whose program has died is stale: a slow cut keeps its lock.
    m_lock.setStaleLockTime(0);
}

bool EventsLogLock::take(QString* error)
{
    // A device or a pipe as the log is never cut, and its folder (/dev) is
    // no place for a lock file.
    const QFileInfo log(m_logPath);
    if (log.exists() && !log.isFile())
        return true;
    if (m_lock.tryLock(WaitMs))
        return true;
    if (m_lock.error() == QLockFile::LockFailedError) {
        if (error)
            *error = QStringLiteral("%1 is locked by another program").arg(m_lock.fileName());
        return false;
    }
    return true;
}
