#include "gui/app/MainTray.h"

#include <QMenu>

#include "gui/widgets/FloatingWindows.h"
#include "gui/widgets/ProgramName.h"

MainTray::MainTray(QWidget& window, const FloatingWindows& windows)
    : QObject(&window), m_window(window), m_windows(windows)
{
    setObjectName(QStringLiteral("MainTray"));
    createIcon();
}

void MainTray::createIcon()
{
    if (m_icon || !QSystemTrayIcon::isSystemTrayAvailable())
        return;
    m_icon = new QSystemTrayIcon(m_window.windowIcon(), this);
    m_icon->setObjectName(QStringLiteral("TrayIcon"));
    m_icon->setToolTip(programName());
    connect(m_icon, &QSystemTrayIcon::activated, this, &MainTray::activated);
}

void MainTray::show()
{
    m_shown = true;
    createIcon();
    if (m_icon) {
        // The floating remote's own menu serves the tray too.
        m_icon->setContextMenu(m_windows.remoteMenu);
        m_icon->show();
    }
}

void MainTray::hide()
{
    m_shown = false;
    if (m_icon)
        m_icon->hide();
}

void MainTray::activated(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        TrayIconMouseDown();
        TrayIconClick();
        break;
    case QSystemTrayIcon::DoubleClick:
        TrayIconDblClick();
        break;
    case QSystemTrayIcon::Context:
        TrayIconMouseDown();
        break;
    default:
        break;
    }
}

void MainTray::TrayIconClick()
{
    if (m_windows.remote)
        m_windows.remote->raise();
}

void MainTray::TrayIconDblClick()
{
    // The icon stays; the remote's menu item "Pokaż główne okno aplikacji" hides it.
    m_window.show();
    m_window.raise();
    m_window.activateWindow();
}

void MainTray::TrayIconMouseDown()
{
    // Tells the remote's popup menu it was opened from the tray (its own clicks set 1).
    if (m_windows.remoteMenu)
        m_windows.remoteMenu->setProperty("Tag", 0);
}
