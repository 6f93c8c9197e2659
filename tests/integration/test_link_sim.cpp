// The link against orv-sim over a real pty: whole transfers byte-exact, also
// through late, lost, corrupted and busy answers together, an unplug and
// remote signals in the middle.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "core/link/AnswerFrame.h"
#include "core/link/ImageSheetCopy.h"
#include "core/link/Qel_Orv_Wr727Tx.h"
#include "core/link/ReceiverModel.h"
#include "core/sheet/QelFileWriter.h"
#include "core/sheet/SettingsSheet.h"
#include "platform/serial/ProgrammerDiscovery.h"
#include "platform/serial/QtSerialPort.h"
#include "platform/serial/SerialOpenFailure.h"
#include "support/SimProcess.h"

namespace {

ReceiverImage randomBytes(std::uint32_t seed)
{
    std::mt19937 random(seed);
    ReceiverImage image;
    for (auto& byte : image.bytes())
        byte = std::uint8_t(random());
    return image;
}

bool writeMemoryFile(const QString& path, const ReceiverImage& image)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(reinterpret_cast<const char*>(image.bytes().data()),
                                                         ReceiverImage::Size) == ReceiverImage::Size;
}

// The link as the main window drives it: the programmer's presence follows
// discovery, and every received frame is popped.
class LinkDriver
{
public:
    explicit LinkDriver(const QString& port) : m_port(port), m_link(QtSerialPort::factory())
    {
        m_discovery.setExplicitPorts({port});
        m_discovery.setConnectedPort(port);
        QObject::connect(&m_discovery, &ProgrammerDiscovery::connectedPortPresent,
                         [this](bool present) { m_link.SetPortPresent(present); });
    }
    ~LinkDriver() { m_link.Close(); }

    bool open()
    {
        m_discovery.refresh();
        return m_link.Open(m_port);
    }

    // One dispatch tick: discovery, then the answer queue.
    void pump()
    {
        m_discovery.refresh();
        if (m_link.IsReconnecting())
            sawReconnect = true;
        while (const AnswerFrame* frame = m_link.PopAnswer())
            frames.push_back(*frame);
    }

    bool waitFor(const std::function<bool()>& done, int ceilingMs = SimProcess::CeilingMs)
    {
        return waitUntil(
            [&] {
                pump();
                return done();
            },
            ceilingMs);
    }

    bool connect()
    {
        return open() && waitFor([this] { return m_link.PinCheckDone(); });
    }

    Qel_Orv_Wr727Tx& link() { return m_link; }
    std::vector<AnswerFrame> frames;
    bool sawReconnect = false;

private:
    QString m_port;
    Qel_Orv_Wr727Tx m_link;
    ProgrammerDiscovery m_discovery;
};

struct FaultCase
{
    const char* name;
    QStringList options;
};

void PrintTo(const FaultCase& c, std::ostream* os)
{
    *os << c.name;
}

class LinkTransfer : public ::testing::TestWithParam<FaultCase>
{
};

const FaultCase FaultCases[] = {
    {"clean", {}},
    {"faults",
     {"--late", "0.05", "--late-ms", "300", "--drop", "0.05", "--corrupt", "0.01", "--busy", "0.05", "--seed",
      "7"}},
};

} // namespace

TEST_P(LinkTransfer, WholeReadIsByteExact)
{
    SimProcess sim;
    const ReceiverImage memory = randomBytes(11);
    ASSERT_TRUE(writeMemoryFile(sim.filePath("memory.bin"), memory));
    ASSERT_TRUE(sim.start(QStringList{"--memory", sim.filePath("memory.bin")} + GetParam().options));

    LinkDriver driver(sim.linkPath());
    ASSERT_TRUE(driver.connect());
    Qel_Orv_Wr727Tx& link = driver.link();
    ASSERT_TRUE(driver.waitFor([&] { return link.StartReadAll() || link.ReadAllRunning(); }));
    ASSERT_TRUE(driver.waitFor([&] { return link.ReadAllDone(); }));

    EXPECT_TRUE(link.Image() == memory);
    if (!GetParam().options.isEmpty()) {
        EXPECT_GT(sim.status("late"), 0);
    }
}

