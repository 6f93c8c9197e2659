// corvald-cli receiver commands against orv-sim: what they print and write,
// the PIN rules, and the sign-off that ends every command.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <csignal>
#include <memory>

#include "core/link/ImageSheetCopy.h"
#include "core/link/ReceiverModel.h"
#include "core/sheet/QelFileReader.h"
#include "core/sheet/QelFileWriter.h"
#include "core/sheet/SettingsSheet.h"
#include "support/SimProcess.h"

namespace {

// Runs the receiver commands against a simulator of its own in each test and checks the exit code
// and output, the files written, and the simulator's state through dump() and status(). Prepared
// memory reaches the simulator as a file given with --memory, and envWithPin() decides which PIN
// the command finds in its environment. Expected sheets and images are computed with
// CopyImageToSheet and CopySheetToImage, so those comparisons rely on the two functions. An awake
// status of 0 after a command shows that it signed off.
QProcessEnvironment envWithPin(const QString& pin)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removed first so that a PIN set in the shell running the tests cannot reach the command. An
    // empty argument therefore means that the variable is unset, not that it is empty.
    env.remove(QStringLiteral("CORVALD_PIN"));
    if (!pin.isEmpty())
        env.insert(QStringLiteral("CORVALD_PIN"), pin);
    return env;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray imageBytes(const ReceiverImage& image)
{
    // This constructor copies the bytes, so the result stays valid after the image is gone.
    return QByteArray(reinterpret_cast<const char*>(image.bytes().data()), ReceiverImage::Size);
}

void expectSameSheet(const SettingsSheet& a, const SettingsSheet& b)
{
    // A differing slot ends this function at once, before channels and identifier are compared,
    // but the calling test carries on.
    for (int s = 0; s < SettingsSheet::RemoteCount; ++s)
        ASSERT_TRUE(a.Remotes[std::size_t(s)] == b.Remotes[std::size_t(s)]) << "slot " << s;
    for (int c = 0; c < SettingsSheet::ChannelCount; ++c)
        EXPECT_TRUE(a.Channels[std::size_t(c)] == b.Channels[std::size_t(c)]) << "channel " << c;
    EXPECT_TRUE(a.Identifier == b.Identifier);
}

} // namespace

struct InfoCase
{
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    QStringList options;
    const char* expected;
};

// GoogleTest finds this overload through the parameter's type, so it must stay in the same
// namespace as InfoCase. Without it a failure would show the raw bytes of the struct.
void PrintTo(const InfoCase& c, std::ostream* os)
{
    *os << c.name;
}

class CliReceiverInfo : public ::testing::TestWithParam<InfoCase>
{
};

// info needs no PIN and tells only whether one is required.
TEST_P(CliReceiverInfo, PrintsVersionMultiAndPinRequirement)
{
    SimProcess sim;
    ASSERT_TRUE(sim.start(GetParam().options));
    // The environment has no PIN even in the case where the simulator requires one, so exit code 0
    // there shows that info manages without it.
    const CliRun run = runCli({"receiver", "info", "--port", sim.linkPath()}, envWithPin({}));
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_EQ(run.out, QByteArray(GetParam().expected));
    EXPECT_FALSE(run.out.contains("13579"));
    EXPECT_EQ(sim.status("awake"), 0) << "the command ends with the sign-off";
}

INSTANTIATE_TEST_SUITE_P(
    Sim, CliReceiverInfo,
    ::testing::Values(InfoCase{"plain", {}, "firmware: 2.7\nmulti: no\npin required: no\n"},
                      InfoCase{"multiPin",
                               {"--firmware", "2.6", "--multi", "--pin", "13579", "--pin-required"},
                               "firmware: 2.6\nmulti: yes\npin required: yes\n"}),
    [](const auto& test) { return std::string(test.param.name); });

