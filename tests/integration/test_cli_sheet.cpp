// corvald-cli sheet show | new | import, run as a process: exit codes,
// output streams, the JSON form and its byte-for-byte round trip.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#endif
#include <cstdio>

#include "core/sheet/QelFileReader.h"
#include "core/sheet/QelFileWriter.h"
#include "core/sheet/SerialWord.h"
#include "core/sheet/SettingsSheet.h"

namespace {

// Runs the corvald-cli binary as a separate process and judges it from outside, by its exit code,
// its two output streams and the files it leaves behind. A test puts its input into the fixture's
// temporary directory, through QelFileWriter or as raw bytes, passes the arguments to cli() and
// checks the CliRun that comes back. Results are compared as bytes or read back with
// QelFileReader, so the program and the sheet classes linked into the test check each other. A
// code of -1 stands for a process that did not start or crashed, so it cannot pass for a real exit
// code.
struct CliRun
{
    int code = -1;
    QByteArray out;
    QByteArray err;
};

// Gives the child its whole standard input up front and collects the streams after it has ended.
// While waiting, QProcess keeps draining both pipes into its buffers, so a long JSON answer does
// not block the child on a full pipe.
CliRun cli(const QStringList& args, const QByteArray& input = {})
{
    QProcess p;
    p.start(QStringLiteral(CORVALD_BIN_DIR "/corvald-cli"), args);
    if (!p.waitForStarted(60000))
        return {};
    // write() only queues the bytes; closing the channel takes effect once they are sent. The
    // close is also what gives a child reading standard input its end of file.
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

// A file that cannot be opened gives an empty array, the same as an empty file. A caller that
// compares the result must know that one side is not empty.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE returns only from this helper, so after a failed open the calling test is marked
// failed but runs on. The QFile closes on return, which puts the bytes on disk before a child
// process is started.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Lays out three 16-bit words low byte first: (0x8000, 2, 3) becomes 00 80 02 00 03 00. The
// explicit length of 6 is needed because the zero bytes would otherwise end the text.
QByteArray le16(std::uint16_t a, std::uint16_t b, std::uint16_t c)
{
    const char bytes[] = {char(a), char(a >> 8), char(b), char(b >> 8), char(c), char(c >> 8)};
    return QByteArray(bytes, 6);
}

// Google Test builds a new fixture for each test, so each one gets its own empty directory,
// removed with the fixture. Tests can therefore reuse names such as a.qel without meeting each
// other's files.
class CliSheet : public ::testing::Test
{
protected:
    QString path(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)); }

    QTemporaryDir m_dir;
};

