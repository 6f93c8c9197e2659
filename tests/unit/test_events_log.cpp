// The events log: its bytes, reading back its last lines, and the cut.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "core/events/EventLine.h"
#include "core/events/EventsLog.h"
#include "support/EventLines.h"

namespace {

// The time every log from openLog() stamps on its events. Month, day and minute have one digit, so
// the exact-byte checks also cover zero padding.
const QDateTime When(QDate(2024, 5, 7), QTime(13, 4, 59));

// Three lines in CP1250, each ended by CR CR LF, the last holding only the eight tabs between nine
// columns. The literal is split after \xB9 because the "d" that follows is a hex digit and would
// be taken into the escape.
const QByteArray Header = "Identyfikator odbiornika ORV: \r\r\n"
                          "Data\tCzas\tNr porz\xB9"
                          "dkowy\tOpis pilota\tKana\xB3 1\tKana\xB3 2\tKana\xB3 3\tKana\xB3 4\t"
                          "Numer seryjny pilota\r\r\n"
                          "\t\t\t\t\t\t\t\t\r\r\n";

// A file that cannot be opened gives the same empty result as an empty one, so a test that cares
// which it is must check that the file exists. No text mode is used, so line ends come back byte
// for byte.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces whatever the file held, which lets a test swap the contents under a log that is already
// open on that path.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QList<int> slots(const EventsLog& log)
{
    QList<int> list;
    for (int i = 0; i < log.Count(); ++i)
        list.append(log.Item(i).Slot);
    return list;
}

class EventsLogFile : public ::testing::Test
{
protected:
    QString path() const { return m_dir.filePath(QStringLiteral("log.txt")); }