// The read fills a sheet first loaded from --descriptions-from: the receiver's
// numbers, the file's descriptions and identifier.
TEST(CliReceiver, ReadKeepsDescriptions)
{
    SimProcess sim;
    ASSERT_TRUE(sim.start({"--random", "5"}));
    ReceiverImage memory;
    // Taken before the command runs, so the expectation is built from what the simulator held and
    // not from the command's own output.
    ASSERT_TRUE(sim.dump(&memory));

    auto described = std::make_unique<SettingsSheet>();
    described->Identifier.assign(u"Brama wjazdowa");
    described->Remotes[3].Description.assign(u"Pilot Jana");
    described->Remotes[3].SerialWord = 77; // replaced by the receiver's
    described->Channels[1].Description.assign(u"Szlaban");
    const QString descriptions = sim.filePath("descriptions.qel");
    ASSERT_TRUE(QelFileWriter::write(descriptions, *described));

    const QString out = sim.filePath("out.qel");
    const CliRun run = runCli(
        {"receiver", "read", "--port", sim.linkPath(), "--out", out, "--descriptions-from", descriptions},
        envWithPin({}));
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();

    // The expected sheet is made in the order the command must follow: load the file, then lay the
    // receiver's memory over it. Reading the file back, instead of using the sheet in memory, puts
    // any change made by saving and loading on both sides.
    auto expected = std::make_unique<SettingsSheet>();
    ASSERT_TRUE(QelFileReader().read(descriptions, *expected));
    CopyImageToSheet(memory, *expected);
    // The remotes are counted after the memory was copied in, so the number is the receiver's and
    // not the file's. The two paths go into one arg() call so that a percent sign in the first
    // cannot be taken for a placeholder.
    EXPECT_EQ(run.out, QStringLiteral("read %1 remotes and 4 channels from the receiver on %2 into %3\n")
                           .arg(expected->countOccupied())
                           .arg(sim.linkPath(), out)
                           .toUtf8());
    auto got = std::make_unique<SettingsSheet>();
    ASSERT_TRUE(QelFileReader().read(out, *got));
    expectSameSheet(*got, *expected);
    // Checked by its text as well, because a CopyImageToSheet that wiped descriptions would change
    // the expected sheet in the same way and the comparison above would still pass.
    EXPECT_EQ(got->Remotes[3].Description.toString(), QStringLiteral("Pilot Jana"));
    EXPECT_EQ(sim.status("awake"), 0);
}

// The write takes the file's remotes and channels and keeps the receiver's
// own flags, PIN and unused bytes of the settings block.
TEST(CliReceiver, WriteKeepsTheReceiversSettingsBlock)
{
    SimProcess sim;
    ReceiverImage original = ReceiverModel::RandomMemory(61);
    // Running values, 0xAF in byte 15, 0xB0 in byte 16 and so on, make a lost or shifted byte show
    // up in the final comparison.
    for (int i = 15; i < ReceiverImage::BlockSize; ++i)
        original.bytes()[std::size_t(i)] = std::uint8_t(0xA0 + i);
    original.bytes()[0] |= 0x24; // flag bits with no meaning here travel unchanged
    ASSERT_TRUE(writeFile(sim.filePath("memory.bin"), imageBytes(original)));
    ASSERT_TRUE(sim.start({"--memory", sim.filePath("memory.bin"), "--pin", "24680", "--pin-required"}));
    // Replaces the prepared image with what the simulator holds once started with its PIN options,
    // which is the state the write must preserve.
    ASSERT_TRUE(sim.dump(&original));

    auto sheet = std::make_unique<SettingsSheet>();
    // A seed other than the receiver's 61, so that remotes or channels left over from the old
    // memory would be noticed.
    CopyImageToSheet(ReceiverModel::RandomMemory(62), *sheet);
    const QString file = sim.filePath("new.qel");
    ASSERT_TRUE(QelFileWriter::write(file, *sheet));

    const CliRun run = runCli({"receiver", "write", file, "--port", sim.linkPath()}, envWithPin("24680"));
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_EQ(run.out, QStringLiteral("wrote %1 remotes and 4 channels from %2 to the receiver on %3\n")
                           .arg(sheet->countOccupied())
                           .arg(file, sim.linkPath())
                           .toUtf8());

    // Starts from the old memory and lets the sheet overwrite its share; whatever CopySheetToImage
    // leaves alone must come back from the receiver unchanged.
    ReceiverImage expected = original;
    CopySheetToImage(*sheet, expected);
    ReceiverImage held;
    ASSERT_TRUE(sim.dump(&held));
    // Compared as hex so that a failure prints readable bytes.
    EXPECT_EQ(imageBytes(held).toHex(), imageBytes(expected).toHex());
    EXPECT_EQ(sim.status("awake"), 0);

    // The write is in the journal of writes, whole and completed, with its file.
    const CliRun journal = runCli({"journal", "--json"});
    ASSERT_EQ(journal.exitCode, 0) << journal.err.constData();
    const QJsonArray entries = QJsonDocument::fromJson(journal.out).array();
    // No --file was given, so the write and this command must use the same default journal. The
    // count of one holds only if that journal had no entries before this test's write.
    ASSERT_EQ(entries.size(), 1) << journal.out.constData();
    EXPECT_EQ(entries[0].toObject().value("kind").toString(), QStringLiteral("whole"));
    EXPECT_EQ(entries[0].toObject().value("outcome").toString(), QStringLiteral("completed"));
    // The journal keeps the absolute path, so the expected one is made absolute too.
    EXPECT_EQ(entries[0].toObject().value("file").toString(), QFileInfo(file).absoluteFilePath());
    EXPECT_FALSE(entries[0].toObject().value("receiver").toString().isEmpty());
    EXPECT_FALSE(journal.out.contains("24680"));
}

