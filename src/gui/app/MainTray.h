#pragma once

#include <QObject>
#include <QSystemTrayIcon>

#include <functional>

struct FloatingWindows;
class QWidget;

// The tray icon: shown only while the main window is hidden to the tray
// (closing it while the floating virtual remote is shown). It does not exist
// where the desktop has no tray (and never under the offscreen platform);
// there the window is never hidden to it, as nothing could bring it back.
class MainTray : public QObject
{
    Q_OBJECT

public:
    MainTray(QWidget& window, const FloatingWindows& windows);

    QSystemTrayIcon* TrayIcon() const { return m_icon; }
    // Whether the desktop has a tray now (a panel may start after the program).
    bool available() const { return m_available(); }
    // Tests stand in for a desktop with or without a tray.
    void setAvailability(std::function<bool()> available) { m_available = std::move(available); }
    void show();
    void hide();
    bool isShown() const { return m_shown; }

    void TrayIconClick();
    void TrayIconDblClick();
    void TrayIconMouseDown();

private:
    void activated(QSystemTrayIcon::ActivationReason reason);
    void createIcon();

    QWidget& m_window;
    const FloatingWindows& m_windows;
    QSystemTrayIcon* m_icon = nullptr;
    std::function<bool()> m_available = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
    bool m_shown = false;
};
