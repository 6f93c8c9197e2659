// corvald-cli search and sheet merge, run as processes: the order and form
// of the results, the errors and exit codes, the receiver as the sheet, and
// the merge's two ways of answering.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <memory>

#include "core/link/ImageSheetCopy.h"
#include "core/search/SheetScore.h"
#include "core/sheet/QelFileReader.h"
#include "core/sheet/QelFileWriter.h"
#include "core/sheet/SettingsSheet.h"
#include "support/SimProcess.h"

namespace {

// Builds small settings files with known contents, runs corvald-cli search and sheet merge on them
// and checks output, messages and exit codes. CliSearch sets up one sheet and an archive folder
// with two equal copies of it, one different sheet and one damaged file; the search tests share
// that folder, while the merge tests write files of their own beside it. The receiver test takes
// its sheet from a simulator's memory. Slots count from 0 in the code and from 1 in the command's
// output, so Remotes[1] is position 2 there.
std::unique_ptr<SettingsSheet> sheetWithSerials(int count, std::uint32_t first)
{
    auto s = std::make_unique<SettingsSheet>();
    // Count 6 and first 4 give serials 4 to 9 in the first six slots; the rest keep a new sheet's
    // default. count is not checked against the number of slots.
    for (int i = 0; i < count; ++i)
        s->Remotes[std::size_t(i)].SerialWord = first + std::uint32_t(i);
    return s;
}

class CliSearch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_sheet = sheetWithSerials(6, 1);
        ASSERT_TRUE(QelFileWriter::write(path("arkusz.qel"), *m_sheet));
        // Scores by the default criteria: 4 channels and 6 slots.
        write("archiwum/b.qel", *m_sheet);                      // 100
        // Serials 4 to 9 against 1 to 6 agree in no slot, so just the 4 channels match: 4 of 10 is
        // 40. The walk meets this file first, so it can end up last only through sorting.
        write("archiwum/a/stary.QEL", *sheetWithSerials(6, 4)); // every slot differs: 40
        write("archiwum/c.qel", *m_sheet);                      // 100, after b in the walk
        QDir().mkpath(path("archiwum/d"));
        QFile bad(path("archiwum/d/zepsuty.qel"));
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        // The length is given because the data contains zero bytes, and a call without it would
        // stop at the first. The file is flushed when bad goes out of scope, before a test starts
        // a process.
        bad.write("\x00\x80\x02\x00\x02\x00\x01\x80", 8);
    }

    QString path(const char* relative) const { return m_dir.filePath(QString::fromUtf8(relative)); }
    void write(const char* relative, const SettingsSheet& s)
    {
        QDir().mkpath(QFileInfo(path(relative)).path());
        ASSERT_TRUE(QelFileWriter::write(path(relative), s));
    }
    // Works out the expected score with ScoreSheet in the test's own process, so the tests check
    // the command's choice of criteria and its printing, not the scoring rule. ASSERT_TRUE would
    // not compile in a function that returns a value.
    double score(const char* relative, const ScanCriteria& criteria = ScanCriteria()) const
    {
        auto file = std::make_unique<SettingsSheet>();
        EXPECT_TRUE(QelFileReader().read(path(relative), *file));
        return ScoreSheet(*m_sheet, *file, criteria);
    }

    QTemporaryDir m_dir;
    std::unique_ptr<SettingsSheet> m_sheet;
};

} // namespace

// Best first, equal scores in the walk's order; the unreadable file on
// stderr with its reason, and the search still succeeds.
TEST_F(CliSearch, PrintsFilesBestFirst)
{
    const CliRun run = runCli({"search", "--sheet", path("arkusz.qel"), path("archiwum")});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    // The first arg call fills %1 and %2 together; the next two each take the lowest marker left,
    // so the score must come before its path. Width 6 pads 40.00 to line up with 100.00.
    const QString expected = QStringLiteral("100.00 %  %1\n100.00 %  %2\n%3 %  %4\n")
                                 .arg(path("archiwum/b.qel"), path("archiwum/c.qel"))
                                 .arg(score("archiwum/a/stary.QEL"), 6, 'f', 2)
                                 .arg(path("archiwum/a/stary.QEL"));
    EXPECT_EQ(QString::fromUtf8(run.out), expected);
    EXPECT_EQ(run.err, "corvald-cli: search: " + path("archiwum/d/zepsuty.qel").toUtf8() +
                           ": cut short: it ends inside a record\n");
}

