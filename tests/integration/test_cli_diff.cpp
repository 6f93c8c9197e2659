// corvald-cli sheet diff and receiver diff: the lines they print, their JSON,
// and exit codes as diff gives them (0 equal, 1 different, 2 a rejected file).
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

#include "core/sheet/QelFileReader.h"
#include "core/sheet/QelFileWriter.h"
#include "core/sheet/SettingsSheet.h"
#include "support/SimProcess.h"

namespace {

// A PIN set in the developer's environment would otherwise reach the runs against the simulated
// receiver and change their outcome.
QProcessEnvironment noPin()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("CORVALD_PIN"));
    return env;
}

// The sample sheet as a settings file in dir, and a copy of it changed in a
// remote's serial and button, a channel's time, a description and the
// identifier.
struct Files
{
    // Must stay the first member: the two paths below are initialised from it, in order of
    // declaration. The folder goes away with the struct, so Files has to outlive whatever uses the
    // paths.
    QTemporaryDir dir;
    QString sample = dir.filePath(QStringLiteral("sample.qel"));
    QString changed = dir.filePath(QStringLiteral("changed.qel"));

    // Until this has returned true the two paths name files that may not exist. The sample is made
    // by the program's own import; the changed copy is then read, edited and written in this
    // process, and a failure at any step gives false.
    bool make()
    {
        const CliRun import = runCli({QStringLiteral("sheet"), QStringLiteral("import"),
                                      QStringLiteral(CORVALD_TEST_DATA "/sample.json"), sample});
        if (import.exitCode != 0)
            return false;
        auto sheet = std::make_unique<SettingsSheet>();
        if (!QelFileReader().read(sample, *sheet))
            return false;
        // Indexes here count from 0 while the program prints from 1: Remotes[0] is position 1,
        // ButtonChannels[1] is button 2 and Channels[2] is channel 3. The expected lines in the
        // tests depend on exactly these edits.
        sheet->Remotes[0].SerialWord = 4242;
        sheet->Remotes[0].ButtonChannels[1] = 0;
        // The quotes in the text make the printed diff show its escaping.
        sheet->Remotes[1].Description.assign(u"Nowy \"lokator\"");
        sheet->Channels[2].Time = 0;
        sheet->Identifier.assign(u"Inne");
        return QelFileWriter::write(changed, *sheet);
    }
};

} // namespace

