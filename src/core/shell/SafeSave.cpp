#include "core/shell/SafeSave.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

#include "core/shell/ErrnoText.h"

namespace {

// The longest name one folder entry may have on the systems we run on.
constexpr qsizetype MaxNameLength = 255;
// Links followed before a chain counts as a loop (the system's own limit).
constexpr int MaxLinks = 40;

// The system's text for a failed write. A short write (a full disk, a size
// limit) leaves the device without an error of its own, only errno.
QString writeFailureText(const QFileDevice& file, int savedErrno)
{
    if (file.error() != QFileDevice::NoError && !file.errorString().isEmpty())
        return file.errorString();
    return errnoText(savedErrno != 0 ? savedErrno : EIO);
}

qsizetype nameLength(const QString& name)
{
#ifdef Q_OS_WIN
    return name.size();
#else
    return QFile::encodeName(name).size();
#endif
}

} // namespace

SafeSave::SafeSave(QString path) : m_path(std::move(path)) {}

SafeSave::~SafeSave() = default;

bool SafeSave::save(const QString& path, QByteArrayView bytes, QString* error)
{
    SafeSave saver(path);
    const bool saved = saver.save(bytes);
    if (!saved && error)
        *error = saver.errorString();
    return saved;
}

bool SafeSave::fail(Failure failure, const QString& cause)
{
    m_failure = failure;
    m_error = cause;
    return false;
}

qint64 SafeSave::writeBlock(QFileDevice& file, const char* data, qint64 size)
{
    return file.write(data, size);
}

QString SafeSave::resolveTarget()
{
    if (m_path.isEmpty()) {
        fail(Failure::InvalidName, QStringLiteral("the file name is empty"));
        return {};
    }
    QString target = m_path;
    for (int links = 0; QFileInfo(target).isSymbolicLink(); ++links) {
        if (links == MaxLinks) {
            fail(Failure::NotAFile, errnoText(ELOOP));
            return {};
        }
        target = QFileInfo(target).symLinkTarget();
    }
    const QFileInfo info(target);
    const QString name = info.fileName();
    if (name.isEmpty()) {
        fail(Failure::InvalidName, QStringLiteral("the path names a folder, not a file"));
        return {};
    }
    if (nameLength(name) > MaxNameLength) {
        fail(Failure::InvalidName, errnoText(ENAMETOOLONG));
        return {};
    }
    if (info.isDir()) {
        fail(Failure::NotAFile, QStringLiteral("it is a folder"));
        return {};
    }
    // A device or a pipe is not a file to replace: a new file would take the
    // device's name.
    if (info.exists() && !info.isFile()) {
        fail(Failure::NotAFile, QStringLiteral("it is not a regular file"));
        return {};
    }
    return target;
}

bool SafeSave::save(QByteArrayView bytes)
{
    m_failure = Failure::None;
    m_error.clear();
    const QString target = resolveTarget();
    if (target.isEmpty())
        return false;

    QSaveFile file(target);
    // Unbuffered: each write reaches the system at once, so its error is
    // the one errno holds right after it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(Failure::Open, file.errorString());
    const char* data = bytes.data();
    qint64 left = bytes.size();
    while (left > 0) {
        errno = 0;
        const qint64 written = writeBlock(file, data, left);
        if (written <= 0) {
            // A short write is no device error: commit() would install the
            // cut file, so the temporary file is dropped here.
            const QString cause = writeFailureText(file, errno);
            file.cancelWriting();
            return fail(Failure::Write, cause);
        }
        data += written;
        left -= written;
    }
    errno = 0;
    if (!file.flush()) {
        const QString cause = writeFailureText(file, errno);
        file.cancelWriting();
        return fail(Failure::Write, cause);
    }
    // commit() syncs the data to the disk before the rename.
    errno = 0;
    if (!file.commit())
        return fail(Failure::Commit, writeFailureText(file, errno));
    return true;
}
