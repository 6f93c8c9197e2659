#include "gui/widgets/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace ScreenFit {

QRect within(const QRect& frame, const QRect& available, const QSize& least)
{
    QRect fitted = frame;
    fitted.setSize(frame.size().boundedTo(available.size()).expandedTo(least));
    // Right and bottom edges first, so that a window larger than the screen
    // keeps its top left corner (and title bar) on it.
    if (fitted.right() > available.right())
        fitted.moveRight(available.right());
    if (fitted.bottom() > available.bottom())
        fitted.moveBottom(available.bottom());
    if (fitted.left() < available.left())
        fitted.moveLeft(available.left());
    if (fitted.top() < available.top())
        fitted.moveTop(available.top());
    return fitted;
}

void fit(QWidget* window)
{
    if (!window)
        return;
    // In frame coordinates: pos() is where the frame's corner is (or will be).
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                   outer.bottom() - inner.bottom());
    if (frame.isNull() && !window->isVisible() && !(window->windowFlags() & Qt::FramelessWindowHint)) {
        // Not shown yet: allow for the window manager's title bar and border.
        const QStyle* style = window->style();
        const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, window);
        const int title = qMax(style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window),
                               window->fontMetrics().height() * 3 / 2);
        frame = QMargins(border, title + border, border, border);
    }
    const QRect wanted(window->pos(), window->size().grownBy(frame));
    const QScreen* screen = QGuiApplication::screenAt(wanted.center());
    if (!screen)
        screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QSize least = window->minimumSize().expandedTo(window->minimumSizeHint()).grownBy(frame);
    const QRect fitted = within(wanted, screen->availableGeometry(), least);
    if (fitted.size() != wanted.size())
        window->resize(fitted.size().shrunkBy(frame));
    if (fitted.topLeft() != wanted.topLeft())
        window->move(fitted.topLeft());
}

} // namespace ScreenFit
