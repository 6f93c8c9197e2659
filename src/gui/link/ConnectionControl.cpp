#include "gui/link/ConnectionControl.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

#include "core/edit/SheetEdits.h"
#include "core/language/Texts.h"
#include "core/link/ReceiverSession.h"
#include "gui/dialogs/MessageBoxFlags.h"
#include "gui/link/LinkMessages.h"
#include "gui/link/PortsPanel.h"
#include "gui/link/TConnectingForm.h"
#include "gui/widgets/AppIcon.h"
#include "gui/widgets/MainStatusBar.h"

ConnectionControl::ConnectionControl(const Parts& parts) : QObject(&parts.window), m_parts(parts)
{
    setObjectName(QStringLiteral("ConnectionControl"));
    m_portList = m_parts.ports.ComboBoxPorts;
    m_button = m_parts.ports.ButtonConnect;
    m_parts.ports.ComboBoxPorts->installEventFilter(this);
    // Shown the moment the port opens: the version may come while the wait
    // dialog still runs, and its answer moves the activity on.
    connect(&m_parts.session, &ReceiverSession::stateChanged, this, [this](ReceiverSession::State state) {
        if (state == ReceiverSession::State::Connecting)
            m_parts.status.setPanelText(MainStatusBar::Activity, Texts::text(65));
    });
}

void ConnectionControl::ButtonConnectClick()
{
    ReceiverSession& session = m_parts.session;
    if (!session.isOpen()) {
        Connect();
        return;
    }
    // While a required PIN has not been given there is nothing to lose by
    // disconnecting, so nothing is asked.
    if (!session.pinRequired() || session.accessGranted()) {
        const int answer = LinkMessages::ask(&m_parts.window, Texts::text(436),
                                             Mb::YesNo | Mb::IconQuestion | Mb::DefButton2);
        if (answer != MbResult::Yes)
            return;
    }
    if (m_parts.askSaveChanges && !m_parts.askSaveChanges())
        return;
    if (!Disconnect())
        return; // still connected: the sheet stays
    // The history now holds only its empty base step: the sheet follows it.
    m_parts.edits.resetToEmpty();
    session.forgetReceiver();
}

void ConnectionControl::Connect()
{
    QComboBox* ports = m_parts.ports.ComboBoxPorts;
    if (ports->count() == 0) {
        LinkMessages::error(&m_parts.window, Texts::text(395));
        return;
    }
    const QString port = ports->currentText();
    if (m_parts.opened)
        m_parts.opened();
    const int ended = m_ended;
    if (m_connecting)
        m_connecting->StartConnect(port);
    // The connection may have been opened and ended again (a refused PIN)
    // before the wait dialog's run returned: nothing more to do then.
    if (m_ended != ended)
        return;
    m_parts.timerQel.start();
    ReceiverSession& session = m_parts.session;
    if (session.isOpen()) {
        if (m_parts.setConnectedPort)
            m_parts.setConnectedPort(port);
        setConnectedLook(true);
        m_parts.setDeviceControls(true);
        return;
    }
    // A failed open leaves the session failed, with the system's reason:
    // back to disconnected.
    const QString reason = session.errorString();
    session.close();
    m_parts.setDeviceControls(false);
    setConnectedLook(false);
    QString text = Texts::text(66);
    if (!reason.isEmpty())
        text += QStringLiteral("\n\n") + reason;
    LinkMessages::error(&m_parts.window, text);
}

bool ConnectionControl::Disconnect()
{
    ReceiverSession& session = m_parts.session;
    // Signs off, lets the sign-off go out and closes the port.
    session.close();
    if (session.isOpen() && m_connecting)
        m_connecting->StartDisconnect();
    if (session.isOpen()) {
        LinkMessages::error(&m_parts.window, Texts::text(62));
        setConnectedLook(true);
        return false;
    }
    if (m_progress && m_progress->isVisible())
        m_progress->done(MbResult::Abort);
    ++m_ended;
    if (m_parts.closed)
        m_parts.closed();
    session.setPin(std::nullopt);
    m_parts.setDeviceControls(false);
    m_parts.status.setPanelText(MainStatusBar::Connection, Texts::text(60));
    setConnectedLook(false);
    if (m_parts.setConnectedPort)
        m_parts.setConnectedPort(QString());
    m_parts.edits.startHistory();
    m_parts.timerQel.stop();
    return true;
}

void ConnectionControl::refreshLook()
{
    setConnectedLook(m_parts.session.isOpen());
}

void ConnectionControl::setConnectedLook(bool connected)
{
    const QString caption = Texts::text(connected ? 63 : 61);
    m_parts.ports.ButtonConnect->setText(caption);
    m_parts.ports.ButtonConnect->setAccessibleName(caption);
    // The picture says what a click does: join the plug, or pull it.
    m_parts.ports.ButtonConnect->setIcon(AppIcon::picture(connected ? "disconnect" : "connect"));
    m_parts.command.setText(caption);
}

bool ConnectionControl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_portList && m_button) {
        QPushButton* button = m_button;
        switch (event->type()) {
        case QEvent::FocusIn:
            button->setDefault(true);
            break;
        case QEvent::FocusOut:
            button->setDefault(false);
            break;
        case QEvent::KeyPress: {
            // Outside a dialog a default button does not take Enter by
            // itself: the port list hands it on.
            const int key = static_cast<QKeyEvent*>(event)->key();
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && button->isEnabled()) {
                button->click();
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
