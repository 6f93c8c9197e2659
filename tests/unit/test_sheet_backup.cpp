// Backups of whole reads: their names, the folder they live in, and that
// only the newest are kept, without touching anything else.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#ifdef Q_OS_LINUX
#include <unistd.h>
#endif

#include <memory>

#include "core/sheet/QelFileWriter.h"
#include "core/sheet/SettingsSheet.h"
#include "core/sheet/SheetBackup.h"

namespace {

// Follows a backup from the sheet's identifier to a file name, then into a folder that is made
// when needed and pruned to a set number of backups. The name carries the time, a counter for
// reads in the same second, an optional version and the cleaned identifier, and parseFileName
// takes it apart again. A write sets path() on success, or errorString() with an empty path() on
// failure. The tests pass this fixed time instead of the clock, so the expected names can be
// written out in full.
const QDateTime When(QDate(2024, 5, 7), QTime(13, 4, 59));

std::unique_ptr<SettingsSheet> sheetNamed(const QString& identifier, std::uint32_t serial = 1)
{
    auto sheet = std::make_unique<SettingsSheet>();
    sheet->Identifier.assign(identifier);
    // The serial makes two sheets with the same identifier differ in their bytes, so that a test
    // can tell which one a file holds.
    sheet->Remotes[0].SerialWord = serial;
    return sheet;
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList names(const QString& folder)
{
    // Hidden entries and folders are listed too, so a leftover of any kind shows up. The sort
    // below is the same one the expected lists use; both sides must be sorted alike to compare
    // equal.
    QStringList list =
        QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::NoSort);
    list.sort();
    return list;
}

TEST(SheetBackup, IdentifiersAreMadeSafeForFileNames)
{
    // Separators and the characters Windows forbids become one underscore each, while dots and
    // spaces at the start are dropped: "../../etc/passwd" turns into ".._.._etc_passwd" and,
    // without its leading dots, into "_.._etc_passwd". Where nothing is left, as with "..", the
    // name is "bez-nazwy".
    const struct
    {
        const char16_t* identifier;
        const char16_t* safe;
    } cases[] = {
        {u"Osiedle Zielone", u"Osiedle Zielone"},
        {u"Łódź, ul. Żeromskiego 5", u"Łódź, ul. Żeromskiego 5"},
        {u"a/b\\c", u"a_b_c"},
        {u"C:*?\"<>|x", u"C_______x"},
        {u"..", u"bez-nazwy"},
        {u"../../etc/passwd", u"_.._etc_passwd"},
        {u" .ukryty ", u"ukryty"},
        {u"Linia\nDruga\tTrzecia\x01", u"Linia Druga Trzecia"},
        {u"\u202Eodwrotnie", u"odwrotnie"},
        {u"", u"bez-nazwy"},
        {u" \t ", u"bez-nazwy"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SheetBackup::safeIdentifier(QString::fromUtf16(c.identifier)), QString::fromUtf16(c.safe))
            << QString::fromUtf16(c.identifier).toStdString();

    // The limit is 60 UTF-16 units, not bytes.
    EXPECT_EQ(SheetBackup::safeIdentifier(QString(100, u'x')), QString(60, u'x'));
    // A cut never leaves half a character or a space at the end.
    EXPECT_EQ(SheetBackup::safeIdentifier(QString(59, u'x') + QStringLiteral("😀")), QString(59, u'x'));
    // Both this text and the one above are 61 units long. A plain cut at 60 would end here in a
    // space, and there in the first half of the surrogate pair, so 59 remain each time.
    EXPECT_EQ(SheetBackup::safeIdentifier(QString(59, u'x') + QStringLiteral(" y")), QString(59, u'x'));
}

TEST(SheetBackup, NamesCarryTimeCounterAndIdentifier)
{
    EXPECT_EQ(SheetBackup::fileName(When, QStringLiteral("Dom/Garaż")),
              QStringLiteral("2024-05-07_13-04-59_Dom_Garaż.qel"));
    // The counter stands between the time and the identifier, and is written only when it is above
    // 1.
    EXPECT_EQ(SheetBackup::fileName(When, QString(), 3),
              QStringLiteral("2024-05-07_13-04-59-3_bez-nazwy.qel"));
}

#ifdef Q_OS_WIN
TEST(SheetBackup, DefaultFolderIsInTheLocalApplicationData)
{
    const QByteArray saved = qgetenv("LOCALAPPDATA");
    qputenv("LOCALAPPDATA", "C:\\Users\\Ala\\AppData\\Local");
    // The variable holds backslashes, but the folder comes back with the forward slashes Qt uses
    // inside.
    EXPECT_EQ(SheetBackup::defaultFolder(),
              QStringLiteral("C:/Users/Ala/AppData/Local/Brenik System/Corvald/backups"));
    qputenv("LOCALAPPDATA", saved);
}
#else
TEST(SheetBackup, DefaultFolderFollowsTheDataHome)
{
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", "/srv/dane");
    EXPECT_EQ(SheetBackup::defaultFolder(), QStringLiteral("/srv/dane/Brenik System/Corvald/backups"));
    qputenv("XDG_DATA_HOME", "");
    // Without a usable path in the variable, the folder falls back to .local/share below the home
    // folder, as the XDG rules have it.
    EXPECT_EQ(SheetBackup::defaultFolder(),
              QDir::homePath() + QStringLiteral("/.local/share/Brenik System/Corvald/backups"));
    qputenv("XDG_DATA_HOME", saved);
}
#endif

TEST(SheetBackup, WritesTheSheetAndNeverOverwrites)
{
    QTemporaryDir root;
    // Neither of the two levels exists yet; the first write has to make both.
    const QString folder = root.filePath(QStringLiteral("kopie/odczyty"));
    SheetBackup backup(folder);
    const auto first = sheetNamed(QStringLiteral("Brama"), 1);
    ASSERT_TRUE(backup.write(*first, When)) << backup.errorString().toStdString();
    EXPECT_EQ(backup.path(), folder + QStringLiteral("/2024-05-07_13-04-59_Brama.qel"));
    EXPECT_EQ(contents(backup.path()), QelFileWriter::toBytes(*first));

    // The same second again: a name of its own.
    const auto second = sheetNamed(QStringLiteral("Brama"), 2);
    ASSERT_TRUE(backup.write(*second, When));
    EXPECT_EQ(backup.path(), folder + QStringLiteral("/2024-05-07_13-04-59-2_Brama.qel"));
    // The two sheets hold serials 1 and 2, so an overwritten first file would show in its bytes.
    EXPECT_EQ(contents(folder + QStringLiteral("/2024-05-07_13-04-59_Brama.qel")),
              QelFileWriter::toBytes(*first));
    EXPECT_EQ(contents(backup.path()), QelFileWriter::toBytes(*second));
}

TEST(SheetBackup, KeepsTheNewestAndLeavesOtherFilesAlone)
{
    QTemporaryDir folder;
    // These come close to a backup's name without being one: the third has no identifier and the
    // fourth has its extension in capitals. All dated ones are older than the backups, so they
    // would be the first to go if they were counted.
    const QStringList foreign = {QStringLiteral("notatki.txt"), QStringLiteral("moje.qel"),
                                 QStringLiteral("2020-01-01_00-00-00.qel"),
                                 QStringLiteral("2020-01-01_00-00-00_stary.QEL")};
    for (const QString& name : foreign) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The name has the full shape of a backup, but it belongs to a folder, which must be neither
    // counted nor removed.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("2020-01-01_00-00-00_folder.qel")));

    SheetBackup backup(folder.path(), 3);
    const auto sheet = sheetNamed(QStringLiteral("Dom"));
    for (int second = 0; second < 4; ++second)
        ASSERT_TRUE(backup.write(*sheet, When.addSecs(second)));
    ASSERT_TRUE(backup.write(*sheet, When.addSecs(3))); // the newest: counter 2 in the last second

    QStringList expected = foreign;
    // Five backups were written with a limit of 3. Those of 13:04:59 and 13:05:00 are gone;
    // 13:05:01 and both of 13:05:02 stay.
    expected << QStringLiteral("2020-01-01_00-00-00_folder.qel")
             << QStringLiteral("2024-05-07_13-05-01_Dom.qel") << QStringLiteral("2024-05-07_13-05-02_Dom.qel")
             << QStringLiteral("2024-05-07_13-05-02-2_Dom.qel");
    expected.sort();
    EXPECT_EQ(names(folder.path()), expected);

    // A clock set back never costs the read just made.
    ASSERT_TRUE(backup.write(*sheet, When.addDays(-1)));
    // By its date this backup is the oldest of four with a limit of 3, so pruning by time alone
    // would delete it at once.
    EXPECT_TRUE(QFile::exists(backup.path()));
}

TEST(SheetBackup, AFolderThatCannotBeMadeFails)
{
    QTemporaryDir root;
    QFile blocker(root.filePath(QStringLiteral("plik")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SheetBackup backup(root.filePath(QStringLiteral("plik/kopie")));
    EXPECT_FALSE(backup.write(*sheetNamed(QStringLiteral("Dom")), When));
    EXPECT_TRUE(backup.errorString().contains(QDir::toNativeSeparators(QStringLiteral("plik/kopie"))))
        << backup.errorString().toStdString();
    // An empty path tells the caller that no backup exists; the blocking file is still the only
    // entry in the root.
    EXPECT_TRUE(backup.path().isEmpty());
    EXPECT_EQ(names(root.path()), QStringList{QStringLiteral("plik")});
}

// Windows folders have no permission bits that Qt could take away.
#ifndef Q_OS_WIN
TEST(SheetBackup, AFolderThatCannotBeWrittenFailsAndLeavesNothing)
{
    QTemporaryDir root;
    QString folder = root.filePath(QStringLiteral("tylko-odczyt"));
    ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("tylko-odczyt")));
    // Without the write bit the folder can be entered and listed, but no file can be made in it.
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
#ifdef Q_OS_LINUX
    // Permissions do not stop root; nobody creates files in /proc.
    if (geteuid() == 0)
        folder = QStringLiteral("/proc");
#endif
    SheetBackup backup(folder);
    EXPECT_FALSE(backup.write(*sheetNamed(QStringLiteral("Dom")), When));
    EXPECT_TRUE(backup.errorString().startsWith(QStringLiteral("Nie można zapisać kopii odczytu")))
        << backup.errorString().toStdString();
    EXPECT_TRUE(backup.path().isEmpty());
    // The pattern is needed because /proc, when it is used, has many entries of its own.
    EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("2024-05-07_*")}).isEmpty());
    // The path is built anew because the variable may point to /proc by now.
    QFile::setPermissions(root.filePath(QStringLiteral("tylko-odczyt")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
#endif

} // namespace

TEST(SheetBackup, NamesCarryTheReceiversVersionAndReadBack)
{
    // The version follows the time after "+v" and ends at the next underscore, so a version that
    // holds an underscore or a slash cannot be carried.
    EXPECT_EQ(SheetBackup::fileName(When, QStringLiteral("Dom"), 1, QStringLiteral("2.7-MULTI")),
              QStringLiteral("2024-05-07_13-04-59+v2.7-MULTI_Dom.qel"));
    // A version that could change the name's shape is left out.
    EXPECT_EQ(SheetBackup::fileName(When, QStringLiteral("Dom"), 2, QStringLiteral("2.7_x/")),
              QStringLiteral("2024-05-07_13-04-59-2_Dom.qel"));

    const struct
    {
        const char* name;
        bool ours;
        // A name without a counter reads back as 1, matching what fileName leaves out.
        int counter;
        const char* version;
        const char* identifier;
    } cases[] = {
        {"2024-05-07_13-04-59_Dom.qel", true, 1, "", "Dom"},
        {"2024-05-07_13-04-59-3+v2.7_Dom_Garaż.qel", true, 3, "2.7", "Dom_Garaż"},
        {"2024-05-07_13-04-59+v2.7-MULTI_+v1_x.qel", true, 1, "2.7-MULTI", "+v1_x"},
        // An identifier that looks like a version, in an older name, stays the identifier.
        {"2024-05-07_13-04-59_+v2.7_Dom.qel", true, 1, "", "+v2.7_Dom"},
        {"2024-13-07_13-04-59_Dom.qel", false, 0, "", ""}, // no such month
        {"2024-05-07_13-04-59.qel", false, 0, "", ""},
        {"2024-05-07_13-04-59_Dom.txt", false, 0, "", ""},
        {"notatki.qel", false, 0, "", ""},
    };
    for (const auto& c : cases) {
        SheetBackup::NameParts parts;
        const QString name = QString::fromUtf8(c.name);
        ASSERT_EQ(SheetBackup::parseFileName(name, &parts), c.ours) << c.name;
        // For a name that is not a backup's, the other columns are fillers and are not compared.
        if (!c.ours)
            continue;
        EXPECT_EQ(parts.when.date(), When.date()) << c.name;
        EXPECT_EQ(parts.counter, c.counter) << c.name;
        EXPECT_EQ(parts.version, QString::fromUtf8(c.version)) << c.name;
        EXPECT_EQ(parts.identifier, QString::fromUtf8(c.identifier)) << c.name;
    }
}
