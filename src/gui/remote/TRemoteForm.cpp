#include "gui/remote/TRemoteForm.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "core/shell/SettingsFile.h"
#include "core/shell/SettingsKeys.h"
#include "gui/remote/Translucency.h"

namespace {

constexpr int Percentages[5] = {20, 40, 60, 80, 100};

// Integer arithmetic, exact for the five steps: 20 gives 51, 60 gives 153 and 100 gives 255.
int alphaOf(int percent)
{
    return percent * 255 / 100;
}

} // namespace

TRemoteForm::TRemoteForm(Parts parts, const QString& sheetPath, const QString& mapPath)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint),
      m_parts(std::move(parts))
{
    setObjectName(QStringLiteral("RemoteForm"));
    setWindowTitle(QStringLiteral("Wirtualny pilot"));
    setAccessibleName(windowTitle());
    // A press on the remote must not take the focus from the main window:
    // its deactivation would end the press at once.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);

    auto timer = [this](const char* name, int ms) {
        auto* t = new QTimer(this);
        t->setObjectName(QLatin1String(name));
        t->setInterval(ms);
        return t;
    };
    TimerRemote = timer("TimerRemote", BlinkMs);
    TimerOpacity = timer("TimerOpacity", OpacityStepMs);
    TimerMouseOut = timer("TimerMouseOut", MouseOutMs);
    connect(TimerRemote, &QTimer::timeout, this, &TRemoteForm::TimerRemoteTimer);
    connect(TimerOpacity, &QTimer::timeout, this, &TRemoteForm::TimerOpacityTimer);
    connect(TimerMouseOut, &QTimer::timeout, this, &TRemoteForm::TimerMouseOutTimer);
    createMenu();

    if (m_pilot.LoadPicture(sheetPath, mapPath))
        setFixedSize(m_pilot.size());

    const int stored = SettingsKeys::RemoteOpacity.read(m_parts.settings);
    const int percent = stored == 20 || stored == 40 || stored == 60 || stored == 80 ? stored : 100;
    checkOpacity(percent);
    m_restAlpha = alphaOf(percent);
    m_pilot.SetAlpha(m_restAlpha);
    Render();
}

void TRemoteForm::createMenu()
{
    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    PopupMenu->setProperty(UsedMark, 0);
    MenuShowMain = PopupMenu->addAction(QStringLiteral("Pokaż główne okno aplikacji"));
    MenuShowMain->setObjectName(QStringLiteral("MenuShowMain"));
    connect(MenuShowMain, &QAction::triggered, this, &TRemoteForm::MenuShowMainClick);

    MenuSetOpacity = PopupMenu->addMenu(QStringLiteral("Ustaw widoczność"));
    MenuSetOpacity->setObjectName(QStringLiteral("MenuSetOpacity"));
    auto* group = new QActionGroup(MenuSetOpacity);
    for (std::size_t i = 0; i < MenuOpacity.size(); ++i) {
        const int percent = Percentages[i];
        QAction* item = MenuSetOpacity->addAction(QStringLiteral("%1%").arg(percent));
        item->setObjectName(QStringLiteral("MenuOpacity%1").arg(percent));
        item->setCheckable(true);
        group->addAction(item);
        connect(item, &QAction::triggered, this, [this, percent] { MenuSetOpacityClick(percent); });
        MenuOpacity[i] = item;
    }

    PopupMenu->addSeparator()->setObjectName(QStringLiteral("N1"));
    MenuClose = PopupMenu->addAction(QStringLiteral("Zamknij"));
    MenuClose->setObjectName(QStringLiteral("MenuClose"));
    connect(MenuClose, &QAction::triggered, this, &TRemoteForm::MenuCloseClick);
}

void TRemoteForm::checkOpacity(int percent)
{
    for (std::size_t i = 0; i < MenuOpacity.size(); ++i)
        MenuOpacity[i]->setChecked(Percentages[i] == percent);
}

bool TRemoteForm::ReopenOnConnect() const
{
    return property(ReopenMark).toBool();
}

void TRemoteForm::setReopenOnConnect(bool on)
{
    setProperty(ReopenMark, on);
}

bool TRemoteForm::RemoteUsed() const
{
    return PopupMenu->property(UsedMark).toInt() != 0;
}

void TRemoteForm::setPerPixelAlpha(bool on)
{
    m_perPixelAlphaSet = true;
    m_perPixelAlpha = on;
    Render();
}

void TRemoteForm::setVisible(bool visible)
{
    // Without its picture the window stays hidden for the run.
    if (visible && !m_pilot.loaded())
        return;
    // FormShow runs only on the change from hidden to shown, and before the base call, so the
    // window appears already placed and fully opaque. A second show of a visible window neither
    // moves it nor restarts its timer.
    const bool showing = visible && !isVisible();
    if (showing)
        FormShow();
    QWidget::setVisible(visible);
    if (showing)
        raise();
}

