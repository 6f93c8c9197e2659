#pragma once

#include <QByteArrayView>
#include <QString>

class QFileDevice;

// Writes a whole file so that a failure at any point leaves the previous
// file as it was: the bytes go to a temporary file beside the target, are
// flushed and synced to the disk, and only then take the target's name. A
// link is followed to the file it names; a folder, a device or a link loop is
// never replaced. Every failure is told by its cause ("No space left on
// device", "File name too long").
class SafeSave
{
public:
    enum class Failure
    {
        None,
        InvalidName, // empty, ending in a folder, or longer than a name may be
        NotAFile,    // a folder, a device or a loop of links stands at the path
        Open,        // the temporary file cannot be made
        Write,       // writing or syncing the data failed
        Commit,      // the finished file could not take the target's name
    };

    explicit SafeSave(QString path);
    virtual ~SafeSave();
    SafeSave(const SafeSave&) = delete;
    SafeSave& operator=(const SafeSave&) = delete;

    // The whole save; false with failure() and errorString() set.
    bool save(QByteArrayView bytes);

    Failure failure() const { return m_failure; }
    // The cause in the system's words (no path).
    const QString& errorString() const { return m_error; }

    // One call for the usual case: *error gets the cause.
    static bool save(const QString& path, QByteArrayView bytes, QString* error);

protected:
    // One write to the temporary file, as QIODevice::write counts it. Tests
    // stand in for a full disk here.
    virtual qint64 writeBlock(QFileDevice& file, const char* data, qint64 size);

private:
    bool fail(Failure failure, const QString& cause);
    // The file a save to m_path replaces (links followed); empty on failure.
    QString resolveTarget();

    QString m_path;
    Failure m_failure = Failure::None;
    QString m_error;
};
