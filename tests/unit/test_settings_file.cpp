// The settings store: the ini conventions, damaged files, and saving into
// folders that do not exist yet.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/shell/SettingsFile.h"

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

namespace {

// Runs the settings store from raw bytes to typed reads and back to bytes on disk. Some tests feed
// text straight to loadFromBytes, others go through a file in a temporary folder, where load comes
// first and SaveSettingsFile last. Between the two, changes live in memory only, so a failed load
// or save still leaves a usable store. The byte comparisons rely on fileBytes, which gives an
// empty array for a file that cannot be opened, so a missing file fails against the expected text.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(SettingsFile, EmptyKeySurvivesARewrite)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("config.txt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Pilot]\r\nNazwa=Brama\r\n=80\r\nPrzycisk1=3\r\n");
    // Closing flushes the buffered bytes; the store opens the same path by itself and would
    // otherwise find the file still empty.
    f.close();

    SettingsFile first(path);
    ASSERT_TRUE(first.load());
    EXPECT_EQ(first.readInteger(QStringLiteral("Pilot"), QString(), 100), 80);
    first.writeInteger(QStringLiteral("Pilot"), QStringLiteral("Przycisk2"), 4);
    ASSERT_TRUE(first.SaveSettingsFile());
    // The new key goes to the end of its section and the other lines keep their order. The blank
    // line at the end is added by the save; the text written above had none.
    EXPECT_EQ(fileBytes(path),
              QByteArray("[Pilot]\r\nNazwa=Brama\r\n=80\r\nPrzycisk1=3\r\nPrzycisk2=4\r\n\r\n"));

    SettingsFile second(path);
    ASSERT_TRUE(second.load());
    EXPECT_EQ(second.readInteger(QStringLiteral("Pilot"), QString(), 100), 80);
    EXPECT_EQ(second.sectionKeys(QStringLiteral("Pilot")),
              (QStringList{QStringLiteral("Nazwa"), QString(), QStringLiteral("Przycisk1"),
                           QStringLiteral("Przycisk2")}));
}

TEST(SettingsFile, YesNoIsYesOnlyForExactlyTak)
{
    SettingsFile s;
    s.loadFromBytes("[A]\nexact=Tak\nlower=tak\nspaced= Tak\nno=Nie\nother=1\n");
    EXPECT_TRUE(s.ReadYesNo(QStringLiteral("A"), QStringLiteral("exact"), false));
    // The default is true here, so a false answer proves that the key was found and its value
    // judged, not that the default came back. The value " Tak" fails because its leading space
    // counts.
    for (const char* key : {"lower", "spaced", "no", "other"})
        EXPECT_FALSE(s.ReadYesNo(QStringLiteral("A"), QString::fromLatin1(key), true)) << key;
    EXPECT_TRUE(s.ReadYesNo(QStringLiteral("A"), QStringLiteral("missing"), true));
    EXPECT_FALSE(s.ReadYesNo(QStringLiteral("B"), QStringLiteral("exact"), false));
    s.WriteYesNo(QStringLiteral("A"), QStringLiteral("w"), true);
    s.WriteYesNo(QStringLiteral("A"), QStringLiteral("v"), false);
    EXPECT_EQ(s.readString(QStringLiteral("A"), QStringLiteral("w")), QStringLiteral("Tak"));
    EXPECT_EQ(s.readString(QStringLiteral("A"), QStringLiteral("v")), QStringLiteral("Nie"));
}

TEST(SettingsFile, IntegersThatAreNotNumbersGiveTheDefault)
{
    SettingsFile s;
    s.loadFromBytes("[I]\na=-5\nb= 42 \nc=abc\nd=\ne=12abc\nf=99999999999\n");
    // The default is 7, which no row stores. Spaces around 42 are accepted, but 12abc is not cut
    // down to 12, and 99999999999 does not fit a 32-bit int, so both give 7.
    const struct
    {
        const char* key;
        int value;
    } cases[] = {{"a", -5}, {"b", 42}, {"c", 7}, {"d", 7}, {"e", 7}, {"f", 7}, {"missing", 7}};
    for (const auto& c : cases)
        EXPECT_EQ(s.readInteger(QStringLiteral("I"), QString::fromLatin1(c.key), 7), c.value) << c.key;
}