void TRemoteForm::FormShow()
{
    if (!m_perPixelAlphaSet)
        m_perPixelAlpha = Translucency::perPixelAlpha();
    const QWidget& main = m_parts.mainWindow;
    // A missing place is the table's distance from the main window's corner.
    const IntegerSetting& leftKey = SettingsKeys::RemoteWindowLeft;
    const IntegerSetting& topKey = SettingsKeys::RemoteWindowTop;
    int left = leftKey.read(m_parts.settings, main.x() + leftKey.fallback);
    int top = topKey.read(m_parts.settings, main.y() + topKey.fallback);
    // Flush with the desktop's right or bottom edge rather than beyond it.
    QRect desktop(0, 0, 1024, 768);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        desktop = screen->virtualGeometry();
    if (left + width() > desktop.right() + 1)
        left = desktop.right() + 1 - width();
    if (left < desktop.left())
        left = desktop.left();
    if (top + height() > desktop.bottom() + 1)
        top = desktop.bottom() + 1 - height();
    if (top < desktop.top())
        top = desktop.top();
    move(left, top);
    TimerMouseOut->start();
    m_currentAlpha = 255;
    m_pilot.SetAlpha(m_currentAlpha);
    Render();
}

void TRemoteForm::closeEvent(QCloseEvent* event)
{
    FormClose();
    QWidget::closeEvent(event);
}

void TRemoteForm::FormClose()
{
    SettingsKeys::RemoteWindowLeft.write(m_parts.settings, x());
    SettingsKeys::RemoteWindowTop.write(m_parts.settings, y());
    // A button still held (the receiver was lost meanwhile) is let go: its
    // release would never come to a hidden window.
    if (TimerRemote->isActive())
        FormMouseUp();
    m_dragging = false;
    TimerMouseOut->stop();
    TimerOpacity->stop();
}

void TRemoteForm::Render()
{
    m_pilot.Render();
    // Called for its side effect: the picture has just been composed, so a change still marked
    // would make renderIfChanged compose it again.
    m_pilot.TakeChanged();
    updateShape();
    update();
}

void TRemoteForm::setOpacity(int alpha)
{
    // The opacity is applied when painting: the picture and its shape are
    // composed again only for a change of their own still pending.
    const bool pictureChanged = m_pilot.TakeChanged();
    m_pilot.SetAlpha(alpha);
    // Drops the change that SetAlpha may have marked, since paintEvent applies the opacity itself;
    // a change of the picture was taken before it.
    m_pilot.TakeChanged();
    if (pictureChanged)
        Render();
    else
        update();
}

void TRemoteForm::renderIfChanged()
{
    if (m_pilot.TakeChanged())
        Render();
}

void TRemoteForm::updateShape()
{
    // The window takes the picture's shape: with per-pixel alpha every pixel
    // that shows at all (so a press through a hole reaches what lies below,
    // as on a layered window); without, the pixels that a hit would count.
    const QImage& picture = m_pilot.picture();
    if (picture.isNull())
        return;
    const int least = m_perPixelAlpha ? 1 : WirtualnyPilot::HitAlpha;
    QRegion shape;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        int x = 0;
        // Each row is cut into runs of pixels at or above the threshold: with a threshold of 1,
        // alphas 0, 5, 255, 0 give one rectangle at x 1, 2 wide. The check of x against the width
        // has to come first in both loops, or line[x] would be read past the row's end.
        while (x < picture.width()) {
            while (x < picture.width() && qAlpha(line[x]) < least)
                ++x;
            const int start = x;
            while (x < picture.width() && qAlpha(line[x]) >= least)
                ++x;
            if (x > start)
                shape += QRect(start, y, x - start, 1);
        }
    }
    if (shape != mask())
        setMask(shape);
}

void TRemoteForm::paintEvent(QPaintEvent*)
{
    const QImage& picture = m_pilot.picture();
    if (picture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (m_perPixelAlpha) {
        // Source mode replaces the pixels, so the old picture is wiped to transparent; SourceOver
        // with a transparent colour would leave it standing.
        painter.fillRect(rect(), Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setOpacity(m_pilot.alpha() / 255.0);
        painter.drawImage(rect(), picture);
    } else {
        // Nothing blends the window with the desktop: the colours undone from
        // their alpha, drawn whole inside the shape.
        painter.drawImage(
            rect(), picture.convertToFormat(QImage::Format_ARGB32).convertToFormat(QImage::Format_RGB32));
    }
}

void TRemoteForm::mousePressEvent(QMouseEvent* event)
{
    FormMouseDown(event->button(), event->position().toPoint(), event->globalPosition().toPoint());
}

void TRemoteForm::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging) {
        move(event->globalPosition().toPoint() - m_dragOffset);
        return;
    }
    FormMouseMove(event->position().toPoint());
}

