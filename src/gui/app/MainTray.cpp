#include "gui/app/MainTray.h"

#include <QMenu>

#include "gui/app/MainForm.h"

MainTray::MainTray(TMainForm& main) : QObject(&main), m_main(main)
{
    setObjectName(QStringLiteral("MainTray"));
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    m_icon = new QSystemTrayIcon(main.windowIcon(), this);
    m_icon->setObjectName(QStringLiteral("TrayIcon"));
    m_icon->setToolTip(TMainForm::programName());
    connect(m_icon, &QSystemTrayIcon::activated, this, &MainTray::activated);
}

void MainTray::show()
{
    m_shown = true;
    if (m_icon) {
        // The floating remote's own menu serves the tray too.
        if (QWidget* remote = m_main.remoteWindow())
            m_icon->setContextMenu(remote->findChild<QMenu*>());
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
    if (QWidget* remote = m_main.remoteWindow())
        remote->raise();
}

void MainTray::TrayIconDblClick()
{
    // The icon stays; the remote's menu item "Pokaż główne okno aplikacji" hides it.
    m_main.show();
    m_main.raise();
    m_main.activateWindow();
}

void MainTray::TrayIconMouseDown()
{
    // Tells the remote's popup menu it was opened from the tray (its own clicks set 1).
    if (QWidget* remote = m_main.remoteWindow())
        if (auto* menu = remote->findChild<QMenu*>())
            menu->setProperty("Tag", 0);
}
