// Programmer discovery: the listed ports, the device-change event and the
// connected port's presence that drives the link's reconnection.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/serial/ProgrammerDiscovery.h"

namespace {

struct Recorder
{
    int changes = 0;
    std::vector<bool> presence;
};

void watch(ProgrammerDiscovery& discovery, Recorder& recorder)
{
    QObject::connect(&discovery, &ProgrammerDiscovery::devicesChanged, [&recorder] { ++recorder.changes; });
    QObject::connect(&discovery, &ProgrammerDiscovery::connectedPortPresent,
                     [&recorder](bool present) { recorder.presence.push_back(present); });
}

} // namespace

TEST(LinkDiscovery, ConnectedPortPresenceFollowsTheList)
{
    ProgrammerPortList system = {{"/dev/ttyACM0", "programmer A"}, {"/dev/ttyACM1", "programmer B"}};
    ProgrammerDiscovery discovery;
    discovery.setLister([&] { return system; });
    Recorder recorder;
    watch(discovery, recorder);

    discovery.refresh();
    EXPECT_EQ(recorder.changes, 1);
    EXPECT_EQ(discovery.ports(), system); // in the order the system gives them
    // Not connected: every refill says "not present".
    EXPECT_EQ(recorder.presence, std::vector<bool>{false});

    discovery.setConnectedPort("/dev/ttyACM1");
    discovery.refresh(); // nothing changed: no event
    EXPECT_EQ(recorder.changes, 1);

    system.removeLast(); // the connected programmer is unplugged
    discovery.refresh();
    system.append(ProgrammerPort{"/dev/ttyUSB3", "another device"}); // an unrelated device comes
    discovery.refresh();
    system.append(ProgrammerPort{"/dev/ttyACM1", "programmer B"}); // and the programmer is back
    discovery.refresh();
    EXPECT_EQ(recorder.changes, 4);
    EXPECT_EQ(recorder.presence, (std::vector<bool>{false, false, false, true}));
}

// Named ports count as present while their path exists; a dangling symlink
// (an unplugged simulator) does not.
TEST(LinkDiscovery, NamedPortsArePresentWhileTheirPathExists)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("device");
    const QString link = dir.filePath("link");
    ASSERT_TRUE(QFile(target).open(QIODevice::WriteOnly));
    ASSERT_TRUE(QFile::link(target, link));

    qunsetenv("CORVALD_PORTS");
    ProgrammerDiscovery discovery;
    discovery.setExplicitPorts({link});
    discovery.setConnectedPort(link);
    Recorder recorder;
    watch(discovery, recorder);

    discovery.refresh();
    EXPECT_TRUE(discovery.isListed(link));
    EXPECT_TRUE(discovery.connectedPortListed());

    ASSERT_TRUE(QFile::remove(target));
    discovery.refresh();
    EXPECT_FALSE(discovery.isListed(link));
    ASSERT_FALSE(recorder.presence.empty());
    EXPECT_FALSE(recorder.presence.back());
}

TEST(LinkDiscovery, EnvironmentNamesPortsSeparatedByColons)
{
    qputenv("CORVALD_PORTS", "/tmp/a::/dev/pts/7:");
    EXPECT_EQ(ProgrammerDiscovery::portsFromEnvironment(), (QStringList{"/tmp/a", "/dev/pts/7"}));
    qunsetenv("CORVALD_PORTS");
}
