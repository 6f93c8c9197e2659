// The search over a folder list: which files the walk takes, in what order,
// the guard against links back into the tree, unreadable files, and the
// results' order.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "core/search/FileSearch.h"
#include "core/sheet/QelFileReader.h"
#include "core/sheet/QelFileWriter.h"
#include "core/sheet/SettingsSheet.h"
#include "core/shell/FileNameBytes.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A sheet whose first ten slots hold remotes 1..10.
std::unique_ptr<SettingsSheet> baseSheet()
{
    auto s = std::make_unique<SettingsSheet>();
    for (int i = 0; i < 10; ++i)
        s->Remotes[std::size_t(i)].SerialWord = std::uint32_t(i + 1);
    return s;
}

// With the default criteria: 4 equal channels, and of the ten used slots
// the first `same` equal; the others hold other serials.
double scoreWith(int same)
{
    return (4.0 + same) / 14.0 * 100.0;
}

class SearchWalk : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString path(const QString& relative) const { return m_dir.filePath(relative); }

    void writeSheet(const QString& relative, int same = 10)
    {
        auto s = baseSheet();
        for (int i = same; i < 10; ++i)
            s->Remotes[std::size_t(i)].SerialWord = std::uint32_t(100 + i);
        QDir().mkpath(QFileInfo(path(relative)).path());
        ASSERT_TRUE(QelFileWriter::write(path(relative), *s)) << qPrintable(relative);
    }

    // The paths of the results relative to the folder, in result order.
    QStringList run(const QStringList& entries, FileSearch* search = nullptr)
    {
        auto sheet = baseSheet();
        FileSearch own(*sheet, ScanCriteria());
        FileSearch& s = search ? *search : own;
        EXPECT_TRUE(s.run(entries));
        QStringList found;
        for (const ScanResult& r : s.results())
            found << QDir(m_dir.path()).relativeFilePath(r.path);
        return found;
    }

    QTemporaryDir m_dir;
};

} // namespace

// Settings files by extension in any case (not .qel.bak, not other names),
// dot files too but not dot folders, one listing in name order with each
// subfolder walked where it comes; equal scores stay in that order.
TEST_F(SearchWalk, TakesSettingsFilesInNameOrderDepthFirst)
{
    for (const char* name : {"z.qel", "a.qel", "B.QEL", ".ukryty.qel", "sub/e.Qel", "sub/deeper/f.qel",
                             "sub/a.qel", "c.qel.bak", "d.txt", "qel", ".git/x.qel", "sub/.svn/y.qel"})
        writeSheet(QString::fromLatin1(name));
#ifdef Q_OS_UNIX
    // A pipe is no settings file: opening it would wait for a writer forever.
    ASSERT_EQ(::mkfifo(qPrintable(path(QStringLiteral("potok.qel"))), 0600), 0);
#endif
    EXPECT_EQ(run({m_dir.path(), path(QStringLiteral("potok.qel"))}),
              QStringList(
                  {".ukryty.qel", "B.QEL", "a.qel", "sub/a.qel", "sub/deeper/f.qel", "sub/e.Qel", "z.qel"}));
}

// A listed file is scored whatever its name; a listed path that does not
// exist is passed over; the list's order comes first.
TEST_F(SearchWalk, ListedEntriesInListOrder)
{
    writeSheet(QStringLiteral("notatki.txt"));
    writeSheet(QStringLiteral("kat/b.qel"));
    EXPECT_EQ(
        run({path(QStringLiteral("notatki.txt")), path(QStringLiteral("brak")), path(QStringLiteral("kat"))}),
        QStringList({"notatki.txt", "kat/b.qel"}));
}

#ifdef Q_OS_UNIX
TEST_F(SearchWalk, LinksBackIntoTheTreeAreWalkedOnce)
{
    writeSheet(QStringLiteral("a/x.qel"));
    writeSheet(QStringLiteral("a/b/y.qel"));
    ASSERT_EQ(::symlink(qPrintable(path(QStringLiteral("a"))), qPrintable(path(QStringLiteral("a/b/loop")))),
              0);
    ASSERT_EQ(::symlink(qPrintable(path(QStringLiteral("a/b"))), qPrintable(path(QStringLiteral("a/c")))), 0);
    // The same folder twice in the list, and once inside another entry.
    EXPECT_EQ(run({path(QStringLiteral("a")), path(QStringLiteral("a/b")), path(QStringLiteral("a"))}),
              QStringList({"a/b/y.qel", "a/x.qel"}));
}
#endif