TEST(SettingsFile, DamagedLinesAreSkippedAndTheRestIsRead)
{
    SettingsFile s;
    s.loadFromBytes(QByteArray("orphan=1\n[broken\n\x01\xff\x00garbage\n[Interfejs]\r\nno equals sign\n"
                               "Zakladka=1\n[interfejs]\nLanguage=Polski\n; comment=2\n",
                               99));
    // Neither the key before the first header nor the unclosed header makes a section. The headers
    // [Interfejs] and [interfejs] are one section, listed under the spelling that came first.
    EXPECT_EQ(s.sections(), QStringList{QStringLiteral("Interfejs")});
    EXPECT_EQ(s.readInteger(QStringLiteral("Interfejs"), QStringLiteral("Zakladka"), 0), 1);
    // The key stands under the second, lower-case header and is asked for in other cases, so both
    // the merging and the case-blind lookup have to work.
    EXPECT_EQ(s.readString(QStringLiteral("INTERFEJS"), QStringLiteral("language")),
              QStringLiteral("Polski"));
    EXPECT_FALSE(s.hasKey(QStringLiteral("Interfejs"), QStringLiteral("; comment")));
}

TEST(SettingsFile, TextIsCp1250OnDiskAndStaysOnItsLine)
{
    SettingsFile s;
    // Written as it stands, this value would open a section [Inny] with a key of its own at the
    // next load.
    s.writeString(QStringLiteral("Pilot"), QStringLiteral("Nazwa"),
                  QStringLiteral("Łódź\r\n[Inny]\nklucz=1"));
    const QByteArray bytes = s.toBytes();
    // Each CR and each LF becomes one space, hence two spaces before [Inny] and one after it. The
    // literal is split after \xf3 because the d that follows is a hex digit and would be taken
    // into the escape.
    EXPECT_EQ(bytes, QByteArray("[Pilot]\r\nNazwa=\xa3\xf3"
                                "d\x9f  [Inny] klucz=1\r\n\r\n"));
    SettingsFile back;
    back.loadFromBytes(bytes);
    EXPECT_EQ(back.sections(), QStringList{QStringLiteral("Pilot")});
    EXPECT_TRUE(
        back.readString(QStringLiteral("Pilot"), QStringLiteral("Nazwa")).startsWith(QStringLiteral("Łódź")));
}

TEST(SettingsFile, MissingFileGivesDefaults)
{
    QTemporaryDir dir;
    SettingsFile s(dir.filePath(QStringLiteral("none/config.txt")));
    // A failed load is no obstacle to reading: each lookup then answers with the default of its
    // caller.
    EXPECT_FALSE(s.load());
    EXPECT_EQ(s.readInteger(QStringLiteral("Zdarzenia"), QStringLiteral("IloscZdarzen"), 5000), 5000);
    EXPECT_EQ(s.readString(QStringLiteral("Interfejs"), QStringLiteral("Language"), QStringLiteral("Polski")),
              QStringLiteral("Polski"));
}

TEST(SettingsFile, FirstSaveCreatesTheFoldersLevelByLevel)
{
    QTemporaryDir dir;
#ifdef Q_OS_WIN
    const char* const home = "APPDATA";
#else
    const char* const home = "XDG_CONFIG_HOME";
#endif
    const QByteArray old = qgetenv(home);
    qputenv(home, dir.filePath(QStringLiteral("config")).toUtf8());
    const QString path = SettingsFile::defaultPath();
    // A null array means the variable was not set at all, which differs from set but empty, so it
    // is removed again instead of being put back as an empty value. This happens before the
    // checks, so that one that fails cannot leave the changed variable to later tests.
    if (old.isNull())
        qunsetenv(home);
    else
        qputenv(home, old);
    EXPECT_EQ(path, dir.filePath(QStringLiteral("config/Brenik System/Corvald/config.txt")));
    SettingsFile s(path);
    EXPECT_FALSE(s.load());
    s.WriteYesNo(QStringLiteral("Automatyzacja"), QStringLiteral("Autopolaczenie"), true);
    QString error;
    ASSERT_TRUE(s.SaveSettingsFile(&error)) << qPrintable(error);
    EXPECT_EQ(fileBytes(path), QByteArray("[Automatyzacja]\r\nAutopolaczenie=Tak\r\n\r\n"));
}