// Sheets the writer can make, including the awkward ones: empty slots that
// are not cleared, description-only slots, every serial-word bit, texts at
// their limits with quotes, backslashes, control and C1 characters.
std::vector<SettingsSheet> writerSheets()
{
    // Sheet 0 stays as constructed, sheet 1 varies its fields by index, and sheet 2 holds a few
    // extremes in otherwise untouched slots.
    std::vector<SettingsSheet> sheets(3);
    // The reference stays valid only because the vector already has its final size; growing it
    // later would leave it dangling.
    SettingsSheet& odd = sheets[1];
    // The steps 3, 11, 13 and 17 share no factor, so the fields meet in many combinations. Slot
    // index 0 gets all of them, index 33 a serial word and a counter, and index 2 nothing but a
    // copy lock of 0.
    for (std::size_t i = 0; i < odd.Remotes.size(); ++i) {
        RemoteRecord& r = odd.Remotes[i];
        r.CopyLock = int(i % 2); // also on empty slots, as a load from a blank receiver leaves them
        if (i % 3 == 0)
            r.SerialWord = std::uint32_t(0xC0000000u + i * 7919u);
        if (i % 11 == 0)
            r.Counter = std::uint16_t(i * 97);
        if (i % 13 == 0)
            r.ButtonChannels = {15, 0, 5, std::uint16_t(i % 16)};
        // assignBytes takes raw bytes instead of Unicode text. 0x81 and 0x98 have no character
        // assigned in code page 1250, yet the JSON form must bring back the same bytes.
        if (i % 17 == 0)
            r.Description.assignBytes(std::string_view("\"cudzys\\ow\"\t\x01\x81\x98 \xb3\xf3\xbf", 17));
    }
    // The limit of 255 counts characters, not UTF-8 bytes: this text takes 510 bytes in the JSON.
    // The same holds for the identifier below.
    odd.Remotes[703].Description.assign(QString(255, u'ę'));
    for (std::size_t c = 0; c < odd.Channels.size(); ++c) {
        // Gives 0, 20000, 40000 and 60000 for the four channels; the last two would not survive
        // being handled as signed 16-bit numbers.
        odd.Channels[c].Time = std::uint16_t(c * 20000);
        odd.Channels[c].Transient = std::int32_t(c % 2);
        // Together with Transient this runs through the four flag pairs: 0/0, 1/0, 0/1 and 1/1.
        odd.Channels[c].DoublePress = std::int32_t(c / 2);
        odd.Channels[c].Description.assign(QString(200, QChar(u'A' + int(c))));
    }
    odd.Identifier.assign(QString(255, u'Ż'));
    sheets[2].Remotes[0].SerialWord = 0xFFFFFFFFu;
    sheets[2].Remotes[1].Description.assign(u"tylko opis");
    // The line break has to be escaped in JSON, while the dash U+2014 is a character that code
    // page 1250 does have.
    sheets[2].Identifier.assign(u"\r\n/* \u2014 */");
    return sheets;
}

TEST_F(CliSheet, NewWritesTheEmptySheet)
{
    const CliRun r = cli({QStringLiteral("sheet"), QStringLiteral("new"), path("pusty.qel")});
    EXPECT_EQ(r.code, 0) << r.err.constData();
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_EQ(fileBytes(path("pusty.qel")), QelFileWriter::toBytes(SettingsSheet()));
    // The fixed number holds the file's size independently of the writer. The comparison above
    // would still pass if the program and QelFileWriter changed together.
    EXPECT_EQ(QFile(path("pusty.qel")).size(), 26170);
}

TEST_F(CliSheet, ShowJsonThenImportGivesBackTheSameBytes)
{
    const auto sheets = writerSheets();
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        ASSERT_TRUE(QelFileWriter::write(path("a.qel"), sheets[i]));
        const CliRun shown =
            cli({QStringLiteral("sheet"), QStringLiteral("show"), path("a.qel"), QStringLiteral("--json")});
        ASSERT_EQ(shown.code, 0) << shown.err.constData();
        writeBytes(path("a.json"), shown.out);
        const CliRun imported =
            cli({QStringLiteral("sheet"), QStringLiteral("import"), path("a.json"), path("b.qel")});
        // b.qel is reused on each pass, so a failed import must stop the test here; otherwise the
        // comparison would meet the file left by the previous sheet.
        ASSERT_EQ(imported.code, 0) << imported.err.constData();
        EXPECT_EQ(fileBytes(path("b.qel")), fileBytes(path("a.qel"))) << "sheet " << i;
    }
}

TEST_F(CliSheet, SampleImportsFromStandardInputAndShows)
{
    const QByteArray sample = fileBytes(QStringLiteral(CORVALD_TEST_DATA "/sample.json"));
    // Tells a missing or unreadable sample apart from a failing import, because fileBytes() gives
    // an empty array for it.
    ASSERT_FALSE(sample.isEmpty());
    const CliRun imported =
        cli({QStringLiteral("sheet"), QStringLiteral("import"), QStringLiteral("-"), path("s.qel")}, sample);
    ASSERT_EQ(imported.code, 0) << imported.err.constData();
    const CliRun shown = cli({QStringLiteral("sheet"), QStringLiteral("show"), path("s.qel")});
    EXPECT_EQ(shown.code, 0);
    EXPECT_TRUE(shown.out.contains("(M) 2311458")) << shown.out.constData();
    // The output is decoded before the search because the name has letters outside ASCII; the
    // search above can work on plain bytes.
    EXPECT_TRUE(QString::fromUtf8(shown.out).contains(QStringLiteral("Małgorzata Żółkiewska")));
}

