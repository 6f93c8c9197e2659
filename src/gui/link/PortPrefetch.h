#pragma once

#include <QStringList>

#include <memory>

#include "platform/serial/ProgrammerDiscovery.h"

// Listing the system's serial ports is slow (a udev walk of tens of
// milliseconds), so the first listing runs on a thread of its own while the
// main window is being built. The lister made here answers the discovery's
// first question with that result and every later one through a discovery
// of its own with the standard lister (which re-lists only when the set of
// serial devices changed).
class PortPrefetch
{
public:
    PortPrefetch();
    ~PortPrefetch();
    PortPrefetch(const PortPrefetch&) = delete;
    PortPrefetch& operator=(const PortPrefetch&) = delete;

    // The lister for ProgrammerDiscovery::setLister; explicitPorts are the
    // ports named on the command line (those of the environment are added).
    ProgrammerDiscovery::Lister lister(const QStringList& explicitPorts);

private:
    struct State;
    std::shared_ptr<State> m_state;
};