// One way of handing over the PIN, with the exit code that both read and write must end with.
struct PinCase
{
    const char* name;
    const char* envPin;   // CORVALD_PIN; "" = unset
    const char* fileText; // --pin-file content; nullptr = no --pin-file; "-" = a missing file
    int exitCode;
};

void PrintTo(const PinCase& c, std::ostream* os)
{
    *os << c.name;
}

class CliReceiverPin : public ::testing::TestWithParam<PinCase>
{
};

// A receiver that requires its PIN: only the right PIN from a file or the
// environment opens it; anything else ends with exit 3 and writes nothing.
TEST_P(CliReceiverPin, ReadAndWriteNeedTheRightPin)
{
    const PinCase& c = GetParam();
    SimProcess sim;
    ASSERT_TRUE(sim.start({"--random", "9", "--pin", "24680", "--pin-required"}));
    ReceiverImage before;
    ASSERT_TRUE(sim.dump(&before));

    QStringList pinArgs;
    if (c.fileText) {
        const QString pinFile = sim.filePath("pin.txt");
        // For "-" the option is still passed, but with a path that was never created.
        if (QByteArray(c.fileText) != "-") {
            ASSERT_TRUE(writeFile(pinFile, c.fileText));
        }
        pinArgs = {"--pin-file", pinFile};
    }
    const QString out = sim.filePath("out.qel");
    const CliRun read =
        runCli(QStringList{"receiver", "read", "--port", sim.linkPath(), "--out", out} + pinArgs,
               envWithPin(QString::fromLatin1(c.envPin)));
    EXPECT_EQ(read.exitCode, c.exitCode) << read.err.constData();
    // A refused read must not leave an output file behind, not even an empty one.
    EXPECT_EQ(QFile::exists(out), c.exitCode == 0);
    EXPECT_FALSE(read.err.contains("24680"));

    auto sheet = std::make_unique<SettingsSheet>();
    // The numbers must differ from the simulator's starting memory: the last check takes a changed
    // memory as the sign of a write, and writing identical content would look like none.
    CopyImageToSheet(ReceiverModel::RandomMemory(10), *sheet);
    const QString file = sim.filePath("new.qel");
    ASSERT_TRUE(QelFileWriter::write(file, *sheet));
    const CliRun write = runCli(QStringList{"receiver", "write", file, "--port", sim.linkPath()} + pinArgs,
                                envWithPin(QString::fromLatin1(c.envPin)));
    EXPECT_EQ(write.exitCode, c.exitCode) << write.err.constData();
    ReceiverImage after;
    ASSERT_TRUE(sim.dump(&after));
    // Checks both directions: exit code 0 must have changed the memory, and any other must have
    // left it as it was.
    EXPECT_EQ(after == before, c.exitCode != 0);
}

