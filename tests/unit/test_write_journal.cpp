// The journal of writes: its line format both ways, appending whole lines
// only, and reading back filtered, newest first, past damaged lines.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/events/JournalLine.h"
#include "core/events/WriteJournal.h"

namespace {

JournalEntry entry(int day, const char* identifier, JournalEntry::Kind kind = JournalEntry::Kind::Remotes)
{
    JournalEntry e;
    e.when = QDateTime(QDate(2027, 1, day), QTime(9, 30, 15), Qt::OffsetFromUTC, 3600);
    e.receiver = QStringLiteral("ORV 7.27");
    e.identifier = QString::fromUtf8(identifier);
    e.file = QStringLiteral("/home/jan/Osiedle\tA.qel");
    e.kind = kind;
    e.written = QStringLiteral("slot 5: 2311458 -> (M) 2311460\\x\nslot 9: (empty) -> 17");
    e.outcome = JournalEntry::Outcome::CutShort;
    return e;
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(JournalLine, EveryFieldSurvivesTheLine)
{
    for (auto kind : {JournalEntry::Kind::Whole, JournalEntry::Kind::Remotes, JournalEntry::Kind::Settings,
                      JournalEntry::Kind::Security, JournalEntry::Kind::Reset}) {
        const JournalEntry e = entry(4, "Brama \"Północ\"", kind);
        const QByteArray line = JournalLine::format(e);
        EXPECT_EQ(line.count('\n'), 1);
        EXPECT_EQ(line.count('\t'), 6);
        EXPECT_EQ(JournalLine::parse(line.chopped(1)), e);
    }
    EXPECT_TRUE(JournalLine::format(entry(4, "x")).startsWith("2027-01-04T09:30:15+01:00\tORV 7.27\tx\t"));
    for (const char* bad :
         {"", "2027-01-04T09:30:15\ta\tb\tc\twhole\td", "nonsense\ta\tb\tc\twhole\td\tcompleted",
          "2027-01-04T09:30:15\ta\tb\tc\tbogus\td\tcompleted",
          "2027-01-04T09:30:15\ta\\q\tb\tc\twhole\td\tcompleted"})
        EXPECT_FALSE(JournalLine::parse(bad)) << bad;
}

TEST(WriteJournal, AppendsWholeLinesAndReadsNewestFirstFiltered)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dane/journal.txt"));
    WriteJournal journal(path);
    QList<JournalEntry> read;
    ASSERT_TRUE(journal.read({}, &read)); // none yet
    EXPECT_TRUE(read.isEmpty());
    ASSERT_TRUE(journal.append(entry(2, "Brama Północ")));
    EXPECT_TRUE(bytesOf(path).startsWith(JournalLine::Header));
    // A line an earlier failure cut short stays apart from the next entry.
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("2027-01-03T10:00:00+01:00\tcut");
    }
    ASSERT_TRUE(journal.append(entry(3, "Garaż")));
    ASSERT_TRUE(journal.append(entry(4, "brama południe")));

    ASSERT_TRUE(journal.read({}, &read));
    ASSERT_EQ(read.size(), 3);
    EXPECT_EQ(read[0], entry(4, "brama południe"));
    EXPECT_EQ(read[2], entry(2, "Brama Północ"));
    EXPECT_EQ(journal.skippedLines(), 1);

    ASSERT_TRUE(journal.read({QStringLiteral("BRAMA"), {}}, &read));
    EXPECT_EQ(read.size(), 2);
    ASSERT_TRUE(journal.read({QString(), QDate(2027, 1, 3)}, &read));
    EXPECT_EQ(read.size(), 2);
    ASSERT_TRUE(journal.read({}, &read, 1));
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read[0].identifier, QString::fromUtf8("brama południe"));
}

TEST(WriteJournal, SkipsALineLongerThanAnyEntry)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("journal.txt"));
    WriteJournal journal(path);
    ASSERT_TRUE(journal.append(entry(2, "a")));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(QByteArray(3 * JournalLine::MaxLineBytes, 'x') + '\n');
    }
    ASSERT_TRUE(journal.append(entry(3, "b")));
    QList<JournalEntry> read;
    ASSERT_TRUE(journal.read({}, &read));
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(journal.skippedLines(), 1);
}

TEST(WriteJournal, AFolderThatCannotBeMadeIsAnError)
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("plik")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    WriteJournal journal(dir.filePath(QStringLiteral("plik/journal.txt")));
    EXPECT_FALSE(journal.append(entry(2, "a")));
    EXPECT_FALSE(journal.errorString().isEmpty());
}

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>

// A disk that fills in the middle of a line (here: a file size limit) leaves
// the journal as it was, and the next entry reads back whole.
TEST(WriteJournal, AFailedAppendLeavesNoPartOfALine)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("journal.txt"));
    WriteJournal journal(path);
    ASSERT_TRUE(journal.append(entry(2, "a")));
    const QByteArray before = bytesOf(path);

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = saved;
    tight.rlim_cur = rlim_t(before.size() + 20);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    const bool appended = journal.append(entry(3, "b"));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(appended);
    EXPECT_FALSE(journal.errorString().isEmpty());
    EXPECT_EQ(bytesOf(path), before);
    ASSERT_TRUE(journal.append(entry(4, "c")));
    QList<JournalEntry> read;
    ASSERT_TRUE(journal.read({}, &read));
    EXPECT_EQ(read.size(), 2);
    EXPECT_EQ(journal.skippedLines(), 0);
}
#endif
