#pragma once

#include <QObject>
#include <QSystemTrayIcon>

struct FloatingWindows;
class QWidget;

// The tray icon: shown only while the main window is hidden to the tray
// (closing it while the floating virtual remote is shown). It does not exist
// where the desktop has no tray (and never under the offscreen platform).
class MainTray : public QObject
{
    Q_OBJECT

public:
    MainTray(QWidget& window, const FloatingWindows& windows);

    QSystemTrayIcon* TrayIcon() const { return m_icon; }
    void show();
    void hide();
    bool isShown() const { return m_shown; }

    void TrayIconClick();
    void TrayIconDblClick();
    void TrayIconMouseDown();

private:
    void activated(QSystemTrayIcon::ActivationReason reason);

    QWidget& m_window;
    const FloatingWindows& m_windows;
    QSystemTrayIcon* m_icon = nullptr;
    bool m_shown = false;
};