// In fileWinsOverEnv the environment holds the right PIN and the file a wrong one; exit code 3
// shows that a given file decides alone, with no second try from the environment. In rightFile the
// text ends in a newline, which must not count as part of the PIN.
INSTANTIATE_TEST_SUITE_P(
    Sim, CliReceiverPin,
    ::testing::Values(PinCase{"none", "", nullptr, 3}, PinCase{"wrongEnv", "11111", nullptr, 3},
                      PinCase{"rightEnv", "24680", nullptr, 0}, PinCase{"rightFile", "", "24680\n", 0},
                      PinCase{"fileWinsOverEnv", "24680", "11111\n", 3},
                      PinCase{"shortFile", "", "2468\n", 3}, PinCase{"missingFile", "", "-", 3}),
    [](const auto& test) { return std::string(test.param.name); });

// The virtual press reaches the receiver as P frames with the chosen channels.
TEST(CliReceiver, PressSendsTheChosenChannels)
{
    SimProcess sim;
    ReceiverImage memory;
    memory.Clear(true);
    // Channel indexes 0 and 2 are bits 1 and 4 of the mask, so together they match the 5 given to
    // --channels and expected back in pressbits.
    memory.SetChannelTransient(0, true);
    memory.SetChannelTransient(2, true);
    ASSERT_TRUE(writeFile(sim.filePath("memory.bin"), imageBytes(memory)));
    ASSERT_TRUE(sim.start({"--memory", sim.filePath("memory.bin")}));

    const CliRun run = runCli({"receiver", "press", "--port", sim.linkPath(), "--button", "2", "--channels",
                               "5", "--hold-ms", "300"},
                              envWithPin({}));
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_EQ(sim.status("pressbits"), 5);
    // How many frames fit into the hold time depends on timing, so only a minimum is asked for.
    EXPECT_GE(sim.status("pressframes"), 1);
    EXPECT_EQ(sim.status("awake"), 0);
}

// monitor prints each signal as it comes and ends cleanly on SIGINT, signing off.
TEST(CliReceiver, MonitorPrintsSignalsUntilInterrupted)
{
    SimProcess sim;
    ReceiverImage memory = ReceiverModel::RandomMemory(71);
    // Slot 100 counts from 0 and is printed as position 101. The serial word is printed in two
    // parts: its low part 0x123 as 291, and the 0x40000000 bit as (M).
    memory.PutRemote(100, 0x40000123u, 7, 0x4321, false);
    ASSERT_TRUE(writeFile(sim.filePath("memory.bin"), imageBytes(memory)));
    ASSERT_TRUE(sim.start({"--memory", sim.filePath("memory.bin")}));

    auto monitor = startCli({"receiver", "monitor", "--port", sim.linkPath()}, envWithPin({}));
    QByteArray err;
    // A press sent before the command listens could be missed, so the test waits for its message
    // on stderr. The output is collected across rounds because the word may arrive in pieces.
    ASSERT_TRUE(waitUntil([&] {
        monitor->waitForReadyRead(50);
        err += monitor->readAllStandardError();
        return err.contains("monitoring");
    }));
    sim.command(QByteArray("press ") + QByteArray::number(0x40000123u) + " 3");
    // No slot may hold serial 999: the expected line starts with N and has no position.
    sim.command("press 999 1");
    QByteArray out;
    ASSERT_TRUE(waitUntil([&] {
        monitor->waitForReadyRead(50);
        out += monitor->readAllStandardOutput();
        return out.count('\n') >= 2;
    }));
    EXPECT_EQ(out, "T position 101 button 3 serial (M) 291\nN button 1 serial 999\n");

    ::kill(pid_t(monitor->processId()), SIGINT);
    // Exit code 0 shows that the command handled SIGINT itself; the signal's default action would
    // end the process before it could sign off.
    const CliRun run = finishCli(*monitor);
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_EQ(sim.status("awake"), 0);
}

TEST(CliReceiver, PortsListsNamedPortsThatExist)
{
    SimProcess sim;
    ASSERT_TRUE(sim.start({}));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The variable lists paths separated by colons; the second is never created and must be left
    // out of the output.
    env.insert(QStringLiteral("CORVALD_PORTS"), sim.linkPath() + QStringLiteral(":") + sim.filePath("gone"));
    const CliRun run = runCli({"ports"}, env);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.startsWith(sim.linkPath().toLocal8Bit() + '\t')) << run.out.constData();
    EXPECT_FALSE(run.out.contains("gone"));
}
