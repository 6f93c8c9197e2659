/*
 * Carries out the user's PIN, copy lock and reset commands. An edit goes through SheetEdits, and
 * the ReceiverNeed it returns is passed to autosave, so nothing here writes the settings itself.
 * The reset is instead a direct request to the session. A cancelled or refused PIN prompt ends in
 * a disconnect that is repeated until the session is closed.
 */
#include "gui/link/SecurityCommands.h"

#include "core/edit/AutosavePolicy.h"
#include "core/edit/SheetEdits.h"
#include "core/language/Texts.h"
#include "core/link/ReceiverSession.h"
#include "core/sheet/SheetDocument.h"
#include "gui/dialogs/Dialogs.h"
#include "gui/dialogs/MessageBoxFlags.h"
#include "gui/link/LinkMessages.h"
#include "gui/link/SecurityPanel.h"
#include "gui/link/TFormPin.h"
#include "gui/link/TFormPinEdit.h"
#include "gui/widgets/ToggleButton.h"

SecurityCommands::SecurityCommands(const Parts& parts) : QObject(&parts.window), m_parts(parts)
{
    setObjectName(QStringLiteral("SecurityCommands"));
}

bool SecurityCommands::AccessGranted() const
{
    return m_parts.editing.session.accessGranted();
}

void SecurityCommands::AskPin()
{
    ReceiverSession& session = m_parts.editing.session;
    // The dispatcher queues this call, so the session may have left AwaitingPin by the time it
    // runs; a prompt already on screen is not opened twice.
    if (!m_formPin || m_formPin->isVisible() || session.state() != ReceiverSession::State::AwaitingPin)
        return;
    const int result = Dialogs::current().exec(m_formPin);
    const QString pin = m_formPin->pin();
    m_formPin->clearPin();
    if (result != QDialog::Accepted) {
        // Called off by the user: nothing was wrong, nothing to say.
        endConnection(QString());
        return;
    }
    // The comparison comes first, so a PIN that differs never reaches submitPin; a failure of
    // either ends the connection.
    if (pin == session.pinText() && session.submitPin(pin)) {
        m_parts.setDeviceControls(true);
        return; // the session is ready: the auto-load follows it
    }
    refuseConnection();
}

void SecurityCommands::refuseConnection()
{
    endConnection(Texts::text(55));
}

void SecurityCommands::endConnection(const QString& reason)
{
    // The user cannot stay connected without the PIN: a cancelled save
    // question only offers the disconnect again.
    while (m_parts.editing.session.isOpen())
        m_parts.disconnect();
    if (!reason.isEmpty())
        LinkMessages::error(&m_parts.window, reason);
    // While a transfer runs, the controls stay as they are.
    if (!m_parts.editing.session.transferRunning())
        m_parts.setDeviceControls(AccessGranted());
}

// The edit is already in the sheet when this runs, so the toggles are redrawn from its new state.
void SecurityCommands::changed(const ReceiverNeed& need)
{
    m_parts.showLocks();
    m_parts.editing.autosave.apply(need);
}

void SecurityCommands::ButtonPinClick()
{
    if (m_formPinEdit) {
        m_formPinEdit->setPinRequired(m_parts.editing.document.security().pinRequired);
        if (Dialogs::current().exec(m_formPinEdit) == QDialog::Accepted) {
            const bool required = m_formPinEdit->pinRequired();
            // With the requirement off, anything typed is dropped and changePin gets an empty PIN.
            const QString pin = required ? m_formPinEdit->pin() : QString();
            m_formPinEdit->clearPin();
            changed(m_parts.editing.edits.changePin(required, pin));
            return;
        }
    }
    // Reached on cancel or without a form: the toggles return to what the sheet holds.
    m_parts.showLocks();
}

void SecurityCommands::CheckBoxGlobalnaBlokadaKopiowaniaClick()
{
    lockClicked(m_parts.panel.CheckBoxGlobalnaBlokadaKopiowania, Texts::text(392), Texts::text(393),
                &SheetEdits::setGlobalLock);
}

void SecurityCommands::CheckBoxAdministracyjnaBlokadaKopiowaniaClick()
{
    lockClicked(m_parts.panel.CheckBoxAdministracyjnaBlokadaKopiowania, Texts::text(396), Texts::text(397),
                &SheetEdits::setAdminLock);
}

void SecurityCommands::lockClicked(TOlvinCheckButton* toggle, const QString& askOn, const QString& askOff,
                                   ReceiverNeed (SheetEdits::*setLock)(bool))
{
    // The click has already flipped the toggle, so this is the wanted state: off before the click
    // reads true here and asks askOn, and any answer but Yes sets it back to off.
    const bool on = Toggle::isDown(toggle);
    if (LinkMessages::ask(&m_parts.window, on ? askOn : askOff,
                          Mb::YesNo | Mb::IconQuestion | Mb::DefButton2) != MbResult::Yes) {
        Toggle::setDown(toggle, !on);
        return;
    }
    changed((m_parts.editing.edits.*setLock)(on));
}

void SecurityCommands::ButtonResetClick()
{
    if (LinkMessages::ask(&m_parts.window, Texts::text(147), Mb::YesNo | Mb::IconQuestion | Mb::DefButton2) !=
        MbResult::Yes)
        return;
    // False means the request was not sent; a completed reset is reported later through the
    // router's resetDone.
    if (!m_parts.editing.session.resetReceiver())
        LinkMessages::ShowNoCommunication(&m_parts.window);
}