// Unreadable files are reported with the reader's text and the walk goes
// on; the others come best first.
TEST_F(SearchWalk, ReportsUnreadableFilesAndSortsBestFirst)
{
    writeSheet(QStringLiteral("1.qel"), 2);
    {
        QFile bad(path(QStringLiteral("2.qel")));
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        bad.write("nie ma tu nastaw");
    }
    writeSheet(QStringLiteral("3.qel"), 9);
    writeSheet(QStringLiteral("4.qel"), 2);
    auto sheet = baseSheet();
    FileSearch search(*sheet, ScanCriteria());
    EXPECT_EQ(run({m_dir.path()}, &search), QStringList({"3.qel", "1.qel", "4.qel"}));
    EXPECT_DOUBLE_EQ(search.results()[0].score, scoreWith(9));
    EXPECT_DOUBLE_EQ(search.results()[2].score, scoreWith(2));
    ASSERT_EQ(search.errors().size(), 1);
    EXPECT_EQ(search.errors()[0].path, path(QStringLiteral("2.qel")));
    EXPECT_TRUE(search.errors()[0].error.startsWith(QStringLiteral("Nierozpoznana wersja pliku")));
    EXPECT_TRUE(search.errors()[0].error.endsWith(path(QStringLiteral("2.qel"))));
}

// Many files (scored on several threads) still come out in the walk's
// order, stably sorted.
TEST_F(SearchWalk, ManyFilesKeepTheWalksOrder)
{
    QStringList walkOrder;
    std::vector<int> same;
    for (int i = 0; i < 300; ++i) {
        const QString name = QStringLiteral("k%1/p%2.qel").arg(i / 50).arg(i % 50, 2, 10, QChar(u'0'));
        writeSheet(name, (i * 7) % 5);
        walkOrder << name;
        same.push_back((i * 7) % 5);
    }
    std::vector<int> order(300);
    for (int i = 0; i < 300; ++i)
        order[std::size_t(i)] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&same](int a, int b) { return same[std::size_t(a)] > same[std::size_t(b)]; });
    QStringList expected;
    for (int i : order)
        expected << walkOrder[i];
    int calls = 0;
    int last = -1;
    auto sheet = baseSheet();
    FileSearch search(*sheet, ScanCriteria());
    search.setProgress([&calls, &last](int scored, const QString&) {
        ++calls;
        last = scored;
    });
    EXPECT_EQ(run({m_dir.path()}, &search), expected);
    EXPECT_GE(calls, 1);
    EXPECT_EQ(last, 300) << "the last report counts every file";
}

TEST_F(SearchWalk, CancelledSearchGivesFalse)
{
    writeSheet(QStringLiteral("a.qel"));
    auto sheet = baseSheet();
    FileSearch search(*sheet, ScanCriteria());
    search.cancel();
    EXPECT_FALSE(search.run({m_dir.path()}));
}