TEST_F(CliSheet, JsonShapeOfAHeaderOnlyNewerFile)
{
    // Only the three header words are written, and the last one comes back as the version. With no
    // records after them, the channels below must show their default values and no remote is
    // listed.
    writeBytes(path("h.qel"), le16(0x8000, 2, 3));
    const CliRun r =
        cli({QStringLiteral("sheet"), QStringLiteral("show"), path("h.qel"), QStringLiteral("--json")});
    ASSERT_EQ(r.code, 0) << r.err.constData();
    const QJsonObject o = QJsonDocument::fromJson(r.out).object();
    // The count makes an added or dropped key fail the test, even one that is not checked by name
    // below.
    EXPECT_EQ(o.keys().size(), 5);
    EXPECT_EQ(o[QStringLiteral("version")].toInt(), 3);
    EXPECT_TRUE(o[QStringLiteral("newerVersion")].toBool());
    EXPECT_EQ(o[QStringLiteral("identifier")].toString(), QString());
    EXPECT_EQ(o[QStringLiteral("remotes")].toArray().size(), 0);
    const QJsonArray channels = o[QStringLiteral("channels")].toArray();
    ASSERT_EQ(channels.size(), 4);
    for (int c = 0; c < 4; ++c) {
        const QJsonObject ch = channels[c].toObject();
        // Channels are numbered from 1 in the JSON, while the array index starts at 0.
        EXPECT_EQ(ch[QStringLiteral("channel")].toInt(), c + 1);
        EXPECT_EQ(ch[QStringLiteral("time")].toInt(), 5);
        EXPECT_FALSE(ch[QStringLiteral("transient")].toBool());
        EXPECT_FALSE(ch[QStringLiteral("doublePress")].toBool());
    }
    // The keys come in the documented order.
    const QByteArray out = r.out;
    // Order can only be seen in the raw text, since QJsonObject keeps its keys sorted. A missing
    // key would give index -1 and pass as the smaller side, so the checks on the parsed object are
    // needed too.
    EXPECT_LT(out.indexOf("\"version\""), out.indexOf("\"newerVersion\""));
    EXPECT_LT(out.indexOf("\"identifier\""), out.indexOf("\"channels\""));
    EXPECT_LT(out.indexOf("\"channels\""), out.indexOf("\"remotes\""));
}

// A settings file the CLI cannot use is told in English on one line naming
// the file (the reader's own text is the window's, in its language).
TEST_F(CliSheet, RejectedFilesExitWith2AndAreNamedInEnglish)
{
    writeBytes(path("foreign.qel"), QByteArray("PK\x03\x04 not a sheet"));
    // The length is given because the literal starts with a zero byte and would otherwise be taken
    // as empty.
    writeBytes(path("tiny.qel"), QByteArray("\x00\x80", 2));
    writeBytes(path("cut.qel"), QelFileWriter::toBytes(SettingsSheet()).left(5000));
    // A valid header is followed by a record word, a length of 256 and that many bytes, one more
    // than a remote's description may have. left(4) drops the third word, which le16() adds but
    // this record does not use.
    writeBytes(path("long.qel"), le16(0x8000, 2, 2) + le16(0x8003, 256, 0).left(4) + QByteArray(256, 'x'));
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("folder.qel")));
    const struct
    {
        const char* name;
        const char* reason;
    } cases[] = {
        {"missing.qel", "no such file"},
        {"folder.qel", "cannot be opened: it is a folder"},
        {"foreign.qel", "not a settings file (no settings file header)"},
        {"tiny.qel", "not a settings file (too short for a settings file's header)"},
        {"cut.qel", "cut short: it ends inside a record"},
        {"long.qel", "damaged: a remote's description is longer than 255 characters"},
    };
    for (const auto& c : cases) {
        // The --json form must fail in the same way, with its standard output empty, so a script
        // is not handed a piece of JSON.
        for (const bool json : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (json ? " --json" : ""));
            QStringList args = {QStringLiteral("sheet"), QStringLiteral("show"), path(c.name)};
            if (json)
                args << QStringLiteral("--json");
            const CliRun r = cli(args);
            EXPECT_EQ(r.code, 2);
            EXPECT_TRUE(r.out.isEmpty());
            // The whole error stream is compared, so an extra line or a second message fails as
            // well.
            EXPECT_EQ(QString::fromUtf8(r.err),
                      QStringLiteral("corvald-cli: sheet show: %1: %2\n").arg(path(c.name), c.reason));
        }
    }
}

