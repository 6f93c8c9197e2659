#include "gui/remote/VirtualRemoteButtons.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>

#include "core/link/ReceiverSession.h"
#include "gui/dialogs/Dialogs.h"
#include "gui/remote/TRemoteForm.h"
#include "gui/remote/TVirtualRemoteConfigForm.h"
#include "gui/remote/VirtualRemoteConfig.h"
#include "gui/remote/VirtualRemotePanel.h"
#include "gui/widgets/FloatingWindows.h"
#include "gui/widgets/ToggleButton.h"

VirtualRemoteButtons::VirtualRemoteButtons(Parts parts) : QObject(&parts.window), m_parts(std::move(parts))
{
    setObjectName(QStringLiteral("VirtualRemoteButtons"));
    // The main window previews every key: a key let go anywhere in it ends a press.
    qApp->installEventFilter(this);
}

void VirtualRemoteButtons::setConfigForm(TVirtualRemoteConfigForm* form)
{
    m_configForm = form;
}

int VirtualRemoteButtons::indexOf(const QObject* object) const
{
    for (std::size_t i = 0; i < m_parts.panel.ButtonRemote.size(); ++i)
        if (m_parts.panel.ButtonRemote[i] == object)
            return int(i);
    return -1;
}

int VirtualRemoteButtons::pressableIndexOf(const QObject* object) const
{
    // A disabled button is still sent its events (it ignores them): it
    // presses nothing, though what it gets still releases.
    const int i = indexOf(object);
    return i >= 0 && m_parts.panel.ButtonRemote[std::size_t(i)]->isEnabled() ? i : -1;
}

bool VirtualRemoteButtons::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (const int i = pressableIndexOf(watched);
            i >= 0 && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            ButtonRemoteDown(i);
        break;
    case QEvent::MouseButtonRelease:
        if (indexOf(watched) >= 0 && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            ButtonRemoteUp();
        break;
    case QEvent::KeyPress:
        if (const int i = pressableIndexOf(watched); i >= 0)
            ButtonRemoteKeyDown(i, static_cast<QKeyEvent*>(event)->key());
        break;
    case QEvent::KeyRelease: {
        // X11 repeats a held key as releases and presses: only the last release counts.
        if (static_cast<QKeyEvent*>(event)->isAutoRepeat())
            break;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (indexOf(watched) >= 0)
            ButtonRemoteKeyUp();
        else if (widget && widget->window() == &m_parts.window)
            FormKeyUp();
        break;
    }
    case QEvent::Shortcut:
        if (const int i = pressableIndexOf(watched); i >= 0)
            ButtonRemoteClick(i);
        break;
    case QEvent::FocusOut:
        if (indexOf(watched) >= 0)
            ButtonRemoteExit();
        break;
    case QEvent::WindowDeactivate:
        if (watched == &m_parts.window)
            FormDeactivate();
        break;
    default:
        break;
    }
    return false;
}

void VirtualRemoteButtons::PressVirtualButton(int index)
{
    if (index < 0 || index > 3)
        return;
    VirtualRemoteConfig& config = m_parts.config;
    config.pressedButton = index;
    // The link's worker sends the first frame at once, so whether it is still
    // pending says nothing; a press handed to an open connection is an event.
    if (!m_parts.session.holdButton(index, config.masks) || !m_parts.addEvent)
        return;
    const QString name = config.name.isEmpty() ? VirtualRemoteConfig::defaultName() : config.name;
    m_parts.addEvent(EventSlot, name, index + 1, quint16(config.masks[std::size_t(index)] & 0xFF), 0);
}

void VirtualRemoteButtons::ReleaseVirtualButton()
{
    m_parts.config.pressedButton = -1;
    m_parts.session.releaseButton();
}

int VirtualRemoteButtons::PressedVirtualButton() const
{
    return m_parts.config.pressedButton;
}

void VirtualRemoteButtons::ButtonRemoteDown(int index)
{
    PressVirtualButton(index);
}

void VirtualRemoteButtons::ButtonRemoteUp()
{
    ReleaseVirtualButton();
}

void VirtualRemoteButtons::ButtonRemoteKeyDown(int index, int key)
{
    if (PressedVirtualButton() == -1 &&
        (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter))
        PressVirtualButton(index);
}

void VirtualRemoteButtons::ButtonRemoteKeyUp()
{
    ReleaseVirtualButton();
}

void VirtualRemoteButtons::ButtonRemoteClick(int index)
{
    // A held accelerator repeats: only its first firing presses.
    if (PressedVirtualButton() == -1)
        PressVirtualButton(index);
}

void VirtualRemoteButtons::ButtonRemoteExit()
{
    ReleaseVirtualButton();
}

void VirtualRemoteButtons::FormKeyUp()
{
    ReleaseVirtualButton();
}

void VirtualRemoteButtons::FormDeactivate()
{
    ReleaseVirtualButton();
}

void VirtualRemoteButtons::RemoteSettingsButtonClick()
{
    TVirtualRemoteConfigForm* form = m_configForm;
    if (!form)
        return;
    form->adjustSize();
    Dialogs::current().exec(form);
}

void VirtualRemoteButtons::ButtonRemoteShowClick()
{
    ToggleButton* toggle = m_parts.panel.ButtonRemoteShow;
    QWidget* remote = m_parts.windows.remote;
    if (!remote) {
        Toggle::setDown(toggle, false);
        return;
    }
    remote->setProperty(TRemoteForm::ReopenMark, false);
    if (!Toggle::isDown(toggle)) {
        remote->close();
        return;
    }
    remote->show();
    // A remote without its picture never shows: the toggle says so.
    if (!remote->isVisible())
        Toggle::setDown(toggle, false);
}
