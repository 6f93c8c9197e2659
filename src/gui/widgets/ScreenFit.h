#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

// Keeps a top-level window wholly on the screen it opens on: a stored size
// or position made on a larger screen (or at another scale) never runs off
// the edge, and a dialog centred over a window near the edge stays on it.
namespace ScreenFit {

// The frame rectangle moved onto available and, where it is larger, shrunk
// to it; never below least (the window's minimum frame size), which then
// keeps its top left corner on the screen.
QRect within(const QRect& frame, const QRect& available, const QSize& least);

// The window's size and place fitted to the available area of the screen
// under its centre (the primary screen when none is). Before the window's
// first showing its frame is not known: a title bar's height is allowed for.
void fit(QWidget* window);

} // namespace ScreenFit
