// corvald-cli journal: the journal of writes read back, filtered, as lines
// and as JSON.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "core/events/WriteJournal.h"
#include "support/SimProcess.h"

// Fills a journal through WriteJournal and reads the same path back with the command, so writer
// and reader are checked against each other. The entries go in oldest first and must come out
// newest first. The filters follow, together with JSON, and then the exit codes for a missing
// file, a bad date and a stray argument.
TEST(CliJournal, PrintsTheWritesNewestFirstFiltered)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("journal.txt"));
    WriteJournal journal(path);
    for (int day = 1; day <= 3; ++day) {
        JournalEntry e;
        // The fixed offset of 3600 seconds lets the test expect +01:00 whatever time zone the
        // machine is in.
        e.when = QDateTime(QDate(2027, 1, day), QTime(8, 0), Qt::OffsetFromUTC, 3600);
        e.receiver = QStringLiteral("ORV 7.27");
        e.identifier = day == 2 ? QStringLiteral("Garaż") : QStringLiteral("Brama %1").arg(day);
        e.kind = JournalEntry::Kind::Whole;
        e.written = QStringLiteral("704 slots, channels 1-4");
        e.outcome = day == 3 ? JournalEntry::Outcome::CutShort : JournalEntry::Outcome::Completed;
        ASSERT_TRUE(journal.append(e));
    }
    const CliRun all = runCli({"journal", "--file", path});
    ASSERT_EQ(all.exitCode, 0) << all.err.constData();
    const QStringList lines = QString::fromUtf8(all.out).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(
        lines[0].startsWith(QStringLiteral("2027-01-03T08:00:00+01:00\tORV 7.27\tBrama 3\t\twhole\t")));
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("\tcut short")));

    // It takes both filters to leave one entry: "brama" matches Brama 1 and Brama 3 regardless of
    // case, and the start date drops the entry of 1 January.
    const CliRun json =
        runCli({"journal", "--file", path, "--identifier", "brama", "--since", "2027-01-02", "--json"});
    ASSERT_EQ(json.exitCode, 0);
    const QJsonArray entries = QJsonDocument::fromJson(json.out).array();
    ASSERT_EQ(entries.size(), 1) << json.out.constData();
    EXPECT_EQ(entries[0].toObject().value("identifier").toString(), QStringLiteral("Brama 3"));
    EXPECT_EQ(entries[0].toObject().value("outcome").toString(), QStringLiteral("cut short"));

    EXPECT_EQ(runCli({"journal", "--file", dir.filePath("none.txt")}).exitCode, 0);
    EXPECT_EQ(runCli({"journal", "--since", "yesterday"}).exitCode, 64);
    EXPECT_EQ(runCli({"journal", "extra"}).exitCode, 64);
}
