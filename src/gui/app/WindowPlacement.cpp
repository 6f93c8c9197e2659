#include "gui/app/WindowPlacement.h"

#include <QMainWindow>
#include <QTabWidget>

#include "core/shell/SettingsFile.h"

namespace {

const QString Interface = QStringLiteral("Interfejs");

} // namespace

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
    if (p.maximized)
        m_window.setWindowState(m_window.windowState() | Qt::WindowMaximized);
}

void WindowPlacement::store(const QString& languageName)
{
    m_settings.writeString(Interface, QStringLiteral("Language"), languageName);
    m_settings.writeInteger(Interface, QStringLiteral("Zakladka"), m_pages.currentIndex());
    const bool zoomed = m_window.isMaximized();
    m_settings.WriteYesNo(Interface, QStringLiteral("Zmaksymalizowany"), zoomed);
    if (zoomed)
        return;
    m_settings.writeInteger(Interface, QStringLiteral("Left"), m_window.x());
    m_settings.writeInteger(Interface, QStringLiteral("Top"), m_window.y());
    m_settings.writeInteger(Interface, QStringLiteral("Width"), m_window.width());
    m_settings.writeInteger(Interface, QStringLiteral("Height"), m_window.height());
}