// Every command that reads a settings file tells a missing one the same way,
// with its own name and exit code, before reaching any receiver.
TEST_F(CliSheet, EveryCommandNamesAMissingSettingsFile)
{
    // This file is valid, so in the merge case the missing file is the only reason to fail.
    ASSERT_TRUE(QelFileWriter::write(path("ok.qel"), SettingsSheet(), nullptr));
    const QString missing = path("missing.qel");
    // Nothing exists at this path. A command that opened the port before reading the sheet would
    // report the port, and the message check below would catch it.
    const QString port = path("no-port");
    const struct
    {
        QStringList args;
        const char* command;
        // The exit code depends on the command: sheet report gives 1 for a missing sheet, the
        // others here 2.
        int code;
    } cases[] = {
        {{"sheet", "merge", path("ok.qel"), missing, "--out", path("out.qel")}, "sheet merge", 2},
        {{"sheet", "report", missing, "--pdf", path("out.pdf")}, "sheet report", 1},
        {{"search", "--sheet", missing, m_dir.path()}, "search", 2},
        {{"receiver", "write", missing, "--port", port}, "receiver write", 2},
        {{"receiver", "read", "--out", path("out.qel"), "--descriptions-from", missing, "--port", port},
         "receiver read",
         2},
        {{"receiver", "monitor", "--log", path("log.txt"), "--sheet", missing, "--port", port},
         "receiver monitor",
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const CliRun r = cli(c.args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_TRUE(r.out.isEmpty()) << r.out.constData();
        EXPECT_TRUE(r.err.endsWith(
            QStringLiteral("corvald-cli: %1: %2: no such file\n").arg(c.command, missing).toUtf8()))
            << r.err.constData();
    }
    // No output may be created before the input has been read: out.qel, out.pdf or log.txt would
    // show up in this list.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("ok.qel")});
}

TEST_F(CliSheet, ImportFillsMissingPartsWithClearedValues)
{
    // Slots and channels count from 1 here and from 0 in SettingsSheet: slot 704 is Remotes[703]
    // and channel 3 is Channels[2].
    writeBytes(path("in.json"), R"({"identifier": "Ćma", "channels": [{"channel": 3, "time": 0}],
        "remotes": [{"slot": 704, "serialWord": 7, "serial": 9, "multi": true},
                    {"slot": 2, "serial": 9, "multi": true, "copyLock": false}]})");
    const CliRun r =
        cli({QStringLiteral("sheet"), QStringLiteral("import"), path("in.json"), path("out.qel")});
    ASSERT_EQ(r.code, 0) << r.err.constData();
    SettingsSheet s;
    ASSERT_TRUE(QelFileReader().read(path("out.qel"), s));
    EXPECT_EQ(s.Identifier.toString(), QStringLiteral("Ćma"));
    // A time of 0 that is written out must be kept, not taken for a missing one and replaced by
    // the default.
    EXPECT_EQ(s.Channels[2].Time, 0);
    EXPECT_EQ(s.Channels[1], ChannelRecord());
    EXPECT_EQ(s.Remotes[703].SerialWord, 7u); // serialWord wins
    EXPECT_EQ(s.Remotes[703].CopyLock, 1);
    // Without serialWord the word is built from its parts: serial 9 with multi sets bit 30, giving
    // 0x40000000 + 9.
    EXPECT_EQ(s.Remotes[1].SerialWord, 0x40000009u);
    EXPECT_EQ(s.Remotes[1].CopyLock, 0);
    EXPECT_EQ(s.Remotes[0], RemoteRecord());
}

TEST_F(CliSheet, ImportRejectsWhatItCannotStoreAndWritesNothing)
{
    const QString big255 = QString(255, u'ą');
    // Many cases go just one step past a limit: counter 65536 where 65535 is the largest 16-bit
    // value, serial 268435456, which is 2 to the power 28, slot 705 of 704, and 255 letters plus
    // an x.
    const struct
    {
        QString json;
        // The place inside the JSON is named with indexes from 0, unlike the slot numbers: a bad
        // slot in the first entry is reported as remotes[0].slot, and the third button as
        // buttons[2].
        const char* mentions;
    } cases[] = {
        {QStringLiteral(R"({"remotes": [{"slot": 1, "counter": 65536}]})"), "remotes[0].counter"},
        {QStringLiteral(R"({"remotes": [{"slot": 705}]})"), "remotes[0].slot"},
        {QStringLiteral(R"({"remotes": [{"slot": 1}, {"slot": 1}]})"), "listed twice"},
        {QStringLiteral(R"({"remotes": [{"slot": 1, "buttons": [1, 2, 16, 0]}]})"), "buttons[2]"},
        {QStringLiteral(R"({"remotes": [{"slot": 1, "serial": 268435456}]})"), "remotes[0].serial"},
        {QStringLiteral(R"({"remotes": [{"slot": 1.5}]})"), "remotes[0].slot"},
        {QStringLiteral(R"({"remotes": [{"slot": 1, "description": "%1x"}]})").arg(big255), "at most 255"},
        {QStringLiteral(R"({"identifier": "%1x"})").arg(big255), "identifier"},
        {QStringLiteral(R"({"channels": [{"channel": 1, "description": "%1"}]})").arg(QString(201, u'x')),
         "at most 200"},
        {QStringLiteral(R"({"channels": [{"channel": 1, "time": -1}]})"), "channels[0].time"},
        {QStringLiteral(R"({"identifier": "snowman \u2603"})"), "code page 1250"},
        {QStringLiteral(R"({"remotes": [{"slot": 1, "copylock": true}]})"), "unknown key"},
        {QStringLiteral(R"({"remotes": [{"slot": 1, "multi": 1}]})"), "remotes[0].multi"},
        {QStringLiteral(R"({"remotes": [)"), "offset"},
        {QStringLiteral(R"([])"), "top level"},
    };
    // The old content is deliberately not a sheet, so any write to the file would show, even that
    // of an empty sheet.
    writeBytes(path("keep.qel"), "previous");
    for (const auto& c : cases) {
        writeBytes(path("bad.json"), c.json.toUtf8());
        const CliRun r =
            cli({QStringLiteral("sheet"), QStringLiteral("import"), path("bad.json"), path("keep.qel")});
        EXPECT_EQ(r.code, 2) << qPrintable(c.json);
        EXPECT_TRUE(r.err.contains(c.mentions)) << r.err.constData();
        EXPECT_EQ(fileBytes(path("keep.qel")), QByteArray("previous"));
    }
    const CliRun missing =
        cli({QStringLiteral("sheet"), QStringLiteral("import"), path("none.json"), path("n.qel")});
    EXPECT_EQ(missing.code, 2);
    EXPECT_FALSE(QFile::exists(path("n.qel")));
}

#ifdef Q_OS_UNIX
// A failed save is told by what happened, in one English line, and never
// harms what stood at the name.
TEST_F(CliSheet, SaveFailuresSayWhatHappened)
{
    // QFile::link takes the target first. The two links point at each other, so following either
    // one never reaches a file.
    ASSERT_TRUE(QFile::link(path("b.qel"), path("a.qel")));
    ASSERT_TRUE(QFile::link(path("a.qel"), path("b.qel")));
    // A device or pipe in the way is never replaced by a file.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("fifo")).constData(), 0600), 0);
    const struct
    {
        QString file;
        const char* said;
    } cases[] = {
        {QString(), "corvald-cli: sheet new: '': invalid file name: the file name is empty\n"},
        {path(QByteArray(256, 'x').constData()), "invalid file name: file name too long\n"},
        {path("a.qel"), "a.qel: cannot be written: too many levels of symbolic links\n"},
        {path("fifo"), "fifo: cannot be written: it is not a regular file\n"},
    };
    for (const auto& c : cases) {
        const CliRun r = cli({QStringLiteral("sheet"), QStringLiteral("new"), c.file});
        // A failed save exits with 1, apart from the 2 for input that cannot be used and the 64
        // for bad arguments.
        EXPECT_EQ(r.code, 1) << qPrintable(c.file);
        EXPECT_TRUE(r.err.endsWith(c.said)) << r.err.constData();
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.constData();
    }
    // The link itself must survive the failed save and not be replaced by a regular file.
    EXPECT_TRUE(QFileInfo(path("a.qel")).isSymbolicLink());
    struct stat fifo
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(path("fifo")).constData(), &fifo), 0);
    EXPECT_TRUE(S_ISFIFO(fifo.st_mode));

    const CliRun shown = cli({QStringLiteral("sheet"), QStringLiteral("show"), path("a.qel")});
    EXPECT_EQ(shown.code, 2);
    EXPECT_TRUE(shown.err.endsWith("a.qel: cannot be opened: too many levels of symbolic links\n"))
        << shown.err.constData();

    // A name that begins with a dash is no option of ours.
    const CliRun dash = cli({QStringLiteral("sheet"), QStringLiteral("new"), QStringLiteral("-dash.qel")});
    EXPECT_EQ(dash.code, 64);
    EXPECT_TRUE(
        dash.err.startsWith("corvald-cli: sheet new: unknown option '-dash.qel' (for a file named so, "
                            "put -- before it: -- -dash.qel)\n"))
        << dash.err.constData();

    // A disk that fills up half-way (the file-size limit stands in for it).
    writeBytes(path("old.qel"), "previous content");
    // The process is started here and not through cli() because the modifier has to be set before
    // the start.
    QProcess p;
    // Runs in the child between fork and exec, so the limit binds the program under test and not
    // the test itself.
    p.setChildProcessModifier([] {
        // Going over the limit raises SIGXFSZ, which kills a process by default. An ignored signal
        // stays ignored across exec, so the write fails with an error the program can report.
        std::signal(SIGXFSZ, SIG_IGN);
        // 4096 bytes is well below the 26170 of an empty sheet, so the write starts and fails on
        // the way.
        rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    p.start(QStringLiteral(CORVALD_BIN_DIR "/corvald-cli"),
            {QStringLiteral("sheet"), QStringLiteral("new"), path("old.qel")});
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 1);
    const QByteArray said = p.readAllStandardError();
    EXPECT_EQ(said,
              "corvald-cli: sheet new: " + path("old.qel").toUtf8() + ": writing failed: file too large\n");
    // The old content must still be whole, which rules out writing the new sheet straight over it.
    EXPECT_EQ(fileBytes(path("old.qel")), "previous content");
}
#endif