TEST_F(CliSearch, JsonGivesUnroundedScoresInTheSameOrder)
{
    // Has to mirror the options passed below: naming serials and counters switches the channel
    // settings off, and --no-skip-empty clears skipEmpty.
    ScanCriteria k;
    k.channelSettings = false;
    k.serials = true;
    k.counters = true;
    k.skipEmpty = false;
    const CliRun run =
        runCli({"search", "--sheet", path("arkusz.qel"), "--criteria", "serials,counters", "--no-skip-empty",
                "--json", path("archiwum/a/stary.QEL"), path("archiwum/b.qel")});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    const QJsonArray results = QJsonDocument::fromJson(run.out).array();
    ASSERT_EQ(results.size(), 2) << run.out.constData();
    EXPECT_EQ(results[0].toObject().value("path").toString(), path("archiwum/b.qel"));
    EXPECT_EQ(results[0].toObject().value("score").toDouble(), 100.0);
    EXPECT_EQ(results[1].toObject().value("path").toString(), path("archiwum/a/stary.QEL"));
    EXPECT_EQ(results[1].toObject().value("score").toDouble(), score("archiwum/a/stary.QEL", k));
    // Makes sure the check above can tell the two sets of criteria apart; with equal scores it
    // would pass even if the options were ignored.
    EXPECT_NE(results[1].toObject().value("score").toDouble(), score("archiwum/a/stary.QEL"));
}

// One wrong command line and its outcome: exit code 64 for a mistake in the arguments, 2 for a
// path or sheet that cannot be read. message is a part of stderr, not the whole.
struct BadSearch
{
    const char* name;
    QStringList arguments; // "@" stands for the folder
    int exitCode;
    const char* message;
};

TEST_F(CliSearch, BadArgumentsAndMissingPaths)
{
    const BadSearch cases[] = {
        {"noSheet", {"search", "@archiwum"}, 64, "exactly one of --sheet FILE and --receiver"},
        {"both", {"search", "--sheet", "@arkusz.qel", "--receiver", "@archiwum"}, 64, "exactly one"},
        {"noPath", {"search", "--sheet", "@arkusz.qel"}, 64, "missing PATH"},
        {"criterion",
         {"search", "--sheet", "@arkusz.qel", "--criteria", "serials,kolor", "@archiwum"},
         64,
         "unknown criterion 'kolor'"},
        {"missingPath", {"search", "--sheet", "@arkusz.qel", "@archiwum", "@nie-ma"}, 2, "nie-ma"},
        {"badSheet",
         {"search", "--sheet", "@archiwum/d/zepsuty.qel", "@archiwum"},
         2,
         "zepsuty.qel: cut short: it ends inside a record"},
    };
    for (const BadSearch& c : cases) {
        QStringList arguments;
        for (const QString& a : c.arguments)
            arguments << (a.startsWith(u'@') ? m_dir.filePath(a.mid(1)) : a);
        const CliRun run = runCli(arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name;
        // Holds for missingPath too, where a valid folder stands before the missing one: its
        // results must not be printed.
        EXPECT_TRUE(run.out.isEmpty()) << c.name;
        EXPECT_TRUE(run.err.contains(c.message)) << c.name << ": " << run.err.constData();
    }
}

// The receiver's whole memory is the sheet: the file saved from it matches
// fully; the command signs off.
TEST(CliSearchReceiver, ScoresAgainstTheReceiversMemory)
{
    SimProcess sim;
    ASSERT_TRUE(sim.start({"--random", "7"}));
    ReceiverImage memory;
    ASSERT_TRUE(sim.dump(&memory));
    auto sheet = std::make_unique<SettingsSheet>();
    CopyImageToSheet(memory, *sheet);
    // Set after the copy from memory, on the file's side. The score expected below is still
    // 100.00, so a remote's description must not count.
    sheet->Remotes[0].Description.assign(u"opis z pliku");
    ASSERT_TRUE(QDir().mkpath(sim.filePath("pliki")));
    ASSERT_TRUE(QelFileWriter::write(sim.filePath("pliki/odbiornik.qel"), *sheet));
    ASSERT_TRUE(QelFileWriter::write(sim.filePath("pliki/inny.qel"), *sheetWithSerials(3, 9000)));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("CORVALD_PIN"));
    const CliRun run = runCli({"search", "--receiver", "--port", sim.linkPath(), sim.filePath("pliki")}, env);
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    const QList<QByteArray> lines = run.out.split('\n');
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0], "100.00 %  " + sim.filePath("pliki/odbiornik.qel").toUtf8());
    EXPECT_TRUE(lines[1].endsWith("inny.qel"));
    EXPECT_EQ(sim.status("awake"), 0) << "the command ends with the sign-off";
}

