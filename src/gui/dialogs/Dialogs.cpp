/*
 * Hands out the dialogs in force: the installed override, otherwise a widget-based instance built
 * on first use.
 */
#include "gui/dialogs/Dialogs.h"

#include "gui/dialogs/WidgetDialogs.h"

namespace {
Dialogs* g_override = nullptr;
}

Dialogs& Dialogs::current()
{
    if (g_override)
        return *g_override;
    static WidgetDialogs widgets;
    return widgets;
}

Dialogs* Dialogs::setCurrent(Dialogs* dialogs)
{
    Dialogs* previous = g_override;
    g_override = dialogs;
    return previous;
}