TEST(SettingsFile, FolderThatCannotBeMadeFailsTheSaveAndKeepsTheStore)
{
    QTemporaryDir dir;
    // A plain file takes the name the folder needs. This stops the folder from being made for
    // every user, root included, which permissions would not.
    QFile blocker(dir.filePath(QStringLiteral("Brenik System")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SettingsFile s(dir.filePath(QStringLiteral("Brenik System/Corvald/config.txt")));
    s.writeInteger(QStringLiteral("Interfejs"), QStringLiteral("Left"), 10);
    QString error;
    EXPECT_FALSE(s.SaveSettingsFile(&error));
    EXPECT_FALSE(error.isEmpty());
    // The default of -1 shows that the 10 comes from the store, which the failed save did not
    // clear.
    EXPECT_EQ(s.readInteger(QStringLiteral("Interfejs"), QStringLiteral("Left"), -1), 10);
}

TEST(SettingsFile, EraseAndDelete)
{
    SettingsFile s;
    s.loadFromBytes("[WyszukiwanePliki]\n0=/a\n1=/b\n[Pilot]\nNazwa=x\nTop=1\n");
    // Names are matched without regard to case here as well, and the section itself goes along
    // with its keys.
    s.eraseSection(QStringLiteral("wyszukiwanepliki"));
    s.deleteKey(QStringLiteral("Pilot"), QStringLiteral("top"));
    EXPECT_EQ(s.sections(), QStringList{QStringLiteral("Pilot")});
    EXPECT_EQ(s.sectionKeys(QStringLiteral("Pilot")), QStringList{QStringLiteral("Nazwa")});
}

} // namespace

// What no settings file is (larger than any, a link to an endless device, a
// pipe that would wait for a writer) is refused at once: the store starts
// empty, and saving leaves that file as it is, with a reason.
TEST(SettingsFile, EndlessOrHugeFileIsRefusedAndNotWrittenOver)
{
    QTemporaryDir dir;
    const QString huge = dir.filePath(QStringLiteral("huge.txt"));
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One byte over the limit is enough to be refused; the size is set without writing the
        // contents.
        ASSERT_TRUE(f.resize(SettingsFile::MaxFileSize + 1));
    }
    QStringList refused{huge};
#ifndef Q_OS_WIN
    const QString zero = dir.filePath(QStringLiteral("zero.txt"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString pipe = dir.filePath(QStringLiteral("pipe.txt"));
    ASSERT_EQ(::mkfifo(qPrintable(pipe), 0600), 0);
    refused << zero << pipe;
#endif

    for (const QString& path : refused) {
        SCOPED_TRACE(path.toStdString());
        SettingsFile s(path);
        EXPECT_FALSE(s.load());
        // A missing file also makes load return false, yet it can be saved later. This flag tells
        // the two apart and is what goes with the refusal to save below.
        EXPECT_TRUE(s.refusedAtLoad());
        EXPECT_TRUE(s.sections().isEmpty());
        s.writeInteger(QStringLiteral("Interfejs"), QStringLiteral("Left"), 10);
        QString error;
        EXPECT_FALSE(s.SaveSettingsFile(&error));
        EXPECT_TRUE(error.contains(QStringLiteral("nie zostanie zastąpiony"))) << qPrintable(error);
    }
    EXPECT_EQ(QFileInfo(huge).size(), SettingsFile::MaxFileSize + 1);
#ifndef Q_OS_WIN
    // A save that put a new file in place of the old one would have turned the link into a plain
    // file.
    EXPECT_EQ(QFileInfo(zero).symLinkTarget(), QStringLiteral("/dev/zero"));
#endif

    // A file that can be read is no longer refused.
    SettingsFile s(huge);
    ASSERT_TRUE(QFile::resize(huge, 0));
    // An empty file is a valid one: load succeeds, unlike for a file that does not exist.
    EXPECT_TRUE(s.load());
    EXPECT_FALSE(s.refusedAtLoad());
}
