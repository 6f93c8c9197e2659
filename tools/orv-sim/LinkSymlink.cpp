/*
 * Creates, repoints and deletes one symlink; with an empty path, pointAt() succeeds without
 * touching the disk.
 */
#include "LinkSymlink.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

bool LinkSymlink::pointAt(const QString& target, QString* error)
{
    if (m_path.isEmpty())
        return true;
    const QByteArray final = m_path.toLocal8Bit();
    // The pid keeps two running processes from sharing a temporary name.
    const QByteArray temp = final + ".tmp" + QByteArray::number(qint64(::getpid()));
    ::unlink(temp.constData());
    if (::symlink(target.toLocal8Bit().constData(), temp.constData()) != 0 ||
        ::rename(temp.constData(), final.constData()) != 0) {
        *error = QStringLiteral("cannot make the link %1: %2")
                     .arg(m_path, QString::fromLocal8Bit(std::strerror(errno)));
        ::unlink(temp.constData());
        return false;
    }
    m_made = true;
    return true;
}

void LinkSymlink::remove()
{
    // Only a link that pointAt() made is deleted, so something else found at that path stays.
    if (m_made && !m_path.isEmpty())
        ::unlink(m_path.toLocal8Bit().constData());
    m_made = false;
}
