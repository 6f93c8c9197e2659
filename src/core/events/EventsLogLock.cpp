#include "core/events/EventsLogLock.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>

namespace {

// Long enough for a cut of the largest log the options allow, short enough
// not to hold the window long when another program keeps the lock.
constexpr int WaitMs = 5000;
constexpr unsigned long RetryMs = 2;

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
    // Asked again every few milliseconds: QLockFile's own wait sleeps 100 ms
    // and longer between tries, far longer than another writer holds it.
    const QDeadlineTimer deadline(WaitMs);
    for (;;) {
        if (m_lock.tryLock(0))
            return true;
        if (m_lock.error() != QLockFile::LockFailedError)
            return true;
        if (deadline.hasExpired())
            break;
        QThread::msleep(RetryMs);
    }
    if (error)
        *error = QStringLiteral("%1 is locked by another program").arg(m_lock.fileName());
    return false;
}
