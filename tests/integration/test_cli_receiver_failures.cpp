// corvald-cli receiver commands when the link fails: exit code 4 with a clear
// message, and never a partial output file; and transfers that end
// byte-exact through injected faults and an unplug.
#include <gtest/gtest.h>

#include <QFile>

#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

#include "core/link/ImageSheetCopy.h"
#include "core/link/ReceiverModel.h"
#include "core/sheet/QelFileReader.h"
#include "core/sheet/QelFileWriter.h"
#include "core/sheet/SettingsSheet.h"
#include "platform/serial/QtSerialPort.h"
#include "support/SimProcess.h"

namespace {

const QStringList Faults = {"--drop", "0.1", "--corrupt", "0.01", "--busy", "0.05", "--seed", "5"};

QProcessEnvironment plainEnv()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("CORVALD_PIN"));
    env.remove(QStringLiteral("CORVALD_PORTS"));
    return env;
}

// A pty nobody answers on.
class SilentPty
{
public:
    SilentPty()
    {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master >= 0 && ::grantpt(m_master) == 0 && ::unlockpt(m_master) == 0)
            m_path = QString::fromLocal8Bit(::ptsname(m_master));
    }
    ~SilentPty()
    {
        if (m_master >= 0)
            ::close(m_master);
    }
    const QString& path() const { return m_path; }

private:
    int m_master = -1;
    QString m_path;
};

} // namespace

TEST(CliReceiverFailures, NoSuchPort)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("out.qel");
    const CliRun run =
        runCli({"receiver", "read", "--port", dir.filePath("no-port"), "--out", out}, plainEnv());
    EXPECT_EQ(run.exitCode, 4);
    EXPECT_TRUE(run.err.contains("No such port")) << run.err.constData();
    EXPECT_FALSE(QFile::exists(out));
}

TEST(CliReceiverFailures, BusyPort)
{
    SimProcess sim;
    ASSERT_TRUE(sim.start({}));
    QtSerialPort holder;
    SerialPortError error;
    ASSERT_TRUE(holder.open(sim.linkPath(), &error));
    const CliRun run = runCli({"receiver", "info", "--port", sim.linkPath()}, plainEnv());
    EXPECT_EQ(run.exitCode, 4);
    EXPECT_TRUE(run.err.contains("busy")) << run.err.constData();
}

TEST(CliReceiverFailures, NoAnswerWithinTenSeconds)
{
    SilentPty pty;
    ASSERT_FALSE(pty.path().isEmpty());
    const CliRun run = runCli({"receiver", "info", "--port", pty.path()}, plainEnv());
    EXPECT_EQ(run.exitCode, 4);
    EXPECT_TRUE(run.err.contains("No answer")) << run.err.constData();
    EXPECT_TRUE(run.out.isEmpty());
}

// The programmer goes away during a read and stays away: after 30 s the
// command gives up, and the output file is never made.
TEST(CliReceiverFailures, ReceiverLostForGood)
{
    SimProcess sim;
    ASSERT_TRUE(sim.start({"--random", "3", "--wire-timing"}));
    const QString out = sim.filePath("out.qel");
    auto cli = startCli({"receiver", "read", "--port", sim.linkPath(), "--out", out}, plainEnv());
    ASSERT_TRUE(waitUntil([&] { return sim.requests() >= 30; }));
    sim.command("unplug 600");
    const CliRun run = finishCli(*cli);
    EXPECT_EQ(run.exitCode, 4);
    EXPECT_TRUE(run.err.contains("lost")) << run.err.constData();
    EXPECT_FALSE(QFile::exists(out));
}

// Faults on every answer and an unplug in the middle: the read's file holds
// exactly the receiver's numbers.
TEST(CliReceiverFailures, ReadThroughFaultsAndAnUnplug)
{
    SimProcess sim;
    ASSERT_TRUE(sim.start(QStringList{"--random", "13", "--wire-timing"} + Faults));
    ReceiverImage memory;
    ASSERT_TRUE(sim.dump(&memory));
    const QString out = sim.filePath("out.qel");
    auto cli = startCli({"receiver", "read", "--port", sim.linkPath(), "--out", out}, plainEnv());
    ASSERT_TRUE(waitUntil([&] { return sim.requests() >= 60; }));
    sim.command("unplug 4");
    const CliRun run = finishCli(*cli);
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();

    auto expected = std::make_unique<SettingsSheet>();
    CopyImageToSheet(memory, *expected);
    auto got = std::make_unique<SettingsSheet>();
    ASSERT_TRUE(QelFileReader().read(out, *got).isEmpty());
    for (int s = 0; s < SettingsSheet::RemoteCount; ++s)
        ASSERT_TRUE(got->Remotes[std::size_t(s)] == expected->Remotes[std::size_t(s)]) << "slot " << s;
    for (int c = 0; c < SettingsSheet::ChannelCount; ++c)
        EXPECT_TRUE(got->Channels[std::size_t(c)] == expected->Channels[std::size_t(c)]) << "channel " << c;
}

// The same for a write: it ends 0 only once the receiver holds every block.
TEST(CliReceiverFailures, WriteThroughFaultsAndAnUnplug)
{
    SimProcess sim;
    ASSERT_TRUE(sim.start(QStringList{"--random", "14", "--wire-timing"} + Faults));
    ReceiverImage expected;
    ASSERT_TRUE(sim.dump(&expected));
    auto sheet = std::make_unique<SettingsSheet>();
    CopyImageToSheet(ReceiverModel::RandomMemory(15), *sheet);
    const QString file = sim.filePath("new.qel");
    ASSERT_TRUE(QelFileWriter::write(file, *sheet).isEmpty());
    CopySheetToImage(*sheet, expected);

    auto cli = startCli({"receiver", "write", file, "--port", sim.linkPath()}, plainEnv());
    ASSERT_TRUE(waitUntil([&] { return sim.requests() >= 60; }));
    sim.command("unplug 4");
    const CliRun run = finishCli(*cli);
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    ReceiverImage held;
    ASSERT_TRUE(sim.dump(&held));
    EXPECT_TRUE(held == expected);
}