    // The clock is set before anything is logged, so each line has a known time. Open is also what
    // gives the log its header, which the cut later writes back.
    EventsLog openLog()
    {
        EventsLog log;
        log.setNow([] { return When; });
        EXPECT_TRUE(log.Open(path(), EventLine::header()));
        return log;
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(EventsLogFile, NewLogHasHeaderAndEventLinesInTheirExactBytes)
{
    EventsLog log = openLog();
    // The header is on disk as soon as Open returns, before any event is added.
    EXPECT_EQ(contents(path()), Header);
    // The virtual remote: no position, button 2 on channels 1 and 2.
    EXPECT_TRUE(log.AddNow(true, -2, QStringLiteral("Pilot wirtualny"), 2, 0x3, 0));
    // A real remote: button 3 on channels 1 and 4, a Multi serial word.
    EXPECT_TRUE(log.AddNow(true, 17, QStringLiteral("Brama wjazdowa – Łódź"), 3, 0x9, 0x40000123));
    // The whole 32-bit word, signed.
    EXPECT_TRUE(log.AddNow(true, 704, QString(), 4, 0x4, 0xFFFFFFFE));
    // Each set bit of the mask puts "P" and the button number in that channel's column: 0x9 fills
    // channels 1 and 4. The serial word is printed signed, so 0xFFFFFFFE becomes -2.
    EXPECT_EQ(contents(path()), Header + "2024-05-07\t13:04:59\t-2\tPilot wirtualny\tP2\tP2\t\t\t0\r\r\n"
                                         "2024-05-07\t13:04:59\t17\tBrama wjazdowa \x96 \xA3\xF3"
                                         "d\x9F\tP3\t\t\tP3\t1073742115\r\r\n"
                                         "2024-05-07\t13:04:59\t704\t\t\t\tP4\t\t-2\r\r\n");
    EXPECT_EQ(log.Count(), 3);

    // An existing log is appended to, never given a second header.
    EventsLog again = openLog();
    EXPECT_EQ(contents(path()).count("Identyfikator"), 1);
}

TEST_F(EventsLogFile, LinesReadBackAsTheyWereWritten)
{
    EventsLog log = openLog();
    log.AddNow(true, 17, QStringLiteral("Brama – Łódź"), 3, 0x9, 0x40000123);
    log.AddNow(true, -2, QStringLiteral("Pilot wirtualny"), 2, 0x3, 0);
    // The lowest signed 32-bit value: it is written as -2147483648 and must come back as the same
    // word, next to an empty description.
    log.AddNow(true, 5, QString(), 1, 0x4, 0x80000000);
    EventsLog reader;
    EXPECT_EQ(reader.LoadLast(path(), 10), 3);
    ASSERT_EQ(reader.Count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(reader.Item(i), log.Item(i)) << i;
    EXPECT_EQ(reader.Item(0).descriptionText(), QStringLiteral("Brama – Łódź"));
}

TEST_F(EventsLogFile, TextThatWouldSplitItsLineIsWrittenWithSpaces)
{
    EventsLog log = openLog();
    log.AddNow(true, 3, QStringLiteral("Brama\tgłówna\r\nlewa"), 1, 0x1, 77);
    EventsLog reader;
    ASSERT_EQ(reader.LoadLast(path(), 10), 1);
    // Each tab, CR and LF becomes one space, so CR LF leaves two. The serial number checked next
    // shows that the later columns did not shift.
    EXPECT_EQ(reader.Item(0).descriptionText(), QStringLiteral("Brama główna  lewa"));
    EXPECT_EQ(reader.Item(0).Serial, 77u);
}

TEST(EventLine, ParseTakesOnlyFieldsEndedByTabOrCr)
{
    EventRecord r;
    // LF alone after the serial number: the serial is not taken.
    ASSERT_TRUE(EventLine::parse("2024-05-07\t13:04:59\t12\tOpis\t\tP4\t\t\t123456", &r));
    EXPECT_EQ(r.Serial, 0u);
    EXPECT_EQ(r.Slot, 12);
    EXPECT_EQ(r.Button, 4);
    // The mask comes from which channel columns are filled, here the second alone, and the button
    // from the digit in it.
    EXPECT_EQ(r.ChannelMask, 0x2);
    // Numbers as atol reads them; only the second character of a channel field counts.
    ASSERT_TRUE(EventLine::parse(" 2024-5-7\t1:2:3x\t-2zz\t\tX2\t\t\tQ3\t4294967295\r", &r));
    EXPECT_EQ(r.dateText(), QStringLiteral("2024-05-07"));
    EXPECT_EQ(r.timeText(), QStringLiteral("01:02:03"));
    EXPECT_EQ(r.Slot, -2);
    // Channel 1 says 2 and channel 4 says 3: the last filled column decides the button, while both
    // set their mask bits, 0x1 and 0x8.
    EXPECT_EQ(r.Button, 3);
    EXPECT_EQ(r.ChannelMask, 0x9);
    // 4294967295 stops at the largest signed 32-bit value instead of wrapping to 0xFFFFFFFF. The
    // log itself writes such words as negative numbers, which read back whole.
    EXPECT_EQ(r.Serial, 0x7FFFFFFFu);
    // A description is kept to 255 bytes.
    ASSERT_TRUE(EventLine::parse("2024-05-07\t13:04:59\t1\t" + QByteArray(400, 'x') + "\t\t\t\t\t5\r", &r));
    // Only the stored text is cut; parsing goes on after the full 400 characters, so the serial
    // number is still found.
    EXPECT_EQ(r.Description.size(), 255);
    EXPECT_EQ(r.Serial, 5u);

    // Rejected: a date or time that is not three numbers, or that no tab or CR ends
    // (a NUL ends the line).
    const QByteArray bad[] = {"2024-05\t13:04:59\t1\tx\t\t\t\t\t1\r",
                              "2024-05-07\t13.04.59\t1\tx\t\t\t\t\t1\r",
                              "\t\t\t\t\t\t\t\t\r\r",
                              "2024-05-07",
                              "2024-05-07\t13:04:59",
                              "",
                              QByteArray("2024-05-07\t13:0\0004:59\t1\r", 23)};
    // The last entry needs its explicit length of 23, or the byte array would end at the embedded
    // NUL. \000 takes exactly three octal digits, so the 4 after it is ordinary text.
    for (const QByteArray& line : bad)
        EXPECT_FALSE(EventLine::parse(line, &r)) << line.constData();
}

TEST_F(EventsLogFile, ReadBack)
{
    // Reading runs from the end of the file backwards, but the events are listed oldest first. So
    // a bad date hides what stands before it: with slots 1, 2, bad, 3, 4 only 3 and 4 are found. A
    // line counts only when an LF precedes it, and an LF at offset 0 does not serve.
    const struct
    {
        const char* name;
        QByteArray file;
        int n;
        QList<int> slots;
    } cases[] = {
        {"fewer events than asked", Header + events(1, 2), 5, {1, 2}},
        {"the last n", Header + events(1, 5), 3, {3, 4, 5}},
        {"a header-less file's first line is never an event", events(1, 3), 10, {2, 3}},
        {"a bad date stops the read",
         Header + events(1, 2) + "2024/05/07\t13:04:59\t9\t\t\t\t\t\t9\r\r\n" + events(3, 4),
         10,
         {3, 4}},
        {"an empty line is skipped", Header + eventLine(1) + "\n" + eventLine(2), 10, {1, 2}},
        {"without the final line end",
         Header + events(1, 2) + "2024-05-07\t13:04:59\t3\t\t\t\t\t\t3",
         10,
         {1, 2, 3}},
        {"an LF at the very start begins no line", "\n" + eventLine(1) + eventLine(2), 10, {2}},
        {"nothing asked", Header + events(1, 2), 0, {}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(writeFile(path(), c.file));
        EventsLog log;
        EXPECT_EQ(log.LoadLast(path(), c.n), c.slots.size()) << c.name;
        EXPECT_EQ(slots(log), c.slots) << c.name;
        // Loading also makes this the log's path, where later events will be appended.
        EXPECT_EQ(log.path(), path()) << c.name;
        EXPECT_EQ(contents(path()), c.file) << c.name;
    }
    // The LF-only line loads with serial 0.
    ASSERT_TRUE(writeFile(path(), Header + "2024-05-07\t13:04:59\t3\tx\tP1\t\t\t\t4321\n" + eventLine(4)));
    EventsLog log;
    ASSERT_EQ(log.LoadLast(path(), 10), 2);
    // The serial field ended in LF without a CR, so 4321 is dropped while the rest of the event
    // stays.
    EXPECT_EQ(log.Item(0).Serial, 0u);
    EXPECT_EQ(log.Item(1).Serial, 1004u);
}

TEST_F(EventsLogFile, MissingFileIsCreatedEmpty)
{
    EventsLog log;
    // Zero here is no failure: LoadLast creates the missing file, where ReadLast returns -1 and
    // creates nothing.
    EXPECT_EQ(log.LoadLast(path(), 10), 0);
    EXPECT_TRUE(QFile::exists(path()));
    EXPECT_EQ(contents(path()), QByteArray());
    // A file that cannot be opened keeps the path remembered before.
    EXPECT_EQ(log.LoadLast(m_dir.filePath(QStringLiteral("no/such/folder/log.txt")), 10), 0);
    EXPECT_EQ(log.path(), path());
    // The return value is 0 for an empty log and for a failed open alike; the error text tells
    // them apart.
    EXPECT_FALSE(log.errorString().isEmpty());
}

TEST_F(EventsLogFile, ReadingAcrossBlocksFindsEveryLine)
{
    // Long enough for many blocks, with lines of varying length across their edges.
    QByteArray file = Header;
    // Descriptions run from 0 to 96 bytes, so block edges fall at shifting places within the
    // lines, in a file of about 2.6 MB.
    for (int i = 1; i <= 30000; ++i)
        file += QByteArray("2024-05-07\t13:04:59\t") + QByteArray::number(i) + '\t' +
                QByteArray(i % 97, 'd') + "\tP2\t\t\t\t" + QByteArray::number(i) + "\r\r\n";
    ASSERT_TRUE(writeFile(path(), file));
    EventsLog log;
    ASSERT_EQ(log.LoadLast(path(), 20000), 20000);
    for (int i = 0; i < log.Count(); ++i) {
        // The last 20000 of 30000 events begin at 10001. Slot, description length and serial all
        // derive from that number, so a line joined wrongly at a block edge shows up.
        ASSERT_EQ(log.Item(i).Slot, 10001 + i);
        ASSERT_EQ(log.Item(i).Description.size(), (10001 + i) % 97);
        ASSERT_EQ(log.Item(i).Serial, std::uint32_t(10001 + i));
    }
    log.Clear();
    EXPECT_EQ(log.LoadLast(path(), 100000), 30000);
}

TEST_F(EventsLogFile, OverlongLineStopsTheRead)
{
    // The description alone is MaxLength bytes, so the whole line is over the limit. It ends the
    // read as a bad date does, and event 1 before it is not reached.
    ASSERT_TRUE(writeFile(path(), Header + eventLine(1) + "2024-05-07\t13:04:59\t2\t" +
                                      QByteArray(EventLine::MaxLength, 'x') + "\t\t\t\t\t2\r\r\n" +
                                      eventLine(3)));
    EventsLog log;
    EXPECT_EQ(log.LoadLast(path(), 10), 1);
    EXPECT_EQ(slots(log), QList<int>{3});
}

TEST_F(EventsLogFile, CutKeepsHeaderAndTheLastEvents)
{
    EventsLog log = openLog();
    ASSERT_TRUE(writeFile(path(), Header + events(1, 5)));
    EXPECT_TRUE(log.LoadLastAndTrim(path(), 3));
    EXPECT_EQ(slots(log), (QList<int>{3, 4, 5}));
    EXPECT_EQ(contents(path()), Header + events(3, 5));

    // Fewer events than asked: nothing is rewritten.
    log.Clear();
    EXPECT_FALSE(log.LoadLastAndTrim(path(), 4));
    EXPECT_EQ(contents(path()), Header + events(3, 5));
    // Exactly as many: rewritten, the same bytes.
    log.Clear();
    EXPECT_TRUE(log.LoadLastAndTrim(path(), 3));
    EXPECT_EQ(contents(path()), Header + events(3, 5));
    // A header that was never given (Open failed) is not written.
    EventsLog unopened;
    EXPECT_TRUE(unopened.LoadLastAndTrim(path(), 2));
    EXPECT_EQ(contents(path()), events(4, 5));
}

#ifdef Q_OS_LINUX
// A write that fails during the cut (here: the file-size limit; permissions
// do not stop root) leaves the log as it was.
TEST_F(EventsLogFile, FailedCutKeepsTheLog)
{
    EventsLog log = openLog();
    const QByteArray before = Header + events(1, 50);
    ASSERT_TRUE(writeFile(path(), before));

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = saved;
    tight.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    const bool cut = log.LoadLastAndTrim(path(), 10);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(cut);
    EXPECT_FALSE(log.errorString().isEmpty());
    EXPECT_EQ(log.Count(), 10);
    EXPECT_EQ(contents(path()), before);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("log.txt")});
}
#endif

#ifdef Q_OS_LINUX
// A line that does not fit (a full disk; here the file-size limit) leaves
// nothing of itself, and the cause is named.
TEST_F(EventsLogFile, LineThatDoesNotFitLeavesNothingOfItself)
{
    EventsLog log = openLog();
    ASSERT_TRUE(log.AddNow(true, 1, QStringLiteral("Brama"), 1, 1, 1001));
    const QByteArray before = contents(path());

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = saved;
    tight.rlim_cur = rlim_t(before.size() + 10);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    const bool written = log.AddNow(true, 2, QStringLiteral("Furtka ogrodowa"), 2, 2, 1002);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(log.errorString(), QStringLiteral("cannot write %1: File too large").arg(path()));
    EXPECT_EQ(log.Count(), 2);
    EXPECT_EQ(contents(path()), before);
    // The next event is a line of its own.
    EXPECT_TRUE(log.AddNow(true, 3, QString(), 1, 1, 1003));
    EventsLog reader;
    EXPECT_EQ(reader.ReadLast(path(), 10), 2);
    EXPECT_EQ(slots(reader), (QList<int>{1, 3}));
}

// Two programs log into one file while one of them cuts it again and again:
// the cut never drops a line the other appended meanwhile.
TEST_F(EventsLogFile, CutNeverDropsAnotherWritersLines)
{
    constexpr int Appended = 1500;
    ASSERT_TRUE(writeFile(path(), Header));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        EventsLog writer;
        writer.setNow([] { return When; });
        bool ok = writer.Open(path(), Header);
        for (int i = 1; ok && i <= Appended; ++i)
            ok = writer.AddNow(true, i, QString(), 1, 1, std::uint32_t(i));
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    int cuts = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        EventsLog cutter;
        cutter.Open(path(), Header);
        cuts += cutter.LoadLastAndTrim(path(), 20) ? 1 : 0;
        // A window cuts once at its start: the other writer gets its turns.
        ::usleep(5000);
    }
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_GT(cuts, 0);
    // Every line after the first one kept is there, in order, up to the last.
    EventsLog reader;
    ASSERT_GT(reader.ReadLast(path(), Appended), 0);
    EXPECT_EQ(reader.Item(reader.Count() - 1).Slot, Appended);
    for (int i = 1; i < reader.Count(); ++i)
        ASSERT_EQ(reader.Item(i).Slot, reader.Item(i - 1).Slot + 1) << i;
    EXPECT_TRUE(contents(path()).startsWith(Header));
}
#endif

// A line cut short by a crash is set aside: the next event is a line of its
// own, never glued onto the cut one.
TEST_F(EventsLogFile, CutLastLineIsSetAside)
{
    const QByteArray cut = "2024-05-07\t13:04:59\t5\tBra";
    ASSERT_TRUE(writeFile(path(), Header + events(1, 2) + cut));
    EventsLog log = openLog();
    EXPECT_EQ(contents(path()), Header + events(1, 2));
    EXPECT_TRUE(log.AddNow(true, 3, QStringLiteral("Pilot 3"), 1, 1, 1003));
    EventsLog reader;
    EXPECT_EQ(reader.ReadLast(path(), 10), 3);
    EXPECT_EQ(slots(reader), (QList<int>{1, 2, 3}));
    EXPECT_EQ(contents(path() + QStringLiteral(".cut")), cut + '\n');
}

TEST_F(EventsLogFile, AppendsGoToThePathReadLast)
{
    EventsLog log = openLog();
    const QString other = m_dir.filePath(QStringLiteral("other.txt"));
    ASSERT_TRUE(writeFile(other, Header));
    // LoadLast moves the log from the path given to Open to this one; the first file must keep
    // just its header.
    log.LoadLast(other, 10);
    EXPECT_TRUE(log.AddNow(true, 1, QStringLiteral("x"), 1, 1, 1));
    EXPECT_TRUE(contents(other).endsWith("\t1\r\r\n"));
    EXPECT_EQ(contents(path()), Header);

    // A log that cannot be written lists the event and says why.
    EventsLog broken;
    EXPECT_FALSE(broken.Open(m_dir.filePath(QStringLiteral("no/such/log.txt")), Header));
    EXPECT_FALSE(broken.AddNow(true, 1, QString(), 1, 1, 1));
    EXPECT_EQ(broken.Count(), 1);
    EXPECT_FALSE(broken.errorString().isEmpty());
}

TEST_F(EventsLogFile, ReaderOfTheLogOnlyReadsAndSaysWhereItStopped)
{
    EventsLog log;
    // -1 marks a file that could not be opened, distinct from 0 events found.
    EXPECT_EQ(log.ReadLast(path(), 5), -1);
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_FALSE(log.errorString().isEmpty());

    const QByteArray older = Header + events(1, 2);
    ASSERT_TRUE(writeFile(path(), older + "2024-05-07\tbad\t9\r\r\n" + events(3, 4)));
    EXPECT_EQ(log.ReadLast(path(), 10), 2);
    // The offset is that of the rejected line's first byte, which here equals the length of
    // everything before it.
    EXPECT_EQ(log.rejectedAt(), older.size());
    // Unlike LoadLast, ReadLast does not take over the path.
    EXPECT_TRUE(log.path().isEmpty());
    // A short log ends at its header's last line; n events end nowhere.
    log.Clear();
    EXPECT_EQ(log.ReadLast(path(), 1), 1);
    // The one event asked for was found before the bad line was reached, so nothing was rejected.
    EXPECT_EQ(log.rejectedAt(), -1);
    ASSERT_TRUE(writeFile(path(), older));
    log.Clear();
    EXPECT_EQ(log.ReadLast(path(), 10), 2);
    // With fewer events than asked, the read runs back into the header, whose last line has tabs
    // but no date. It is rejected at its own start, offset 124, after header lines of 33 and 91
    // bytes.
    EXPECT_EQ(log.rejectedAt(), Header.lastIndexOf("\t\t\t\t\t\t\t\t"));
}