TEST_F(CliSheet, BadArgumentsExitWith64)
{
    const QStringList cases[] = {
        {},
        {QStringLiteral("nonsense")},
        {QStringLiteral("sheet")},
        {QStringLiteral("sheet"), QStringLiteral("nonsense")},
        {QStringLiteral("sheet"), QStringLiteral("show")},
        {QStringLiteral("sheet"), QStringLiteral("show"), QStringLiteral("a"), QStringLiteral("b")},
        {QStringLiteral("sheet"), QStringLiteral("show"), QStringLiteral("a"), QStringLiteral("--bogus")},
        {QStringLiteral("sheet"), QStringLiteral("new"), QStringLiteral("a"), QStringLiteral("--json")},
        {QStringLiteral("sheet"), QStringLiteral("import"), QStringLiteral("a.json")},
    };
    for (const QStringList& args : cases) {
        // The test creates no files named a, b or a.json. A code of 64 instead of 2 shows that the
        // arguments are judged before any file is opened.
        const CliRun r = cli(args);
        EXPECT_EQ(r.code, 64) << qPrintable(args.join(u' '));
        EXPECT_TRUE(r.out.isEmpty()) << qPrintable(args.join(u' '));
        EXPECT_TRUE(r.err.contains("usage")) << r.err.constData();
    }
}

