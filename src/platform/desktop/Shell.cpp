/*
 * Keeps the process-wide shell: an override, not owned here, wins over a desktop one built on
 * first need.
 */
#include "platform/desktop/Shell.h"

#include "platform/desktop/DesktopShell.h"

namespace {
Shell* g_override = nullptr;
}

Shell& Shell::current()
{
    if (g_override)
        return *g_override;
    static DesktopShell desktop;
    return desktop;
}

Shell* Shell::setCurrent(Shell* shell)
{
    Shell* previous = g_override;
    g_override = shell;
    return previous;
}
