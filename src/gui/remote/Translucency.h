#pragma once

// Whether the desktop blends windows with per-pixel alpha. Under X11 that
// needs a compositing manager (the owner of the _NET_WM_CM_Sn selection);
// without one a translucent window would show black where it is
// transparent, so the floating remote is then shaped from its alpha mask
// and drawn opaque. Every other platform composes windows itself.
namespace Translucency {

bool perPixelAlpha();

} // namespace Translucency
