// corvald-cli receiver commands when the link fails, end to end: exit code 4
// with the reason on stderr and never an output file. The time rules behind
// them (10 s without progress, 30 s lost, the PIN check after a reconnection)
// are the session's, tested on a fake clock in the unit tests; transfers
// through faults and an unplug are the link's own integration tests.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

#include "platform/serial/QtSerialPort.h"
#include "support/SimProcess.h"

namespace {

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
    EXPECT_TRUE(run.err.startsWith("corvald-cli: no such port: " + dir.filePath("no-port").toLocal8Bit()))
        << run.err.constData();
    EXPECT_TRUE(run.out.isEmpty());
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
    EXPECT_TRUE(run.err.startsWith("corvald-cli: ")) << run.err.constData();
    EXPECT_TRUE(run.err.contains("busy")) << run.err.constData();
}

// One programmer is driven by one program, whichever name reaches it: a
// link and the device's real path are one port, for root too.
TEST(CliReceiverFailures, PortIsBusyThroughAnyOfItsNames)
{
    SimProcess sim;
    ASSERT_TRUE(sim.start({}));
    const QString device = QFileInfo(sim.linkPath()).canonicalFilePath();
    ASSERT_FALSE(device.isEmpty());
    const QString other = sim.filePath(QStringLiteral("other-name"));
    ASSERT_TRUE(QFile::link(device, other));
    const QString sheet = sim.filePath(QStringLiteral("sheet.qel"));
    ASSERT_EQ(runCli({"sheet", "new", sheet}, plainEnv()).exitCode, 0);

    const long long requestsBefore = sim.requests();
    QtSerialPort holder;
    SerialPortError error;
    ASSERT_TRUE(holder.open(device, &error)) << qPrintable(error.text);
    QtSerialPort second;
    EXPECT_FALSE(second.open(other, &error));
    EXPECT_EQ(error.kind, SerialPortError::Kind::Busy);

    const CliRun run = runCli({"receiver", "write", sheet, "--port", other}, plainEnv());
    EXPECT_EQ(run.exitCode, 4);
    EXPECT_TRUE(run.err.startsWith("corvald-cli: the port " + other.toLocal8Bit() + " is busy"))
        << run.err.constData();
    EXPECT_EQ(sim.requests(), requestsBefore) << "nothing reached the receiver";
}

TEST(CliReceiverFailures, NoAnswerWithinTenSeconds)
{
    SilentPty pty;
    ASSERT_FALSE(pty.path().isEmpty());
    const CliRun run = runCli({"receiver", "info", "--port", pty.path()}, plainEnv());
    EXPECT_EQ(run.exitCode, 4);
    EXPECT_TRUE(run.err.startsWith("corvald-cli: no answer from the receiver on " + pty.path().toLocal8Bit() +
                                   " within 10 s"))
        << run.err.constData();
    EXPECT_TRUE(run.out.isEmpty());
}
