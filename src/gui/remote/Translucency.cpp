/*
 * Answers whether windows are blended: on an X11 connection by asking the server for the owner of
 * the compositor's selection, otherwise with a plain true.
 */
#include "gui/remote/Translucency.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#if defined(CORVALD_HAVE_XCB) && QT_CONFIG(xcb)
#include <QByteArray>

#include <cstdint>
#include <cstdlib>
#include <xcb/xcb.h>
#endif

namespace Translucency {

#if defined(CORVALD_HAVE_XCB) && QT_CONFIG(xcb)

namespace {

bool compositorRuns(xcb_connection_t* connection)
{
    int screen = 0;
    char* host = nullptr;
    int display = 0;
    // A null name means the DISPLAY variable. Zero is failure, in which case there is no host to
    // free.
    if (xcb_parse_display(nullptr, &host, &display, &screen) != 0)
        std::free(host);
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screen);
    // The 1 asks for the atom only if it exists already: on screen 0, a server that does not know
    // _NET_WM_CM_S0 answers XCB_ATOM_NONE, so nobody can own it.
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, std::uint16_t(name.size()), name.constData()), nullptr);
    if (!atom)
        return false;
    const xcb_atom_t selection = atom->atom;
    std::free(atom);
    if (selection == XCB_ATOM_NONE)
        return false;
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
    const bool owned = owner && owner->owner != XCB_WINDOW_NONE;
    std::free(owner);
    return owned;
}

} // namespace

bool perPixelAlpha()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return true;
    return compositorRuns(x11->connection());
}

#else

bool perPixelAlpha()
{
    return true;
}

#endif

} // namespace Translucency
