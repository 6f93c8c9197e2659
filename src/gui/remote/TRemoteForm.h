#pragma once

#include <QPoint>
#include <QWidget>

#include <array>
#include <functional>

#include "gui/remote/WirtualnyPilot.h"

class QAction;
class QMenu;
class QTimer;
class SettingsFile;

// "RemoteForm": the floating virtual remote. A borderless, always-on-top
// window showing the picture of a four-button remote with per-pixel alpha
// where the desktop composes windows (and shaped from the picture's alpha,
// drawn opaque, where it does not). A press on a pictured button presses that
// button of the virtual remote while it is held; a press on the body drags
// the window. It fades to the chosen opacity 3 s after the mouse leaves it.
// Its popup menu is the tray icon's menu too.
class TRemoteForm : public QWidget
{
    Q_OBJECT

public:
    // The window's mark "open again with the next connection": the receiver
    // controls set it when a lost receiver closes the window.
    static constexpr const char* ReopenMark = "reopenWithReceiver";
    // The popup menu's mark "the remote was pressed": cleared by a press on
    // the tray icon, which opens the same menu.
    static constexpr const char* UsedMark = "Tag";
    static constexpr int MouseOutMs = 3000;
    static constexpr int OpacityStepMs = 25;
    static constexpr int BlinkMs = 50;
    static inline const QString DefaultSheet = QStringLiteral(":/remote/pilot.png");
    static inline const QString DefaultMap = QStringLiteral(":/remote/pilot_dane.txt");

    struct Parts
    {
        SettingsFile& settings;
        // Its place gives the window's first place.
        QWidget& mainWindow;
        // PressVirtualButton with button 1..4, and ReleaseVirtualButton.
        std::function<void(int button)> press;
        std::function<void()> release;
        // "Pokaż główne okno aplikacji": the tray icon hidden, the main window shown.
        std::function<void()> showMain;
        // The main window closed through its usual close checks.
        std::function<void()> closeMain;
        // The main window's toggle for this window goes up.
        std::function<void()> remoteClosed;
    };

    // FormCreate: the picture is loaded from sheetPath and mapPath; if that
    // fails the window never shows.
    explicit TRemoteForm(Parts parts, const QString& sheetPath = DefaultSheet,
                         const QString& mapPath = DefaultMap);

    bool pictureLoaded() const { return m_pilot.loaded(); }
    WirtualnyPilot& pilot() { return m_pilot; }
    int RestAlpha() const { return m_restAlpha; }
    int CurrentAlpha() const { return m_currentAlpha; }
    bool ReopenOnConnect() const;
    void setReopenOnConnect(bool on);
    bool RemoteUsed() const;
    // Per-pixel alpha (a compositor blends the window) or a shaped, opaque
    // window. Asked of the desktop at every showing unless set here.
    bool perPixelAlpha() const { return m_perPixelAlpha; }
    void setPerPixelAlpha(bool on);

    QMenu* PopupMenu = nullptr;
    QAction* MenuShowMain = nullptr;
    QMenu* MenuSetOpacity = nullptr;
    std::array<QAction*, 5> MenuOpacity{}; // 20 % .. 100 %
    QAction* MenuClose = nullptr;
    QTimer* TimerRemote = nullptr;
    QTimer* TimerOpacity = nullptr;
    QTimer* TimerMouseOut = nullptr;

    void setVisible(bool visible) override;

    // --- Handlers ---
    void FormShow();
    void FormClose();
    void FormMouseMove(QPoint at);
    void FormMouseDown(Qt::MouseButton button, QPoint at, QPoint global);
    void FormMouseUp();
    void FormMouseEnter();
    void FormMouseLeave();
    void TimerRemoteTimer();
    void TimerMouseOutTimer();
    void TimerOpacityTimer();
    void MenuShowMainClick();
    void MenuSetOpacityClick(int percent);
    void MenuCloseClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createMenu();
    void checkOpacity(int percent);
    // Composes the picture and shows it.
    void Render();
    void setOpacity(int alpha);
    void renderIfChanged();
    void updateShape();
    void startDrag(QPoint global);

    Parts m_parts;
    WirtualnyPilot m_pilot;
    int m_restAlpha = 255;
    int m_currentAlpha = 255;
    bool m_perPixelAlpha = true;
    bool m_perPixelAlphaSet = false;
    bool m_dragging = false;
    QPoint m_dragOffset;
};
