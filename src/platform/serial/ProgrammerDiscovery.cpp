#include "platform/serial/ProgrammerDiscovery.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>

#include <algorithm>

namespace {

QString usbPortName(const QSerialPortInfo& info)
{
#ifdef Q_OS_WIN
    return info.portName();
#else
    // The full path, such as /dev/ttyACM0, since portName() drops the folder.
    return info.systemLocation();
#endif
}

QString usbDescription(const QSerialPortInfo& info)
{
    QString text = info.description().trimmed();
    const QString maker = info.manufacturer().trimmed();
    // The maker goes in front unless the text already contains it: maker "M" with "CDC port" gives
    // "M CDC port", while "M CDC port" stays as it is.
    if (!maker.isEmpty() && !text.contains(maker))
        text = text.isEmpty() ? maker : maker + QLatin1Char(' ') + text;
    if (text.isEmpty())
        text = QStringLiteral("USB serial port");
    // Four hex digits padded with zeros: 0x04D8 shows as 04d8. The bracket stays open for the
    // optional serial number.
    text += QStringLiteral(" (USB %1:%2")
                .arg(info.vendorIdentifier(), 4, 16, QLatin1Char('0'))
                .arg(info.productIdentifier(), 4, 16, QLatin1Char('0'));
    const QString serial = info.serialNumber().trimmed();
    if (!serial.isEmpty())
        text += QStringLiteral(", serial ") + serial;
    text += QLatin1Char(')');
    return text;
}

// What changes when a serial device comes or goes: the names in
// /sys/class/tty, and where each USB one leads. Empty where there is no such
// folder (the list is then made every time).
QString ttySignature()
{
#ifdef Q_OS_LINUX
    const QDir ttys(QStringLiteral("/sys/class/tty"));
    if (!ttys.exists())
        return {};
    QString signature;
    const QStringList names =
        ttys.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : names) {
        signature += name;
        // A device swapped between two ticks may get the same name back; its link target can still
        // differ, which changes the signature.
        if (name.startsWith(QLatin1String("ttyACM")) || name.startsWith(QLatin1String("ttyUSB")))
            signature += QLatin1Char('>') + QFileInfo(ttys.filePath(name)).symLinkTarget();
        signature += QLatin1Char('\n');
    }
    return signature;
#else
    return {};
#endif
}

} // namespace

ProgrammerDiscovery::ProgrammerDiscovery(QObject* parent)
    : QObject(parent), m_lister([this] {
          // The system's port list is costly to make (hundreds of files on
          // Linux); it is made again only when the set of tty devices changed.
          const QString signature = ttySignature();
          // The signature was read before the ports, so a device arriving in between leaves an
          // older one stored and the next call lists again.
          if (signature.isEmpty() || signature != m_ttySignature) {
              m_system = QSerialPortInfo::availablePorts();
              m_ttySignature = signature;
          }
          const QList<QSerialPortInfo>& system = m_system;
          ProgrammerPortList list = programmersAmong(system);
          for (const QString& name : m_explicit) {
              // A named port is present while its path exists (a dangling
              // symlink counts as gone) or the system lists it (COM5).
              const bool listed =
                  std::any_of(system.cbegin(), system.cend(), [&](const QSerialPortInfo& info) {
                      return info.portName() == name || info.systemLocation() == name;
                  });
              if (listed || QFileInfo::exists(name))
                  list.append({name, QStringLiteral("serial port named by the user")});
          }
          return list;
      })
{
    // The lister reads m_explicit when called, not here, so later setExplicitPorts() calls take
    // effect in it.
    m_explicit = portsFromEnvironment();
    m_timer.setInterval(IntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &ProgrammerDiscovery::onTick);
}

void ProgrammerDiscovery::setLister(Lister lister)
{
    m_lister = std::move(lister);
}

void ProgrammerDiscovery::setExplicitPorts(const QStringList& paths)
{
    QStringList all = paths;
    // The environment's ports survive each call, after the given ones: paths A, B with A:C in the
    // environment give A, B, C.
    for (const QString& path : portsFromEnvironment()) {
        if (!all.contains(path))
            all.append(path);
    }
    m_explicit = all;
}

ProgrammerPortList ProgrammerDiscovery::listNow() const
{
    ProgrammerPortList raw = m_lister();
    ProgrammerPortList unique;
    // The first entry of a name wins, so with the default lister a USB port also named by the user
    // keeps its USB description.
    for (const ProgrammerPort& port : raw) {
        const bool seen = std::any_of(unique.cbegin(), unique.cend(),
                                      [&](const ProgrammerPort& p) { return p.name == port.name; });
        if (!seen)
            unique.append(port);
    }
    return unique;
}

bool ProgrammerDiscovery::isListed(const QString& name) const
{
    return std::any_of(m_ports.cbegin(), m_ports.cend(),
                       [&](const ProgrammerPort& p) { return p.name == name; });
}

void ProgrammerDiscovery::refresh()
{
    ProgrammerPortList now = listNow();
    if (now == m_ports)
        return;
    // Stored before the signals, so slots that ask isListed() or ports() see the new list.
    m_ports = std::move(now);
    Q_EMIT devicesChanged();
    Q_EMIT connectedPortPresent(connectedPortListed());
}

void ProgrammerDiscovery::start()
{
    // Filled without signals: ports already present at the start are not announced, and the first
    // timed comparison comes one interval later.
    m_ports = listNow();
    m_timer.start();
}

void ProgrammerDiscovery::stop()
{
    m_timer.stop();
}

void ProgrammerDiscovery::setConnectedPort(const QString& name)
{
    m_connected = name;
}

bool ProgrammerDiscovery::connectedPortListed() const
{
    return !m_connected.isEmpty() && isListed(m_connected);
}

void ProgrammerDiscovery::onTick()
{
    refresh();
}

ProgrammerPortList ProgrammerDiscovery::programmersAmong(const QList<QSerialPortInfo>& infos)
{
    ProgrammerPortList list;
    for (const QSerialPortInfo& info : infos) {
        if (!info.hasVendorIdentifier() || !info.hasProductIdentifier())
            continue;
        if (info.vendorIdentifier() != VendorId || info.productIdentifier() != ProductId)
            continue;
        list.append({usbPortName(info), usbDescription(info)});
    }
    return list;
}

QStringList ProgrammerDiscovery::portsFromEnvironment()
{
    const QString value = qEnvironmentVariable("CORVALD_PORTS");
    // ';' on Windows, where ':' follows every drive letter.
    return value.split(QDir::listSeparator(), Qt::SkipEmptyParts);
}