// --replace none keeps what differs, all takes it; either way what matches
// brings its description, the counter stays the sheet's and the identifier
// becomes the file's. OUT may be the sheet itself.
TEST_F(CliSearch, MergeWithAllOrNone)
{
    auto sheet = sheetWithSerials(3, 1);
    sheet->Remotes[0].Counter = 77;
    write("m/arkusz.qel", *sheet);
    auto file = sheetWithSerials(3, 1);
    file->Remotes[0].Description.assign(u"Pilot Jana");
    file->Remotes[1].SerialWord = 1; // already in slot 1: skipped with a warning
    file->Remotes[2].SerialWord = 50;
    file->Channels[0].Time = 99;
    file->Identifier.assign(u"Osiedle");
    write("m/plik.qel", *file);

    // The order matters: the pass with all writes its result over m/arkusz.qel, the input of both
    // passes, so none has to run first.
    for (const char* replace : {"none", "all"}) {
        const bool all = QByteArray(replace) == "all";
        const QString out = all ? path("m/arkusz.qel") : path("m/wynik.qel");
        const CliRun run = runCli(
            {"sheet", "merge", path("m/arkusz.qel"), path("m/plik.qel"), "--out", out, "--replace", replace});
        ASSERT_EQ(run.exitCode, 0) << replace << ": " << run.err.constData();
        EXPECT_TRUE(run.err.contains("Pomijam pozycję 2")) << run.err.constData();
        auto merged = std::make_unique<SettingsSheet>();
        ASSERT_TRUE(QelFileReader().read(out, *merged));
        EXPECT_EQ(merged->Remotes[0].Description.toString(), QStringLiteral("Pilot Jana"));
        EXPECT_EQ(merged->Remotes[0].Counter, 77);
        // The file's serial here repeats slot 1, so the sheet's 2 stays even with all.
        EXPECT_EQ(merged->Remotes[1].SerialWord, 2u);
        EXPECT_EQ(merged->Remotes[2].SerialWord, all ? 50u : 3u) << replace;
        // 5 is the time a new sheet starts with, not set by this test, so a changed default has to
        // be followed here.
        EXPECT_EQ(merged->Channels[0].Time, all ? 99 : 5) << replace;
        EXPECT_EQ(merged->Identifier.toString(), QStringLiteral("Osiedle"));
    }
}

