#pragma once

#include <QStringList>

#include <memory>

#include "serial/ProgrammerDiscovery.h"

// Listing the system's serial ports is slow (a udev walk of tens of
// milliseconds), so the first listing runs on a thread of its own while the
// main window is being built. The lister made here answers the discovery's
// first question with that result and every later one by listing afresh,
// with the same rules as the discovery's own lister.
class PortPrefetch
{
public:
    PortPrefetch();
    ~PortPrefetch();
    PortPrefetch(const PortPrefetch&) = delete;
    PortPrefetch& operator=(const PortPrefetch&) = delete;

    // The lister for ProgrammerDiscovery::setLister; explicitPorts are the
    // ports named on the command line or in the environment.
    ProgrammerDiscovery::Lister lister(const QStringList& explicitPorts);

private:
    struct State;
    std::shared_ptr<State> m_state;
};