void TRemoteForm::mouseReleaseEvent(QMouseEvent*)
{
    m_dragging = false;
    FormMouseUp();
}

void TRemoteForm::enterEvent(QEnterEvent*)
{
    FormMouseEnter();
}

void TRemoteForm::leaveEvent(QEvent*)
{
    FormMouseLeave();
}

void TRemoteForm::FormMouseMove(QPoint at)
{
    m_pilot.TrackMouse(at.x(), at.y());
    renderIfChanged();
}

// The right button only opens the menu and leaves UsedMark alone; any other button sets it, on the
// body too, and MenuCloseClick later decides by it. PressedButton gives 0 for a press that hit no
// pictured button, which then starts a drag instead.
void TRemoteForm::FormMouseDown(Qt::MouseButton button, QPoint at, QPoint global)
{
    if (button == Qt::RightButton) {
        PopupMenu->popup(global);
        return;
    }
    PopupMenu->setProperty(UsedMark, 1);
    // The press counts where it happens, also when no move came before it.
    m_pilot.TrackMouse(at.x(), at.y());
    m_pilot.PressSlot();
    const int pressed = m_pilot.PressedButton();
    if (pressed == 0) {
        renderIfChanged();
        startDrag(global);
        return;
    }
    m_pilot.SetLed(false);
    Render();
    TimerRemote->start();
    if (m_parts.press)
        m_parts.press(pressed);
}

void TRemoteForm::startDrag(QPoint global)
{
    // The window manager moves the window where it can (under Wayland only
    // it can); elsewhere the window follows the mouse itself.
    if (QWindow* window = windowHandle(); window && window->startSystemMove())
        return;
    m_dragging = true;
    // The mouse keeps its distance from the window's corner: a press at 130, 110 on a window at
    // 100, 100 stores 30, 10, so a move to 150, 110 puts the window at 120, 100.
    m_dragOffset = global - pos();
}

// Also runs when the press had hit only the body, so m_parts.release has to bear a call with no
// press before it.
void TRemoteForm::FormMouseUp()
{
    m_pilot.ReleaseSlot();
    TimerRemote->stop();
    m_pilot.SetLed(true);
    Render();
    if (m_parts.release)
        m_parts.release();
}

void TRemoteForm::FormMouseEnter()
{
    m_currentAlpha = 255;
    setOpacity(m_currentAlpha);
    // Both timers are stopped, since either one still running would start or continue a fade under
    // the mouse.
    TimerMouseOut->stop();
    TimerOpacity->stop();
}

void TRemoteForm::FormMouseLeave()
{
    // A button under the mouse when it left shows normal again.
    m_pilot.TrackMouse(-1, -1);
    renderIfChanged();
    TimerMouseOut->start();
}

void TRemoteForm::TimerRemoteTimer()
{
    m_pilot.SetLed(false);
    renderIfChanged();
}

void TRemoteForm::TimerMouseOutTimer()
{
    TimerMouseOut->stop();
    TimerOpacity->start();
}

// The alpha drops by 3 every 25 ms: from 255 to a resting 51 that is 68 steps, about 1.7 s. The
// else branch lands on m_restAlpha, also when the menu has meanwhile raised it above the current
// value, and the timer stops once the two are equal.
void TRemoteForm::TimerOpacityTimer()
{
    if (m_currentAlpha > 3 && m_currentAlpha > m_restAlpha)
        m_currentAlpha -= 3;
    else
        m_currentAlpha = m_restAlpha;
    setOpacity(m_currentAlpha);
    if (m_currentAlpha == m_restAlpha)
        TimerOpacity->stop();
}

void TRemoteForm::MenuShowMainClick()
{
    if (m_parts.showMain)
        m_parts.showMain();
}

void TRemoteForm::MenuSetOpacityClick(int percent)
{
    SettingsKeys::RemoteOpacity.write(m_parts.settings, percent);
    m_restAlpha = alphaOf(percent);
    checkOpacity(percent);
    setOpacity(m_restAlpha);
}

// The mark is cleared first so that the next connection does not reopen a window the user closed.
// What follows depends on UsedMark: unused, the main window is closed too; used with the main
// window visible, only the remote goes; used with it hidden, the main window is shown and then
// closed.
void TRemoteForm::MenuCloseClick()
{
    setReopenOnConnect(false);
    close();
    if (m_parts.remoteClosed)
        m_parts.remoteClosed();
    QCoreApplication::processEvents();
    // Chosen from the tray's menu (or never pressed): the program ends.
    if (!RemoteUsed()) {
        if (m_parts.closeMain)
            m_parts.closeMain();
        return;
    }
    if (m_parts.mainWindow.isVisible())
        return;
    if (m_parts.showMain)
        m_parts.showMain();
    if (m_parts.closeMain)
        m_parts.closeMain();
}