TEST_F(CliSheet, SpreadsheetListOutAndBackIn)
{
    SettingsSheet sheet;
    // The first remote is of the multi kind and the second is not, so the list has to carry that
    // difference; it shows as (M) before the serial.
    sheet.Remotes[0].SerialWord = SerialWord::make(2311458, true);
    sheet.Remotes[0].Description.assign(QString::fromUtf8("Wójcik; klatka \"B\""));
    // Each value is a set of bits, one for each channel: 5 is bits 0 and 2, listed as "1 3" in the
    // row below, and 0 gives an empty cell.
    sheet.Remotes[0].ButtonChannels = {1, 5, 0, 0};
    sheet.Remotes[0].Counter = 9;
    sheet.Remotes[9].SerialWord = 42;
    // Differs from the copy lock of a cleared slot, so the import has to take it from the list and
    // not leave the default.
    sheet.Remotes[9].CopyLock = 0;
    QString error;
    ASSERT_TRUE(QelFileWriter::write(path("site.qel"), sheet, &error));

    const CliRun exported = cli({QStringLiteral("sheet"), QStringLiteral("export"), path("site.qel"),
                                 QStringLiteral("--csv"), path("list.csv")});
    ASSERT_EQ(exported.code, 0) << exported.err.constData();
    const QByteArray csv = fileBytes(path("list.csv"));
    // The list starts with the UTF-8 byte order mark, by which spreadsheet programs recognise the
    // encoding.
    EXPECT_TRUE(csv.startsWith("\xEF\xBB\xBFNr p.;Numer seryjny;Opis;"));
    // The description holds the separator and quotes, so its cell is quoted and the quotes inside
    // are doubled.
    EXPECT_TRUE(csv.contains("1;(M) 2311458;\"W\xC3\xB3jcik; klatka \"\"B\"\"\";1;1 3;;;tak;9\r\n"));

    // Into an empty sheet the list gives the same remotes back.
    ASSERT_TRUE(QelFileWriter::write(path("empty.qel"), SettingsSheet(), &error));
    const CliRun imported = cli({QStringLiteral("sheet"), QStringLiteral("import-csv"), path("empty.qel"),
                                 path("list.csv"), QStringLiteral("--out"), path("back.qel")});
    ASSERT_EQ(imported.code, 0) << imported.err.constData();
    SettingsSheet back;
    QelFileReader reader;
    ASSERT_TRUE(reader.read(path("back.qel"), back));
    // Whole arrays are compared, so the second remote must return to index 9 and not to the first
    // free slot.
    EXPECT_EQ(back.Remotes, sheet.Remotes);

    // Into the sheet itself every row is refused, each named with its line;
    // the output is still written and the exit code says not all were added.
    const CliRun again =
        cli({QStringLiteral("sheet"), QStringLiteral("import-csv"), path("site.qel"), path("list.csv"),
             QStringLiteral("--out"), path("again.qel"), QStringLiteral("--into"), QStringLiteral("free")});
    EXPECT_EQ(again.code, 1);
    EXPECT_TRUE(again.err.contains("list.csv:2: serial already in the sheet")) << again.err.constData();
    EXPECT_TRUE(again.err.contains("list.csv:3: serial already in the sheet")) << again.err.constData();

    // This list has no serial number column. It is refused as a whole with code 2 and no output,
    // unlike single refused rows, which give 1 and still write the file.
    writeBytes(path("bad.csv"), "Opis\nx\n");
    const CliRun bad = cli({QStringLiteral("sheet"), QStringLiteral("import-csv"), path("site.qel"),
                            path("bad.csv"), QStringLiteral("--out"), path("x.qel")});
    EXPECT_EQ(bad.code, 2);
    EXPECT_FALSE(QFile::exists(path("x.qel")));
    const CliRun badSeparator =
        cli({QStringLiteral("sheet"), QStringLiteral("export"), path("site.qel"), QStringLiteral("--csv"),
             path("l.csv"), QStringLiteral("--separator"), QStringLiteral("|")});
    // A separator that is not accepted counts as a bad argument, not as a failed export.
    EXPECT_EQ(badSeparator.code, 64);
}

} // namespace