TEST_P(LinkTransfer, WholeWriteIsByteExact)
{
    SimProcess sim;
    ASSERT_TRUE(sim.start(QStringList{"--random", "21"} + GetParam().options));

    LinkDriver driver(sim.linkPath());
    ASSERT_TRUE(driver.connect());
    Qel_Orv_Wr727Tx& link = driver.link();
    const ReceiverImage wanted = randomBytes(22);
    link.SetImage(wanted);
    ASSERT_TRUE(driver.waitFor([&] { return link.StartWriteAll() || link.WriteAllRunning(); }));
    ASSERT_TRUE(driver.waitFor([&] { return link.WriteAllDone(); }));

    ReceiverImage held;
    ASSERT_TRUE(sim.dump(&held));
    EXPECT_TRUE(held == wanted);
    if (!GetParam().options.isEmpty()) {
        EXPECT_GT(sim.status("late"), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Sim, LinkTransfer, ::testing::ValuesIn(FaultCases),
                         [](const ::testing::TestParamInfo<FaultCase>& c) {
                             return std::string(c.param.name);
                         });

// The programmer disappears in the middle of a transfer and comes back: the
// link waits while its port is gone, reconnects, and the transfer ends
// byte-exact.
TEST(LinkSim, ReadAndWriteSurviveAnUnplug)
{
    SimProcess sim;
    const ReceiverImage memory = randomBytes(31);
    ASSERT_TRUE(writeMemoryFile(sim.filePath("memory.bin"), memory));
    ASSERT_TRUE(sim.start({"--memory", sim.filePath("memory.bin"), "--wire-timing"}));

    LinkDriver driver(sim.linkPath());
    ASSERT_TRUE(driver.connect());
    Qel_Orv_Wr727Tx& link = driver.link();

    ASSERT_TRUE(driver.waitFor([&] { return link.StartReadAll() || link.ReadAllRunning(); }));
    ASSERT_TRUE(driver.waitFor([&] { return link.TransferPercent() >= 20; }));
    // Longer than the 2.5 s the link needs to notice a silent line, so it
    // finds the port gone and waits in its reconnecting state.
    sim.command("unplug 4");
    ASSERT_FALSE(sim.waitForLine("unplugged").isEmpty());
    ASSERT_TRUE(driver.waitFor([&] { return link.ReadAllDone(); }, 120000));
    EXPECT_TRUE(driver.sawReconnect);
    EXPECT_TRUE(link.Image() == memory);

    const ReceiverImage wanted = randomBytes(32);
    link.SetImage(wanted);
    driver.sawReconnect = false;
    ASSERT_TRUE(driver.waitFor([&] { return link.StartWriteAll() || link.WriteAllRunning(); }));
    ASSERT_TRUE(driver.waitFor([&] { return link.TransferPercent() >= 20; }));
    sim.command("unplug 4");
    ASSERT_FALSE(sim.waitForLine("unplugged").isEmpty());
    ASSERT_TRUE(driver.waitFor([&] { return link.WriteAllDone(); }, 120000));
    EXPECT_TRUE(driver.sawReconnect);
    ReceiverImage held;
    ASSERT_TRUE(sim.dump(&held));
    EXPECT_TRUE(held == wanted);
}

// Remote signals arriving while a whole read runs are queued as T and N
// frames, and the read still ends byte-exact (the signal's counter reaches
// the image either through the T frame or through the counter planes).
TEST(LinkSim, SignalsDuringATransfer)
{
    SimProcess sim;
    ReceiverImage memory = ReceiverModel::RandomMemory(41);
    memory.PutRemote(100, 0x40000123u, 7, 0x4321, false);
    ASSERT_TRUE(writeMemoryFile(sim.filePath("memory.bin"), memory));
    ASSERT_TRUE(sim.start({"--memory", sim.filePath("memory.bin"), "--wire-timing"}));

    LinkDriver driver(sim.linkPath());
    ASSERT_TRUE(driver.connect());
    Qel_Orv_Wr727Tx& link = driver.link();
    ASSERT_TRUE(driver.waitFor([&] { return link.StartReadAll() || link.ReadAllRunning(); }));
    const int marks[] = {10, 45, 85};
    for (int mark : marks) {
        ASSERT_TRUE(driver.waitFor([&] { return link.TransferPercent() >= mark; }));
        sim.command(QByteArray("press ") + QByteArray::number(0x40000123u) + " 2");
        ASSERT_EQ(sim.waitForLine("pressed"), "pressed T");
    }
    sim.command("press 999 4");
    ASSERT_EQ(sim.waitForLine("pressed"), "pressed N");
    ASSERT_TRUE(driver.waitFor([&] { return link.ReadAllDone(); }, 120000));

    int tFrames = 0;
    int nFrames = 0;
    for (const AnswerFrame& frame : driver.frames) {
        if (frame.command() == 'T') {
            ++tFrames;
            EXPECT_EQ(frame.slot(), 100);
            EXPECT_EQ(frame.button(), 2);
            EXPECT_EQ(frame.serialWord(), 0x40000123u);
        } else if (frame.command() == 'N') {
            ++nFrames;
            EXPECT_EQ(frame.button(), 4);
            EXPECT_EQ(frame.serialWord(), 999u);
        }
    }
    EXPECT_EQ(tFrames, 3);
    EXPECT_EQ(nFrames, 1);
    ReceiverImage held;
    ASSERT_TRUE(sim.dump(&held));
    EXPECT_TRUE(link.Image() == held);
    EXPECT_EQ(link.GetRemote(100).Counter, 10);
}

// Each (re)connection reads the version and the receiver's PIN; the sign-off
// silences the receiver until the next open wakes it with "Z".
TEST(LinkSim, VersionPinAndSignOffAcrossReopens)
{
    SimProcess sim;
    ASSERT_TRUE(sim.start({"--firmware", "2.6", "--multi", "--pin", "40312", "--pin-required"}));

    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        LinkDriver driver(sim.linkPath());
        ASSERT_TRUE(driver.connect());
        Qel_Orv_Wr727Tx& link = driver.link();
        EXPECT_EQ(link.Version().Major, 2);
        EXPECT_EQ(link.Version().Minor, 6);
        EXPECT_TRUE(link.IsMulti());
        EXPECT_TRUE(link.PinRequired());
        EXPECT_EQ(link.PinText(), QStringLiteral("40312"));
        ASSERT_TRUE(link.SignOff());
        EXPECT_TRUE(link.WaitForWritten(5000));
        EXPECT_FALSE(link.RequestVersion());
        link.Close();
    }
}

TEST(LinkSim, OpenFailuresAreWorded)
{
    SimProcess sim;
    ASSERT_TRUE(sim.start({}));

    QtSerialPort holder;
    SerialPortError error;
    ASSERT_TRUE(holder.open(sim.linkPath(), &error));

    QtSerialPort second;
    EXPECT_FALSE(second.open(sim.linkPath(), &error));
    EXPECT_EQ(error.kind, SerialPortError::Kind::Busy);
    EXPECT_TRUE(error.text.contains(QStringLiteral("busy")));

    EXPECT_FALSE(second.open(sim.filePath("no-such-port"), &error));
    EXPECT_EQ(error.kind, SerialPortError::Kind::NotFound);
}

TEST(LinkSim, PermissionFailureNamesTheGroupAndTheFix)
{
    SerialOpenFailure::Facts facts;
    facts.name = QStringLiteral("/dev/ttyACM0");
    facts.accessDenied = true;
    facts.group = QStringLiteral("dialout");
    const SerialPortError error = SerialOpenFailure::fromFacts(facts);
    EXPECT_EQ(error.kind, SerialPortError::Kind::PermissionDenied);
    EXPECT_TRUE(error.text.contains(QStringLiteral("'dialout'")));
    EXPECT_TRUE(error.text.contains(QStringLiteral("usermod -aG dialout")));
    EXPECT_TRUE(error.text.contains(QStringLiteral("log in again")));
}

// The simulator's memory can come from a settings file, and --save keeps it
// on exit as the receiver last held it.
TEST(LinkSim, SimulatorMemoryFromASettingsFileAndSavedOnExit)
{
    SimProcess sim;
    auto sheet = std::make_unique<SettingsSheet>();
    CopyImageToSheet(ReceiverModel::RandomMemory(51), *sheet);
    const QString file = sim.filePath("start.qel");
    ASSERT_TRUE(QelFileWriter::write(file, *sheet));
    ASSERT_TRUE(sim.start({"--qel", file, "--save", sim.filePath("saved.bin")}));

    ReceiverImage held;
    ASSERT_TRUE(sim.dump(&held));
    auto fromSim = std::make_unique<SettingsSheet>();
    CopyImageToSheet(held, *fromSim);
    for (int s = 0; s < SettingsSheet::RemoteCount; ++s)
        ASSERT_TRUE(fromSim->Remotes[std::size_t(s)] == sheet->Remotes[std::size_t(s)]) << "slot " << s;
    for (int c = 0; c < SettingsSheet::ChannelCount; ++c)
        EXPECT_TRUE(fromSim->Channels[std::size_t(c)] == sheet->Channels[std::size_t(c)]) << "channel " << c;

    sim.command("press 5 1"); // no such remote: memory unchanged, an N frame
    ASSERT_EQ(sim.waitForLine("pressed"), "pressed N");
    EXPECT_EQ(sim.quit(), 0);
    QFile saved(sim.filePath("saved.bin"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(),
              QByteArray(reinterpret_cast<const char*>(held.bytes().data()), ReceiverImage::Size));
    EXPECT_FALSE(QFile::exists(sim.linkPath()));
}

// The port's read really blocks (an idle link costs nothing), yet returns at
// once for bytes or for a wake-up from another thread; wake-ups do not pile up.
TEST(LinkSim, PortReadWaitsForBytesOrAWakeUp)
{
    SimProcess sim;
    ASSERT_TRUE(sim.start({}));
    QtSerialPort port;
    SerialPortError error;
    ASSERT_TRUE(port.open(sim.linkPath(), &error));
    port.configure();
    std::uint8_t buffer[64];

    port.wakeUp();
    port.wakeUp();
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(port.read(buffer, sizeof buffer, 20000), 0);
    EXPECT_LT(clock.elapsed(), 15000);
    clock.restart();
    EXPECT_EQ(port.read(buffer, sizeof buffer, 300), 0); // the two wake-ups were one
    EXPECT_GE(clock.elapsed(), 250);

    std::thread waker([&port] {
        QThread::msleep(100);
        port.wakeUp();
    });
    clock.restart();
    EXPECT_EQ(port.read(buffer, sizeof buffer, 20000), 0);
    EXPECT_LT(clock.elapsed(), 15000);
    waker.join();

    const std::uint8_t version[] = {'O', 'V', 'V', 'O' ^ 'V' ^ 'V'};
    ASSERT_EQ(port.write(version, sizeof version), 4);
    std::int64_t got = 0;
    while (got < 5) {
        const std::int64_t n = port.read(buffer + got, sizeof buffer - std::size_t(got), 20000);
        ASSERT_GT(n, 0);
        got += n;
    }
    EXPECT_EQ(buffer[2], 'V');
    EXPECT_EQ(buffer[3], 0x27);
}

// For scripts: --version names the program, and --no-stdin keeps it running
// with stdin closed until a signal ends it cleanly.
TEST(LinkSim, SimulatorVersionAndNoStdin)
{
    QProcess version;
    version.start(SimProcess::binary(QStringLiteral("orv-sim")), {QStringLiteral("--version")});
    ASSERT_TRUE(version.waitForFinished(SimProcess::CeilingMs));
    EXPECT_EQ(version.exitCode(), 0);
    EXPECT_EQ(version.readAllStandardOutput(), QByteArray("orv-sim " CORVALD_VERSION "\n"));

    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("link"));
    QProcess sim;
    sim.start(SimProcess::binary(QStringLiteral("orv-sim")), {"--link", link, "--no-stdin"});
    ASSERT_TRUE(sim.waitForStarted(SimProcess::CeilingMs));
    sim.closeWriteChannel();
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(link); }));
    LinkDriver driver(link);
    ASSERT_TRUE(driver.connect()); // still serving after the end of its stdin
    driver.link().Close();
    sim.terminate(); // SIGTERM
    ASSERT_TRUE(sim.waitForFinished(SimProcess::CeilingMs));
    EXPECT_EQ(sim.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(sim.exitCode(), 0);
    EXPECT_FALSE(QFile::exists(link));
}
