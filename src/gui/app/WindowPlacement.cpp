#include "gui/app/WindowPlacement.h"

#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>

#include "core/shell/SettingsFile.h"
#include "core/shell/SettingsKeys.h"
#include "gui/widgets/GridColumns.h"
#include "gui/widgets/ScreenFit.h"

namespace {

void forgetSizes(QLayout* layout)
{
    layout->invalidate();
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (!item)
            continue;
        item->invalidate();
        if (QLayout* inner = item->layout())
            forgetSizes(inner);
    }
}

// The layouts from the grid up to its window measure their minimum again
// (they are not shown yet, so nothing does it for them).
void remeasure(QWidget* grid)
{
    for (QWidget* w = grid; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        w->updateGeometry();
        if (QLayout* layout = w->layout())
            forgetSizes(layout);
    }
}

} // namespace

QSize WindowPlacement::openingSize(QWidget& window, QSize designed, const QList<QTableView*>& grids)
{
    // With each grid held at the width that shows all its columns, the
    // window's least width is the one wanted; the grids are let go after.
    QList<int> kept;
    for (QTableView* grid : grids) {
        kept.append(grid->minimumWidth());
        if (const GridColumns* columns = GridColumns::of(grid))
            grid->setMinimumWidth(qMax(grid->minimumWidth(), columns->fullWidth()));
        remeasure(grid);
    }
    QSize size = designed.expandedTo(QSize(window.minimumSizeHint().width(), 0));
    for (qsizetype i = 0; i < grids.size(); ++i) {
        grids[i]->setMinimumWidth(kept[i]);
        remeasure(grids[i]);
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize() - QSize(40, 80));
    return size;
}

WindowPlacement::WindowPlacement(QMainWindow& window, QTabWidget& pages, SettingsFile& settings)
    : m_window(window), m_pages(pages), m_settings(settings)
{
}

void WindowPlacement::apply(const OptionsHost::Placement& p)
{
    if (p.page == 0 || p.page == 1)
        m_pages.setCurrentIndex(p.page);
    // Position and size are the window's normal state; each value counts only
    // when it is 0 or more.
    QPoint at = m_window.pos();
    if (p.left >= 0)
        at.setX(p.left);
    if (p.top >= 0)
        at.setY(p.top);
    if (p.left >= 0 || p.top >= 0)
        m_window.move(at);
    QSize size = m_window.size();
    if (p.width >= 0)
        size.setWidth(p.width);
    if (p.height >= 0)
        size.setHeight(p.height);
    if (p.width >= 0 || p.height >= 0)
        m_window.resize(size);
    // Stored on another screen, or at another scale: nothing runs off this one.
    ScreenFit::fit(&m_window);
    if (p.maximized)
        m_window.setWindowState(m_window.windowState() | Qt::WindowMaximized);
}

void WindowPlacement::store(const QString& languageName)
{
    using namespace SettingsKeys;
    Language.write(m_settings, languageName);
    Page.write(m_settings, m_pages.currentIndex());
    const bool zoomed = m_window.isMaximized();
    WindowMaximized.write(m_settings, zoomed);
    if (zoomed)
        return;
    WindowLeft.write(m_settings, m_window.x());
    WindowTop.write(m_settings, m_window.y());
    WindowWidth.write(m_settings, m_window.width());
    WindowHeight.write(m_settings, m_window.height());
}