TEST(CliDiff, SheetDiffListsWhatDiffersAndExitsLikeDiff)
{
    Files files;
    ASSERT_TRUE(files.make());

    // Equal files print nothing at all, not even the closing line of differences.
    const CliRun same = runCli({"sheet", "diff", files.sample, files.sample});
    EXPECT_EQ(same.exitCode, 0) << same.err.constData();
    EXPECT_TRUE(same.out.isEmpty());

    // The left-hand values are taken from the sample itself, so the expected text follows the
    // sample data instead of repeating it.
    auto sample = std::make_unique<SettingsSheet>();
    ASSERT_TRUE(QelFileReader().read(files.sample, *sample));
    // Bit c of the mask stands for channel c+1: a mask of 5 has bits 0 and 2 set and gives "1 3".
    QStringList button2;
    for (int c = 0; c < 4; ++c)
        if (sample->Remotes[0].ButtonChannels[1] & (1u << c))
            button2 << QString::number(c + 1);
    // With a mask of 0 the edit to 0 would change nothing, and the button 2 line expected below
    // would not be printed.
    ASSERT_FALSE(button2.isEmpty()) << "the sample's first remote switches something with button 2";
    const CliRun run = runCli({"sheet", "diff", files.sample, files.changed});
    EXPECT_EQ(run.exitCode, 1) << run.err.constData();
    EXPECT_TRUE(run.err.isEmpty());
    // The whole output is compared, so the order counts too: remotes, channels, identifier, then
    // the totals. Totals count remotes, not lines, so the two lines of position 1 add one. Time is
    // held in tenths of a second, 25 being 2.5 s, and 0 reads bistable. Passing the strings to one
    // arg call keeps a percent sign and digit in a description from being replaced in turn.
    EXPECT_EQ(QString::fromUtf8(run.out),
              QStringLiteral("position 1: serial: %1 | 4242\n"
                             "position 1: button 2: %2 | -\n"
                             "position 2: description: \"%3\" | \"Nowy \\\"lokator\\\"\"\n"
                             "channel 3: time: %4 s | bistable\n"
                             "identifier: \"%5\" | \"Inne\"\n"
                             "differences: 2 remotes, 1 channel, identifier\n")
                  .arg(QString::number(sample->Remotes[0].SerialWord), button2.join(u' '),
                       sample->Remotes[1].Description.toString(),
                       QString::number(sample->Channels[2].Time / 10.0, 'f', 1),
                       sample->Identifier.toString()));

    // The option stands before the files here and after them in the later run on equal files, so
    // both orders are covered.
    const CliRun json = runCli({"sheet", "diff", "--json", files.sample, files.changed});
    EXPECT_EQ(json.exitCode, 1);
    QJsonParseError error;
    const QJsonObject root = QJsonDocument::fromJson(json.out, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << json.out.constData();
    EXPECT_FALSE(root.value("equal").toBool());
    const QJsonArray remotes = root.value("remotes").toArray();
    // Stops the test here, since the lines below index both entries.
    ASSERT_EQ(remotes.size(), 2);
    const QJsonObject first = remotes[0].toObject();
    EXPECT_EQ(first.value("position").toInt(), 1);
    // A value that differs is given as a pair, the first file's and then the second's, so index 1
    // is the changed file.
    EXPECT_EQ(first.value("serialWord").toArray()[1].toInt(), 4242);
    EXPECT_EQ(first.value("buttons").toArray()[1].toArray()[1].toInt(), 0);
    // The counters are equal in both files, and a field that does not differ has no key.
    EXPECT_FALSE(first.contains("counter"));
    EXPECT_EQ(remotes[1].toObject().value("description").toArray()[1].toString(),
              QStringLiteral("Nowy \"lokator\""));
    EXPECT_EQ(root.value("channels").toArray()[0].toObject().value("time").toArray()[1].toInt(), 0);
    EXPECT_EQ(root.value("identifier").toArray()[1].toString(), QStringLiteral("Inne"));
    EXPECT_TRUE(root.value("security").toObject().isEmpty());

    const CliRun sameJson = runCli({"sheet", "diff", files.sample, files.sample, "--json"});
    EXPECT_EQ(sameJson.exitCode, 0);
    EXPECT_TRUE(QJsonDocument::fromJson(sameJson.out).object().value("equal").toBool());
}

TEST(CliDiff, SheetDiffRefusesWhatItCannotCompare)
{
    Files files;
    ASSERT_TRUE(files.make());
    const QString junk = files.dir.filePath(QStringLiteral("junk.qel"));
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("no settings file");
    // Closing flushes the text to disk; otherwise the program started below could find the file
    // still empty.
    f.close();
    // Code 2 is for a file that cannot be used, 64 for a wrong command line. The err text need
    // only occur somewhere in stderr, and it also labels a failed case.
    const struct
    {
        QStringList args;
        int exitCode;
        const char* err;
    } cases[] = {
        {{files.sample, files.dir.filePath(QStringLiteral("missing.qel"))}, 2, "missing.qel: no such file"},
        {{junk, files.sample}, 2, "junk.qel: "},
        {{files.sample}, 64, "sheet diff: missing B"},
        {{}, 64, "sheet diff: missing A and B"},
        {{files.sample, files.sample, files.sample}, 64, "unexpected argument"},
        {{files.sample, files.sample, "--out", "x"}, 64, "sheet diff: "},
    };
    for (const auto& c : cases) {
        const CliRun run = runCli(QStringList{"sheet", "diff"} + c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.err;
        EXPECT_TRUE(run.err.contains(c.err)) << run.err.constData();
        // Equal files leave stdout empty as well, so only the exit code and stderr tell a refusal
        // from a match.
        EXPECT_TRUE(run.out.isEmpty()) << c.err;
    }
}

// The receiver read whole and compared with the file it was loaded from:
// equal, although the receiver keeps no descriptions; then with a changed file.
TEST(CliDiff, ReceiverDiffComparesWhatTheReceiverHolds)
{
    Files files;
    ASSERT_TRUE(files.make());
    // Declared after files and so destroyed before it: the folder with the loaded settings file is
    // still there while sim goes away.
    SimProcess sim;
    ASSERT_TRUE(sim.start({"--qel", files.sample}));

    const CliRun same = runCli({"receiver", "diff", files.sample, "--port", sim.linkPath()}, noPin());
    EXPECT_EQ(same.exitCode, 0) << same.err.constData() << same.out.constData();
    EXPECT_TRUE(same.out.isEmpty());

    // Taken just before the run with the changed file and compared with a second dump after it, so
    // a write by that run would show.
    ReceiverImage before;
    ASSERT_TRUE(sim.dump(&before));
    const CliRun run = runCli({"receiver", "diff", files.changed, "--port", sim.linkPath()}, noPin());
    EXPECT_EQ(run.exitCode, 1) << run.err.constData();
    const QList<QByteArray> lines = run.out.split('\n');
    // The lines are indexed up to 3 below. A final newline adds an empty last part, which is why
    // more than four are accepted.
    ASSERT_GE(lines.size(), 4) << run.out.constData();
    // The file stands on the left and the receiver on the right, so the edited values come first
    // here, the reverse of the sheet diff above.
    EXPECT_TRUE(lines[0].startsWith("position 1: serial: 4242 | ")) << run.out.constData();
    EXPECT_TRUE(lines[1].startsWith("position 1: button 2: - | ")) << run.out.constData();
    EXPECT_TRUE(lines[2].startsWith("channel 3: time: bistable | ")) << run.out.constData();
    // Descriptions and the identifier exist only in the file.
    EXPECT_FALSE(run.out.contains("description")) << run.out.constData();
    EXPECT_FALSE(run.out.contains("identifier")) << run.out.constData();
    // Position 2 differs only in its description, which is not compared here, so one remote is
    // left of the two that sheet diff counts.
    EXPECT_EQ(lines[3], "differences: 1 remote, 1 channel");

    // The receiver was only read.
    ReceiverImage after;
    ASSERT_TRUE(sim.dump(&after));
    EXPECT_TRUE(after == before);

    // A counter the receiver has moved on: a difference, unless counters are left out.
    auto counted = std::make_unique<SettingsSheet>();
    ASSERT_TRUE(QelFileReader().read(files.sample, *counted));
    // The sum is an int and the cast brings it back to 16 bits: 65533 + 5 becomes 2. The result
    // differs from the old counter even when it wraps.
    counted->Remotes[0].Counter = std::uint16_t(counted->Remotes[0].Counter + 5);
    const QString countedPath = files.dir.filePath(QStringLiteral("counted.qel"));
    ASSERT_TRUE(QelFileWriter::write(countedPath, *counted));
    const CliRun counters = runCli({"receiver", "diff", countedPath, "--port", sim.linkPath()}, noPin());
    EXPECT_EQ(counters.exitCode, 1) << counters.err.constData();
    EXPECT_TRUE(counters.out.startsWith("position 1: counter: ")) << counters.out.constData();
    const CliRun ignored =
        runCli({"receiver", "diff", countedPath, "--ignore-counters", "--port", sim.linkPath()}, noPin());
    // The counter was the only edit in this file, so leaving counters out makes the two sides
    // equal.
    EXPECT_EQ(ignored.exitCode, 0) << ignored.err.constData() << ignored.out.constData();
}

TEST(CliDiff, ReceiverDiffNeedsAUsableFileAndThePin)
{
    Files files;
    ASSERT_TRUE(files.make());
    // The file is read before any port is opened.
    const CliRun missing = runCli({"receiver", "diff", files.dir.filePath(QStringLiteral("missing.qel")),
                                   "--port", files.dir.filePath(QStringLiteral("no-such-port"))},
                                  noPin());
    // Both the file and the port are missing, and the code for the file shows which was looked at
    // first.
    EXPECT_EQ(missing.exitCode, 2) << missing.err.constData();
    EXPECT_TRUE(missing.err.contains("receiver diff: ")) << missing.err.constData();

    SimProcess sim;
    // The same simulated receiver serves both runs below, first without a PIN and then with the
    // right one, so the refused run must leave it usable.
    ASSERT_TRUE(sim.start({"--qel", files.sample, "--pin", "24680", "--pin-required"}));
    const CliRun noPinGiven = runCli({"receiver", "diff", files.sample, "--port", sim.linkPath()}, noPin());
    EXPECT_EQ(noPinGiven.exitCode, 3) << noPinGiven.err.constData();
    EXPECT_TRUE(noPinGiven.out.isEmpty());

    // Starting from noPin() makes the value inserted here the only PIN the program can find in its
    // environment.
    QProcessEnvironment withPin = noPin();
    withPin.insert(QStringLiteral("CORVALD_PIN"), QStringLiteral("24680"));
    const CliRun right = runCli({"receiver", "diff", files.sample, "--port", sim.linkPath()}, withPin);
    EXPECT_EQ(right.exitCode, 0) << right.err.constData() << right.out.constData();
}
