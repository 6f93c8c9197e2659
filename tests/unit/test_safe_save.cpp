// The one safe-save: a failure at any byte keeps the previous file, and every
// refusal names its cause.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include "core/shell/SafeSave.h"

namespace {

// An unreadable or missing file gives a marker text rather than empty bytes, so it can't be
// mistaken for an empty file in a comparison.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// Opening for writing truncates, so earlier contents never linger. The file is closed when the
// function returns, before the test goes on to save over it.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A disk that fills up after the given number of bytes: the write that
// reaches the limit is cut short, the next one fails as a full disk does.
class FullDiskSave : public SafeSave
{
public:
    FullDiskSave(const QString& path, qint64 room) : SafeSave(path), m_room(room) {}

protected:
    qint64 writeBlock(QFileDevice& file, const char* data, qint64 size) override
    {
        // The cause travels in errno, not in the return value: the test expects errorString() to
        // be the system's text for ENOSPC.
        if (m_room == 0) {
            errno = ENOSPC;
            return -1;
        }
        // Capping the size makes the last successful write a short one. The saver has to notice
        // the shortfall and offer the rest, and that next call meets the full disk.
        const qint64 n = SafeSave::writeBlock(file, data, std::min(size, m_room));
        m_room -= n;
        return n;
    }

private:
    // Bytes the disk still accepts; 0 means full.
    qint64 m_room;
};

// Every test gets a new fixture and with it an empty temporary folder, removed again when the
// fixture is destroyed.
class SafeSaveTest : public ::testing::Test
{
protected:
    QString path(const QString& name = QStringLiteral("sheet.qel")) const { return m_dir.filePath(name); }
    // Hidden and system entries are listed too, so a temporary file left beside the target shows
    // up even under a dotted name.
    QStringList files() const
    {
        return QDir(m_dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(SafeSaveTest, FullDiskAtAnyByteKeepsThePreviousFile)
{
    const QByteArray before = "the previous file";
    QByteArray bytes;
    for (int i = 0; i < 20000; ++i)
        bytes += char('a' + i % 26);
    // The limits cover failing on the very first write, after one byte, partway through, and at
    // 19999 of 20000 bytes, where just the last byte is missing.
    for (const qint64 room : {qint64(0), qint64(1), qint64(4096), qint64(bytes.size() - 1)}) {
        // Rewritten for each limit, so a round can't pass or fail because of what an earlier one
        // left.
        ASSERT_TRUE(writeFile(path(), before));
        FullDiskSave saver(path(), room);
        EXPECT_FALSE(saver.save(bytes)) << room;
        EXPECT_EQ(saver.failure(), SafeSave::Failure::Write) << room;
        EXPECT_EQ(saver.errorString(), QString::fromLocal8Bit(std::strerror(ENOSPC))) << room;
        EXPECT_EQ(contents(path()), before) << room;
        // The old file must be the sole entry: a failed save also has to clear away whatever it
        // had written.
        EXPECT_EQ(files(), QStringList{QStringLiteral("sheet.qel")}) << room;
    }
    // Room for every byte: the file is replaced whole.
    FullDiskSave saver(path(), bytes.size());
    EXPECT_TRUE(saver.save(bytes));
    EXPECT_EQ(saver.failure(), SafeSave::Failure::None);
    EXPECT_EQ(contents(path()), bytes);
    EXPECT_EQ(files(), QStringList{QStringLiteral("sheet.qel")});
}

TEST_F(SafeSaveTest, RefusalsNameTheirCause)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("folder")));
#ifdef Q_OS_UNIX
    // A pipe stands for every device: a save never puts a file in its place.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path(QStringLiteral("fifo"))).constData(), 0600), 0);
#endif
    // An empty cause marks a case whose wording is left open; there the test asks just for some
    // text. The name of 256 one-byte characters is one longer than the 255 accepted at the end of
    // the test.
    const struct
    {
        QString path;
        SafeSave::Failure failure;
        QString cause;
    } cases[] = {
        {QString(), SafeSave::Failure::InvalidName, QStringLiteral("the file name is empty")},
        {path(QString(256, u'x')), SafeSave::Failure::InvalidName,
         QString::fromLocal8Bit(std::strerror(ENAMETOOLONG))},
        {path(QStringLiteral("folder/")), SafeSave::Failure::InvalidName,
         QStringLiteral("the path names a folder, not a file")},
        {path(QStringLiteral("folder")), SafeSave::Failure::NotAFile, QStringLiteral("it is a folder")},
        {path(QStringLiteral("no/such/folder/x.qel")), SafeSave::Failure::Open, QString()},
#ifdef Q_OS_UNIX
        {path(QStringLiteral("fifo")), SafeSave::Failure::NotAFile,
         QStringLiteral("it is not a regular file")},
#endif
    };
    for (const auto& c : cases) {
        // The saver is kept as an object because the failure kind and its text are read from it
        // after save() has returned false.
        SafeSave saver(c.path);
        EXPECT_FALSE(saver.save("bytes")) << qPrintable(c.path);
        EXPECT_EQ(saver.failure(), c.failure) << qPrintable(c.path);
        if (!c.cause.isEmpty()) {
            EXPECT_EQ(saver.errorString(), c.cause) << qPrintable(c.path);
        }
        EXPECT_FALSE(saver.errorString().isEmpty()) << qPrintable(c.path);
    }
#ifdef Q_OS_UNIX
    // A name of 255 bytes is a name like any other.
    EXPECT_TRUE(SafeSave::save(path(QString(255, u'y')), "bytes", nullptr));
#endif
}

#ifdef Q_OS_UNIX
TEST_F(SafeSaveTest, LinksAreFollowedAndLoopsRefused)
{
    ASSERT_TRUE(writeFile(path(), "old"));
    // The link is the second argument and points to the first. Saving through it must change the
    // file it points to; putting the new file at the link's own path would destroy the link and
    // leave the old contents behind.
    ASSERT_TRUE(QFile::link(path(), path(QStringLiteral("link.qel"))));
    QString error;
    EXPECT_TRUE(SafeSave::save(path(QStringLiteral("link.qel")), "new", &error)) << qPrintable(error);
    EXPECT_EQ(contents(path()), "new");
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("link.qel"))).isSymbolicLink());

    // Here b does not exist yet, which is allowed for a symbolic link. The next line closes the
    // loop: a leads to b and b back to a, so no real file is ever reached.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("b")), path(QStringLiteral("a"))));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("a")), path(QStringLiteral("b"))));
    SafeSave saver(path(QStringLiteral("a")));
    EXPECT_FALSE(saver.save("x"));
    EXPECT_EQ(saver.failure(), SafeSave::Failure::NotAFile);
    EXPECT_EQ(saver.errorString(), QStringLiteral("Too many levels of symbolic links"));
    // The refusal must also leave the link itself in place, not replace it with a new file.
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("a"))).isSymbolicLink());
}
#endif
