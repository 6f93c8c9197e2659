// The backups window's list: newest first, each backup read for its
// identifier and remotes, the unreadable ones left out with a note.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include "core/sheet/QelFileWriter.h"
#include "core/sheet/SettingsSheet.h"
#include "core/sheet/SheetBackup.h"
#include "core/sheet/SheetBackupList.h"

namespace {

// Fixed, so the expected names and order can be worked out by hand. The raw names in the second
// test, 08-16-00 and 08-17-00, lie one and two minutes later.
const QDateTime When(QDate(2026, 11, 3), QTime(8, 15, 0));

// Fills the first slots with serials from 100 up, nonzero because a slot with serial 0 counts as
// empty. The count is not checked against the array and must stay within it; 704 is the largest
// used here.
std::unique_ptr<SettingsSheet> sheetWith(const QString& identifier, int remotes)
{
    auto sheet = std::make_unique<SettingsSheet>();
    sheet->Identifier.assign(identifier);
    for (int s = 0; s < remotes; ++s)
        sheet->Remotes[std::size_t(s)].SerialWord = std::uint32_t(100 + s);
    return sheet;
}

// A failed ASSERT_TRUE leaves only this helper; the test itself carries on. The file closes when
// it goes out of scope, so the bytes are written before a list reads the folder.
void writeRaw(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(SheetBackupList, ListsNewestFirstWithWhatEachHolds)
{
    QTemporaryDir folder;
    SheetBackup backup(folder.path());
    ASSERT_TRUE(backup.write(*sheetWith(QStringLiteral("Osiedle Zielone / brama"), 3), When, "2.7"));
    ASSERT_TRUE(backup.write(*sheetWith(QStringLiteral("Garaż"), 0), When.addSecs(60), "2.4-MULTI"));
    // This and the next backup share time, identifier and lack of a version, so the second gets
    // counter 2. The one above differs by its version, so its name does not clash and it keeps
    // counter 1.
    ASSERT_TRUE(backup.write(*sheetWith(QStringLiteral("Garaż"), 704), When.addSecs(60)));
    ASSERT_TRUE(backup.write(*sheetWith(QStringLiteral("Garaż"), 5), When.addSecs(60)));
    // An older backup without a version in its name.
    QString error;
    ASSERT_TRUE(QelFileWriter::write(folder.filePath(QStringLiteral("2020-01-01_00-00-00_stary.qel")),
                                     *sheetWith(QStringLiteral("stary"), 1), &error));
    // Not backups: left alone and not listed.
    writeRaw(folder.filePath(QStringLiteral("notatki.qel")), "x");
    // A folder whose name fits the pattern: the name alone must not make an entry.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("2021-01-01_00-00-00_folder.qel")));

    SheetBackupList list(folder.path());
    ASSERT_TRUE(list.refresh());
    const struct
    {
        QDateTime when;
        int counter;
        const char* version;
        const char* identifier;
        int remotes;
    } expected[] = {
        // In one second: the later counter first, then by name.
        {When.addSecs(60), 2, "", "Garaż", 5},
        {When.addSecs(60), 1, "", "Garaż", 704},
        {When.addSecs(60), 1, "2.4-MULTI", "Garaż", 0},
        {When, 1, "2.7", "Osiedle Zielone / brama", 3}, // the whole identifier, as the file holds it
        {QDateTime(QDate(2020, 1, 1), QTime(0, 0)), 1, "", "stary", 1},
    };
    ASSERT_EQ(list.entries().size(), 5);
    for (int i = 0; i < 5; ++i) {
        const SheetBackupList::Entry& e = list.entries().at(i);
        EXPECT_EQ(e.when, expected[i].when) << i;
        EXPECT_EQ(e.counter, expected[i].counter) << i;
        EXPECT_EQ(e.version, QString::fromUtf8(expected[i].version)) << i;
        EXPECT_EQ(e.identifier, QString::fromUtf8(expected[i].identifier)) << i;
        EXPECT_EQ(e.remotes, expected[i].remotes) << i;
        EXPECT_TRUE(QFile::exists(e.path));
    }
    // The two strays give no note either: notes are for files named like a backup.
    EXPECT_TRUE(list.problems().isEmpty());
    EXPECT_FALSE(list.truncated());
}

TEST(SheetBackupList, UnreadableBackupsAreLeftOutWithANote)
{
    QTemporaryDir folder;
    SheetBackup backup(folder.path());
    ASSERT_TRUE(backup.write(*sheetWith(QStringLiteral("dobry"), 2), When));
    writeRaw(folder.filePath(QStringLiteral("2026-11-03_08-16-00_obcy.qel")), "not a settings file");
    // One byte over the limit, the smallest size that is too large. Its time is later than the
    // other bad file's, so its note comes first below.
    writeRaw(folder.filePath(QStringLiteral("2026-11-03_08-17-00_duzy.qel")),
             QByteArray(SheetBackupList::MaxFileBytes + 1, '\0'));

    SheetBackupList list(folder.path());
    // Still true: a bad file costs its own entry, not the whole refresh.
    ASSERT_TRUE(list.refresh());
    ASSERT_EQ(list.entries().size(), 1);
    EXPECT_EQ(list.entries().first().identifier, QStringLiteral("dobry"));
    ASSERT_EQ(list.problems().size(), 2);
    EXPECT_TRUE(list.problems().at(0).startsWith(QStringLiteral("2026-11-03_08-17-00_duzy.qel: ")));
    EXPECT_TRUE(list.problems().at(1).startsWith(QStringLiteral("2026-11-03_08-16-00_obcy.qel: ")));
    // One line each: the reader's file-name line is not repeated.
    for (const QString& problem : list.problems())
        EXPECT_FALSE(problem.contains(u'\n')) << problem.toStdString();
}

TEST(SheetBackupList, AMissingFolderListsNothingAndTheListIsCapped)
{
    QTemporaryDir root;
    // A path that is not created: having no backup folder yet is not an error.
    SheetBackupList missing(root.filePath(QStringLiteral("jeszcze-nie")));
    EXPECT_TRUE(missing.refresh());
    EXPECT_TRUE(missing.entries().isEmpty());

    // Names alone are enough to be counted; only the newest are read.
    const QByteArray empty = QelFileWriter::toBytes(*sheetWith(QString(), 0));
    // Names one second apart, with offsets 0 to MaxListed + 4, five more than fit.
    for (int i = 0; i < SheetBackupList::MaxListed + 5; ++i)
        writeRaw(root.filePath(SheetBackup::fileName(When.addSecs(i), QStringLiteral("k"))), empty);
    SheetBackupList full(root.path());
    ASSERT_TRUE(full.refresh());
    EXPECT_TRUE(full.truncated());
    ASSERT_EQ(full.entries().size(), SheetBackupList::MaxListed);
    EXPECT_EQ(full.entries().first().when, When.addSecs(SheetBackupList::MaxListed + 4));
    // MaxListed entries counted down from offset MaxListed + 4 end at 5, so offsets 0 to 4, the
    // oldest, are dropped.
    EXPECT_EQ(full.entries().last().when, When.addSecs(5));
}