// The search's reader: one reader for many files, descriptions not stored.
// A shorter file after a longer one leaves no trace of it.
TEST_F(SearchWalk, ReaderReusedWithoutDescriptionsReadsEachFileWhole)
{
    auto full = baseSheet();
    full->Remotes[3].Description.assign(u"opis");
    full->Channels[0].Description.assign(u"kanał");
    ASSERT_TRUE(QelFileWriter::write(path(QStringLiteral("full.qel")), *full));
    QByteArray shortFile = QelFileWriter::toBytes(SettingsSheet());
    shortFile.truncate(6); // the header alone: no remotes
    {
        QFile f(path(QStringLiteral("short.qel")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(shortFile);
    }
    auto scan = std::make_unique<SettingsSheet>();
    scan->Remotes[3].Description.assign(u"zostaje");
    QelFileReader reader;
    reader.setDescriptionsWanted(false);
    ASSERT_TRUE(reader.read(path(QStringLiteral("full.qel")), *scan));
    for (std::size_t s = 0; s < 704; ++s)
        EXPECT_EQ(scan->Remotes[s].SerialWord, full->Remotes[s].SerialWord);
    EXPECT_EQ(scan->Remotes[3].Description.toString(), QStringLiteral("zostaje"));
    EXPECT_TRUE(scan->Channels[0].Description.isEmpty());

    reader.setDescriptionsWanted(true);
    ASSERT_TRUE(reader.read(path(QStringLiteral("full.qel")), *scan));
    EXPECT_EQ(scan->Remotes[3].Description.toString(), QStringLiteral("opis"));
    ASSERT_TRUE(reader.read(path(QStringLiteral("short.qel")), *scan));
    for (const RemoteRecord& r : scan->Remotes)
        ASSERT_TRUE(r == RemoteRecord());
}

// Each file scores as it would alone, whatever was scored before it on the
// same thread: a file without channel records, or cut before its channel
// descriptions, takes nothing from the file before it.
TEST_F(SearchWalk, EachFileScoresAsIfReadAlone)
{
    auto full = baseSheet();
    for (ChannelRecord& c : full->Channels) {
        c.Time = 30;
        c.Description.assign(u"Brama");
    }
    const QByteArray whole = QelFileWriter::toBytes(*full);
    // Header, remote entries, channel entries, the (empty) remote descriptions.
    const qsizetype beforeChannelTexts = 6 + 704 * 33 + 4 * 24 + 704 * 4;
    const QList<std::pair<QString, QByteArray>> files = {
        {QStringLiteral("1-whole.qel"), whole},
        {QStringLiteral("2-header-only.qel"), whole.left(6)},
        {QStringLiteral("3-whole.qel"), whole},
        {QStringLiteral("4-no-channel-texts.qel"), whole.left(beforeChannelTexts)},
    };
    for (const auto& [name, bytes] : files) {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    ScanCriteria criteria;
    criteria.channelDescriptions = true;
    criteria.serials = false;
    auto scoreAlone = [&](const QString& name) {
        FileSearch alone(*full, criteria);
        EXPECT_TRUE(alone.run({path(name)}));
        return alone.results().value(0).score;
    };
    EXPECT_DOUBLE_EQ(scoreAlone(files[1].first), 0.0);
    EXPECT_DOUBLE_EQ(scoreAlone(files[3].first), 50.0);

    FileSearch together(*full, criteria);
    ASSERT_TRUE(together.run({m_dir.path()}));
    ASSERT_EQ(together.results().size(), files.size());
    for (const ScanResult& r : together.results())
        EXPECT_DOUBLE_EQ(r.score, scoreAlone(QFileInfo(r.path).fileName())) << qPrintable(r.path);
}

#ifdef Q_OS_UNIX
// A name whose bytes are not valid UTF-8 (a file or a folder) is listed
// among the unreadable entries, its bytes escaped, never passed over. (A
// Windows name is UTF-16 and always has a text.)
TEST_F(SearchWalk, NamesThatAreNotUtf8AreListedAsUnreadable)
{
    writeSheet(QStringLiteral("dobry.qel"));
    const QByteArray folder = QFile::encodeName(m_dir.path());
    const QByteArray whole = QelFileWriter::toBytes(*baseSheet());
    const QByteArray file = folder + "/caf\xe9.qel";
    FILE* raw = std::fopen(file.constData(), "wb");
    ASSERT_NE(raw, nullptr);
    std::fwrite(whole.constData(), 1, std::size_t(whole.size()), raw);
    std::fclose(raw);
    ASSERT_EQ(::mkdir((folder + "/stare\xff").constData(), 0700), 0);
    ASSERT_EQ(::mkdir((folder + "/.ukryty\xff").constData(), 0700), 0);

    auto sheet = baseSheet();
    FileSearch search(*sheet, ScanCriteria());
    EXPECT_EQ(run({m_dir.path()}, &search), QStringList{QStringLiteral("dobry.qel")});
    ASSERT_EQ(search.errors().size(), 2);
    EXPECT_EQ(search.errors()[0].path, path(QStringLiteral("caf\\xE9.qel")));
    EXPECT_EQ(search.errors()[1].path, path(QStringLiteral("stare\\xFF")));
    for (const ScanError& e : search.errors()) {
        EXPECT_EQ(e.cause.message, QelFormat::nameNotUtf8().message);
        EXPECT_TRUE(e.error.endsWith(e.path)) << qPrintable(e.error);
    }
    EXPECT_EQ(FileNameBytes::escaped("a\xc3\xb3\xc3"
                                     "b\xf0\x9f\x98\x80\xed\xa0\x80"),
              QStringLiteral("aó\\xC3b😀\\xED\\xA0\\x80"));
}
#endif
