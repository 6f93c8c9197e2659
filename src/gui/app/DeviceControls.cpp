/*
 * Switches the controls that act on a receiver and sets their toggles. Callers pass what they
 * would like, and each enabling path combines it with receiverReady(), so passing true without an
 * open session and granted access still leaves the controls off. SetDeviceControls does the full
 * change, including the port list and the floating remote, while the other methods refresh parts
 * of it. The lock toggles take their state from the sheet document, the autosave toggle from the
 * options.
 */
#include "gui/app/DeviceControls.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>

#include "core/edit/ReceiverLimits.h"
#include "core/language/Texts.h"
#include "core/link/ReceiverSession.h"
#include "core/sheet/SheetDocument.h"
#include "gui/app/DataOperationsPanel.h"
#include "gui/app/MainLayout.h"
#include "gui/link/MiscPanel.h"
#include "gui/link/PortsPanel.h"
#include "gui/link/SecurityPanel.h"
#include "gui/options/Options.h"
#include "gui/remote/TRemoteForm.h"
#include "gui/remote/VirtualRemotePanel.h"
#include "gui/sheet/SheetPage.h"
#include "gui/widgets/FloatingWindows.h"
#include "gui/widgets/Hints.h"

// The references are kept, not copied, so what they name must outlive this object.
DeviceControls::DeviceControls(MainLayout& layout, const ReceiverSession& session,
                               const SheetDocument& document, const Options& options,
                               FloatingWindows& windows)
    : m_layout(layout), m_session(session), m_document(document), m_options(options), m_windows(windows)
{
    // This only switches off: a session that becomes ready enables nothing until a caller asks.
    // Toggles, port list and floating remote are left alone here.
    connect(&session, &ReceiverSession::stateChanged, this, [this] {
        if (!receiverReady())
            enableCommands(false);
    });
}

bool DeviceControls::receiverReady() const
{
    return m_session.isOpen() && m_session.accessGranted();
}

void DeviceControls::enableCommands(bool on)
{
    on = on && receiverReady();
    SheetPage* sheet = m_layout.sheetPage;
    VirtualRemotePanel* remote = m_layout.virtualRemote;
    SecurityPanel* security = m_layout.security;
    // The actions are switched rather than their buttons, since a button bound to a command
    // follows the command's state.
    for (QAction* a : {m_layout.dataOperations->loadChip, m_layout.dataOperations->saveChip,
                       sheet->MenuRemoteLoadEprom, sheet->MenuRemoteSaveEprom})
        a->setEnabled(on);
    QList<QWidget*> widgets = {remote->RemoteSettingsButton, remote->ButtonRemoteShow, security->ButtonPin,
                               security->CheckBoxGlobalnaBlokadaKopiowania, m_layout.misc->ButtonReset};
    for (QPushButton* b : remote->ButtonRemote)
        widgets << b;
    for (QWidget* w : widgets)
        w->setEnabled(on);
    // Never below firmware 2.7, whatever else is enabled.
    security->CheckBoxAdministracyjnaBlokadaKopiowania->setEnabled(
        on && ReceiverLimits::adminLockSupported(m_session.version()));
}

void DeviceControls::SetDeviceControls(bool on)
{
    // The port is chosen only while none is open: a transfer turns the
    // other controls off, not this one on.
    m_layout.ports->ComboBoxPorts->setEnabled(!on && !m_session.isOpen());
    enableCommands(on);
    // enableCommands narrowed only its own copy of the flag, so the test is repeated for the
    // remote and the toggles below.
    on = on && receiverReady();
    SecurityPanel* security = m_layout.security;

    // The floating remote closed by a disconnect comes back with the next connection.
    if (QWidget* floating = m_windows.remote) {
        if (on && floating->property(TRemoteForm::ReopenMark).toBool()) {
            // Clearing the mark makes the reopening happen once per forced close.
            floating->setProperty(TRemoteForm::ReopenMark, false);
            floating->show();
        } else if (!on && floating->isVisible()) {
            // Only a visible remote is marked, so one the user had already closed stays closed at
            // the next connection. The mark is set before close(), so it is in place while the
            // window handles its closing.
            floating->setProperty(TRemoteForm::ReopenMark, true);
            floating->close();
        }
    }

    const SecuritySettings& wanted = m_document.security();
    // With the flag off these three show as up whatever the sheet holds; the sheet's own values
    // are not touched. Autosave belongs to the program, not the receiver, so it is shown either
    // way.
    Toggle::setDown(security->ButtonPin, on && wanted.pinRequired);
    Toggle::setDown(security->CheckBoxGlobalnaBlokadaKopiowania, on && wanted.globalCopyLock);
    Toggle::setDown(security->CheckBoxAdministracyjnaBlokadaKopiowania, on && wanted.adminCopyLock);
    Toggle::setDown(m_layout.dataOperations->ToolBtnAutosave, m_options.autoSave());
}

// Narrower than enableCommands: the sheet's menu entries, the lock buttons, the reset button and
// the remote's settings button keep their state.
void DeviceControls::setTransferButtons(bool enable)
{
    enable = enable && receiverReady();
    m_layout.dataOperations->loadChip->setEnabled(enable);
    m_layout.dataOperations->saveChip->setEnabled(enable);
    for (QPushButton* b : m_layout.virtualRemote->ButtonRemote)
        b->setEnabled(enable);
    m_layout.virtualRemote->ButtonRemoteShow->setEnabled(enable);
}

void DeviceControls::UpdateAdminLockAvailability(bool access)
{
    const bool supported = ReceiverLimits::adminLockSupported(m_session.version());
    ToggleButton* admin = m_layout.security->CheckBoxAdministracyjnaBlokadaKopiowania;
    // The button needs all three conditions, the hint only the version. Firmware 2.6 with access
    // gives a disabled button and text 401; firmware 2.7 without access gives a disabled button
    // and text 400.
    admin->setEnabled(access && supported && receiverReady());
    Hints::set(admin, adminLockHint(supported));
}

// Unlike SetDeviceControls, this does not look at the receiver: a sheet with pinRequired set shows
// the PIN button down even with no connection.
void DeviceControls::showLocks()
{
    const SecuritySettings& wanted = m_document.security();
    Toggle::setDown(m_layout.security->ButtonPin, wanted.pinRequired);
    Toggle::setDown(m_layout.security->CheckBoxGlobalnaBlokadaKopiowania, wanted.globalCopyLock);
    Toggle::setDown(m_layout.security->CheckBoxAdministracyjnaBlokadaKopiowania, wanted.adminCopyLock);
}

QString DeviceControls::adminLockHint(bool supported)
{
    return supported ? Texts::text(400) : Texts::text(401);
}