// Serial 5 is in slot 5 of b and c and in slot 2 of stary (serials 4..9);
// serial 1 only in b and c; 99 nowhere.
TEST_F(CliSearch, SerialFindsEverySlotHoldingARemote)
{
    // The query carries (M) while the stored words are plain numbers, so the mark must be accepted
    // without narrowing the search.
    const CliRun found = runCli({"search", "--serial", "(M) 5", path("archiwum")});
    ASSERT_EQ(found.exitCode, 0) << found.err.constData();
    const QStringList lines = QString::fromUtf8(found.out).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << found.out.constData();
    // Tabs part the fields: path, slot counted from 1, serial, then two that are empty for this
    // remote. Hits keep the walk's order.
    EXPECT_EQ(lines[0], path("archiwum/a/stary.QEL") + QStringLiteral("\t2\t5\t\t"));
    EXPECT_TRUE(lines[1].startsWith(path("archiwum/b.qel") + QStringLiteral("\t5\t5")));
    EXPECT_TRUE(lines[2].startsWith(path("archiwum/c.qel")));
    EXPECT_TRUE(found.err.contains("zepsuty.qel")) << found.err.constData();

    const CliRun json = runCli({"search", "--serial", "1", "--json", path("archiwum")});
    ASSERT_EQ(json.exitCode, 0);
    const QJsonArray hits = QJsonDocument::fromJson(json.out).array();
    ASSERT_EQ(hits.size(), 2) << json.out.constData();
    EXPECT_EQ(hits[0].toObject().value("slot").toInt(), 1);
    EXPECT_EQ(hits[0].toObject().value("serial").toInt(), 1);
    EXPECT_FALSE(hits[0].toObject().value("multi").toBool());

    // Finding nothing has its own code, 1, apart from 64 for a bad serial or no PATH and 2 for a
    // missing path.
    EXPECT_EQ(runCli({"search", "--serial", "99", path("archiwum")}).exitCode, 1);
    EXPECT_EQ(runCli({"search", "--serial", "x", path("archiwum")}).exitCode, 64);
    EXPECT_EQ(runCli({"search", "--serial", "5"}).exitCode, 64);
    EXPECT_EQ(runCli({"search", "--serial", "5", path("brak")}).exitCode, 2);
}

// A file that holds only the header (or is cut inside its records) brings
// nothing it does not hold: channel 1's description, the remotes past its
// end and the identifier stay the sheet's, without a question.
TEST_F(CliSearch, MergeTakesNothingTheFileDoesNotHold)
{
    auto sheet = sheetWithSerials(3, 1);
    // The values set here differ from an empty sheet's, so a merge that took missing data for
    // defaults would wipe them and fail the test.
    sheet->Channels[0].Description.assign(u"Brama");
    sheet->Channels[0].DoublePress = 1;
    sheet->Remotes[2].Description.assign(u"Pilot Ewy");
    sheet->Identifier.assign(u"Osiedle");
    write("h/arkusz.qel", *sheet);
    QFile header(path("h/naglowek.qel"));
    ASSERT_TRUE(header.open(QIODevice::WriteOnly));
    header.write(QelFileWriter::toBytes(SettingsSheet()).left(6));
    // Another process reads this file, so the buffered bytes must be written out before it starts.
    header.close();

    // With all, missing data taken for a difference would overwrite the sheet without a question.
    // The result goes to a third file, so both passes start from the same input.
    for (const char* replace : {"none", "all"}) {
        const CliRun run = runCli({"sheet", "merge", path("h/arkusz.qel"), path("h/naglowek.qel"), "--out",
                                   path("h/wynik.qel"), "--replace", replace});
        ASSERT_EQ(run.exitCode, 0) << replace << ": " << run.err.constData();
        auto merged = std::make_unique<SettingsSheet>();
        ASSERT_TRUE(QelFileReader().read(path("h/wynik.qel"), *merged));
        EXPECT_TRUE(merged->Channels == sheet->Channels) << replace;
        EXPECT_TRUE(merged->Remotes == sheet->Remotes) << replace;
        EXPECT_EQ(merged->Identifier.toString(), QStringLiteral("Osiedle")) << replace;
    }
}
