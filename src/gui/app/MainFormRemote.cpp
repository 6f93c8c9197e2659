// The main window's virtual remote: the buttons' press and release, the
// configuration dialog and the floating remote, created with what each uses.
#include "gui/app/MainForm.h"

#include "gui/events/EventsCommands.h"

#include <QLabel>
#include <QPushButton>

#include "gui/app/MainLayout.h"
#include "gui/app/MainTray.h"
#include "gui/remote/TRemoteForm.h"
#include "gui/remote/TVirtualRemoteConfigForm.h"
#include "gui/remote/VirtualRemoteButtons.h"
#include "gui/remote/VirtualRemotePanel.h"
#include "gui/widgets/ToggleButton.h"

// Turns presses on the virtual remote into calls on VirtualRemoteButtons and reports them to the
// events list. The panel's buttons and the floating form both work on that one object, so
// createRemoteControls must run before the wiring and before either form is created. The floating
// form reaches the main window through callbacks that show it, close it or release the panel's
// show button.
void TMainForm::createRemoteControls()
{
    m_virtualButtons = std::make_unique<VirtualRemoteButtons>(VirtualRemoteButtons::Parts{
        m_session, m_virtualRemote, *m_layout->virtualRemote, *this, m_floating,
        // Every virtual press is an event of the virtual remote.
        [this](int slot, const QString& description, int button, std::uint16_t mask, std::uint32_t serial) {
            // Presses made before the events list exists are not recorded. The slot is passed on
            // unchanged, while wireEvents adds one to the dispatcher's slot.
            if (m_events)
                m_events->AddEvent(slot, description, button, mask, serial);
        }});
}

void TMainForm::wireRemoteControls()
{
    VirtualRemotePanel* panel = m_layout->virtualRemote;
    VirtualRemoteButtons* buttons = m_virtualButtons.get();
    connect(panel->RemoteSettingsButton, &QPushButton::clicked, buttons,
            &VirtualRemoteButtons::RemoteSettingsButtonClick);
    connect(panel->ButtonRemoteShow, &QPushButton::clicked, buttons,
            &VirtualRemoteButtons::ButtonRemoteShowClick);
}

TVirtualRemoteConfigForm* TMainForm::createRemoteConfigForm()
{
    // The label's text is read once, as the form is created.
    auto* form = new TVirtualRemoteConfigForm(m_virtualRemote,
                                              m_layout->virtualRemote->LabelVirtualRemote->text(), this);
    m_virtualButtons->setConfigForm(form);
    return form;
}

TRemoteForm* TMainForm::createRemoteForm()
{
    VirtualRemoteButtons* buttons = m_virtualButtons.get();
    // The window is shown before it is raised and activated, since a hidden window cannot become
    // the active one.
    auto showMain = [this] {
        m_tray->hide();
        show();
        raise();
        activateWindow();
    };
    // The form counts its buttons from one and PressVirtualButton from zero, so button 1 is passed
    // on as 0.
    auto* form = new TRemoteForm(
        {m_settings, *this, [buttons](int button) { buttons->PressVirtualButton(button - 1); },
         [buttons] { buttons->ReleaseVirtualButton(); }, showMain,
         // Qt ends the program only when a shown window closes.
         [this, showMain] {
             if (!isVisible())
                 showMain();
             close();
         },
         [this] { Toggle::setDown(m_layout->virtualRemote->ButtonRemoteShow, false); }});
    setRemoteWindow(form, form->PopupMenu);
    return form;
}