// An endless input (or one larger than any sheet's JSON) is refused at once,
// naming the file, instead of growing until memory runs out.
TEST_F(CliSheet, ImportRefusesEndlessAndHugeInput)
{
    // Spaces are valid white space in JSON, so the expected message can only come from the size, 9
    // MB against the limit of 8.
    writeBytes(path("huge.json"), QByteArray(9 * 1024 * 1024, ' '));
    // The two devices have no end and no meaningful file size, so the limit has to be applied to
    // the bytes as they are read.
    for (const QString& input :
         {QStringLiteral("/dev/zero"), QStringLiteral("/dev/urandom"), path("huge.json")}) {
        SCOPED_TRACE(input.toStdString());
        const CliRun r = cli({QStringLiteral("sheet"), QStringLiteral("import"), input, path("out.qel")});
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(
            QString::fromUtf8(r.err),
            QStringLiteral("corvald-cli: sheet import: %1: file too large (more than 8 MB)\n").arg(input));
        EXPECT_FALSE(QFileInfo::exists(path("out.qel")));
    }
}

#ifndef Q_OS_WIN
// A file whose name is not valid UTF-8 reaches the program as the text the
// system's bytes decode to (U+FFFD in place of the byte), which names no
// file: it is named with its bytes escaped, not called missing.
TEST_F(CliSheet, ShowNamesAFileWhoseNameIsNotUtf8)
{
    // The name is put together as bytes because a QString cannot hold a lone 0xE9; followed by a
    // dot it is not valid UTF-8.
    const QByteArray raw = QFile::encodeName(m_dir.path()) + "/caf\xe9.qel";
    // fopen takes the bytes as they are, while QFile would encode the name from a QString.
    FILE* f = std::fopen(raw.constData(), "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    const CliRun r = cli({QStringLiteral("sheet"), QStringLiteral("show"), QFile::decodeName(raw)});
    EXPECT_EQ(r.code, 2);
    // The doubled backslash makes the expected name contain the four visible characters \xE9 in
    // place of the single byte.
    EXPECT_EQ(QString::fromUtf8(r.err),
              QStringLiteral("corvald-cli: sheet show: %1: cannot be opened: its name is not valid UTF-8\n")
                  .arg(path("caf\\xE9.qel")));
}
#endif
