/*
 * Starts one port listing on its own thread at construction and hands out a lister that uses the
 * result once. The future's validity is the switch: it is valid until the first get, and later
 * calls go to the second discovery. The lister holds its own reference to the state, so it can
 * outlive the PortPrefetch.
 */
#include "gui/link/PortPrefetch.h"

#include <QFileInfo>
#include <QSerialPortInfo>

#include <algorithm>
#include <future>

struct PortPrefetch::State
{
    std::future<QList<QSerialPortInfo>> first;
    std::unique_ptr<ProgrammerDiscovery> later;
};

PortPrefetch::PortPrefetch() : m_state(std::make_shared<State>())
{
    // The async policy forces a thread; the default one could defer the listing until get.
    m_state->first = std::async(std::launch::async, [] { return QSerialPortInfo::availablePorts(); });
}

PortPrefetch::~PortPrefetch()
{
    // Never leave the thread running past the window that wanted its answer.
    if (m_state->first.valid())
        m_state->first.wait();
}

ProgrammerDiscovery::Lister PortPrefetch::lister(const QStringList& explicitPorts)
{
    m_state->later = std::make_unique<ProgrammerDiscovery>();
    m_state->later->setExplicitPorts(explicitPorts);
    QStringList named = explicitPorts;
    for (const QString& path : ProgrammerDiscovery::portsFromEnvironment())
        if (!named.contains(path))
            named.append(path);

    return [state = m_state, named] {
        if (!state->first.valid())
            return state->later->listNow();
        // Waits if the listing is still running, and leaves the future invalid, so the next call
        // takes the branch above.
        const QList<QSerialPortInfo> system = state->first.get();
        ProgrammerPortList list = ProgrammerDiscovery::programmersAmong(system);
        for (const QString& name : named) {
            // As the standard lister: a named port counts while its path
            // exists or the system lists it.
            const bool listed = std::any_of(system.cbegin(), system.cend(), [&](const QSerialPortInfo& info) {
                return info.portName() == name || info.systemLocation() == name;
            });
            if (listed || QFileInfo::exists(name))
                list.append({name, QStringLiteral("serial port named by the user")});
        }
        return list;
    };
}
