#include "gui/link/SecurityCommands.h"

#include "core/link/Qel_Orv_Wr727Tx.h"
#include "core/link/ReceiverSecurity.h"
#include "core/link/ReceiverSession.h"
#include "core/sheet/HistoryPayload.h"
#include "core/sheet/SheetDocument.h"
#include "core/shell/Cp1250.h"
#include "gui/app/MainStatusBar.h"
#include "gui/dialogs/Dialogs.h"
#include "gui/dialogs/MessageBoxFlags.h"
#include "gui/link/DeviceControls.h"
#include "gui/link/LinkMessages.h"
#include "gui/link/ReceiverActivity.h"
#include "gui/link/SecurityPanel.h"
#include "gui/link/TFormPin.h"
#include "gui/link/TFormPinEdit.h"

SecurityCommands::SecurityCommands(const Parts& parts) : QObject(&parts.window), m_parts(parts)
{
    setObjectName(QStringLiteral("SecurityCommands"));
}

bool SecurityCommands::AccessGranted() const
{
    return m_parts.session.accessGranted();
}

void SecurityCommands::AskPin()
{
    ReceiverSession& session = m_parts.session;
    if (!m_formPin || m_formPin->isVisible() || session.state() != ReceiverSession::State::AwaitingPin)
        return;
    m_parts.repaintRemotes();
    const int result = Dialogs::current().exec(m_formPin);
    const QString pin = m_formPin->pin();
    m_formPin->clearPin();
    if (result == QDialog::Accepted && pin == session.link().PinText() && session.submitPin(pin)) {
        m_parts.controls.SetDeviceControls(true);
        m_parts.repaintRemotes();
        return; // the session is ready: the auto-load follows it
    }
    refuseConnection();
}

void SecurityCommands::refuseConnection()
{
    // The user cannot stay connected without the PIN: a cancelled save
    // question only offers the disconnect again.
    while (m_parts.session.link().IsRunning())
        m_parts.disconnect();
    LinkMessages::error(&m_parts.window, QStringLiteral("Wprowadzony PIN jest nieprawidłowy"));
    if (!m_parts.progressVisible())
        m_parts.controls.SetDeviceControls(AccessGranted());
}

void SecurityCommands::ButtonPinClick()
{
    Qel_Orv_Wr727Tx& link = m_parts.session.link();
    SecurityPanel& panel = m_parts.panel;
    if (m_formPinEdit) {
        m_formPinEdit->setPinRequired(link.PinRequired());
        if (Dialogs::current().exec(m_formPinEdit) == QDialog::Accepted) {
            const bool required = m_formPinEdit->pinRequired();
            const QString pin = required ? m_formPinEdit->pin() : QString();
            m_formPinEdit->clearPin();
            m_parts.document.setSavedToReceiver(false);
            m_parts.document.recordStep(HistoryKind::PinChange,
                                        HistoryPayload::pinChange(Cp1250::encode(pin).left(5), required));
            // The session compares the receiver's PIN with this one from now on.
            m_parts.session.setPin(pin);
            link.SetPinRequired(required);
            link.SetPinText(pin); // refused when empty: the receiver keeps its digits
            if (m_parts.autosaveApplies())
                WriteReceiverSettings();
        }
    }
    Toggle::setDown(panel.ButtonPin, link.PinRequired());
}

void SecurityCommands::CheckBoxGlobalnaBlokadaKopiowaniaClick()
{
    lockClicked(m_parts.panel.CheckBoxGlobalnaBlokadaKopiowania,
                QStringLiteral("Czy włączyć globalną blokadę zdalnego kopiowania pilotów?"),
                QStringLiteral("Czy wyłączyć globalną blokadę zdalnego kopiowania pilotów?"),
                &ReceiverSecurity::setGlobalLock, HistoryKind::GlobalCopyLock);
}

void SecurityCommands::CheckBoxAdministracyjnaBlokadaKopiowaniaClick()
{
    lockClicked(m_parts.panel.CheckBoxAdministracyjnaBlokadaKopiowania,
                QStringLiteral("Czy włączyć administracyjną blokadę zdalnego kopiowania pilotów?"),
                QStringLiteral("Czy wyłączyć administracyjną blokadę zdalnego kopiowania pilotów?"),
                &ReceiverSecurity::setAdminLock, HistoryKind::AdminCopyLock);
}

void SecurityCommands::lockClicked(TOlvinCheckButton* toggle, const QString& askOn, const QString& askOff,
                                   void (*setLock)(Qel_Orv_Wr727Tx&, bool), HistoryKind kind)
{
    const bool on = Toggle::isDown(toggle);
    if (LinkMessages::ask(&m_parts.window, on ? askOn : askOff, Mb::YesNo | Mb::IconQuestion) !=
        MbResult::Yes) {
        Toggle::setDown(toggle, !on);
        return;
    }
    setLock(m_parts.session.link(), on);
    m_parts.controls.showLocks();
    m_parts.repaintRemotes();
    m_parts.document.recordStep(kind, HistoryPayload::lockState(on));
    if (m_parts.autosaveApplies())
        WriteReceiverSettings();
}

bool SecurityCommands::WriteReceiverSettings()
{
    if (m_parts.session.link().WriteSettingsBlock()) {
        m_parts.activity.operation = DeviceOperation::WritingSettings;
        m_parts.status.setPanelText(MainStatusBar::Activity,
                                    QStringLiteral("Zapisuje konfiguracje odbiornika"));
        return true;
    }
    LinkMessages::ShowNoCommunication(&m_parts.window);
    m_parts.document.setSavedToReceiver(false);
    return false;
}

void SecurityCommands::ButtonResetClick()
{
    if (LinkMessages::ask(&m_parts.window, QStringLiteral("Czy na pewno wykonać reset urządzenia?"),
                          Mb::YesNo | Mb::IconQuestion) != MbResult::Yes)
        return;
    if (!m_parts.session.link().ResetReceiver())
        LinkMessages::ShowNoCommunication(&m_parts.window);
}
