// The main window's receiver commands: connection, dispatcher, transfers and
// security, created with what each uses and connected to their commands.
#include "gui/app/MainForm.h"

#include <QAction>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include "core/language/Texts.h"
#include "gui/app/CloseSequence.h"
#include "gui/app/DataOperationsPanel.h"
#include "gui/app/DeviceControls.h"
#include "gui/app/FileCommands.h"
#include "gui/app/FormRegistry.h"
#include "gui/app/HelpCommands.h"
#include "gui/app/LanguageCommands.h"
#include "gui/app/ListTools.h"
#include "gui/app/MainLayout.h"
#include "gui/app/MainMenus.h"
#include "gui/app/UnsavedChangesGuard.h"
#include "gui/compare/CompareCommands.h"
#include "gui/compare/TCompareForm.h"
#include "gui/dialogs/Dialogs.h"
#include "gui/dialogs/MessageBoxFlags.h"
#include "gui/dialogs/MessageForm.h"
#include "gui/help/THelpForm.h"
#include "gui/link/ConnectionControl.h"
#include "gui/link/MiscPanel.h"
#include "gui/link/PortsPanel.h"
#include "gui/link/ReceiverDispatcher.h"
#include "gui/link/SecurityCommands.h"
#include "gui/link/SecurityPanel.h"
#include "gui/link/TConnectingForm.h"
#include "gui/link/TFormPin.h"
#include "gui/link/TFormPinEdit.h"
#include "gui/link/TLoadingProgressForm.h"
#include "gui/link/TransferCommands.h"
#include "gui/sheet/SheetPage.h"
#include "gui/sheet/SyncStateBar.h"
#include "gui/widgets/MainStatusBar.h"

// The order of creation matters. The device controls come first because the functions below
// capture their pointer, and the transfers and security come before the dispatcher, which takes
// references to both. The guard must exist already, while m_close is read only when one of the
// functions is called.
void TMainForm::createReceiverCommands()
{
    m_deviceControls =
        std::make_unique<DeviceControls>(*m_layout, m_session, m_document, m_options, m_floating);
    // The window keeps ownership through the unique_ptr and the functions copy the bare pointer.
    // Replacing m_deviceControls later would leave them all pointing at a deleted object.
    DeviceControls* controls = m_deviceControls.get();
    const auto setDeviceControls = [controls](bool on) { controls->SetDeviceControls(on); };
    const auto showLocks = [controls] { controls->showLocks(); };
    UnsavedChangesGuard* guard = m_guard.get();
    // The guard is told that the sheet is about to be replaced from the receiver; the settings
    // search passes BySearch to the same guard.
    m_transfers = new TransferCommands({
        .editing = m_context.editing(),
        .setDeviceControls = setDeviceControls,
        .status = *m_status,
        .askBeforeReplacing =
            [guard] { return guard->askBeforeReplacing(UnsavedChangesGuard::Replacing::FromReceiver); },
        .options = m_options,
        .saveFile = *m_layout->dataOperations->saveFile,
        .remoteGrid = *m_layout->sheetPage->StringGridRemote,
        .window = *this,
    });
    // These values are matched by position. The last two functions pass the opening and closing of
    // the connection on to the transfers, which is why m_transfers is created above.
    m_connection = new ConnectionControl(
        {m_session, m_edits, setDeviceControls, *m_status, *m_layout->ports, *m_connectCommand, *m_timerQel,
         *this, [this] { return m_close->AskSaveChanges(); },
         [this](const QString& port) { setConnectedPort(port); }, [this] { m_transfers->connectionOpened(); },
         [this] { m_transfers->connectionClosed(); }});
    // disconnect runs the same handler as the connect command, so a disconnection wanted by the
    // security commands takes the same path as one chosen by the user.
    m_security = new SecurityCommands({
        .editing = m_context.editing(),
        .setDeviceControls = setDeviceControls,
        .showLocks = showLocks,
        .status = *m_status,
        .panel = *m_layout->security,
        .window = *this,
        .disconnect = [this] { m_connection->ButtonConnectClick(); },
    });
    // The dispatcher gets the window's state as functions, so closePending and progressVisible are
    // answered afresh at each call and not fixed at creation.
    m_dispatcher = new ReceiverDispatcher({
        .editing = m_context.editing(),
        .setDeviceControls = setDeviceControls,
        .setTransferButtons = [controls](bool enable) { controls->setTransferButtons(enable); },
        .updateAdminLockAvailability =
            [controls](bool access) { controls->UpdateAdminLockAvailability(access); },
        .status = *m_status,
        .transfers = *m_transfers,
        .security = *m_security,
        .timerQel = *m_timerQel,
        .window = *this,
        .closePending = [this] { return m_close->closePending(); },
        .progressVisible = [this] { return m_floating.progressVisible(); },
        .repaintRemotes = [this] { repaintRemotes(); },
        .connectDialogVisible =
            [this] {
                // Looked up at each call, because the registry may not be there yet. A missing
                // registry or form counts as a dialog that is not visible.
                auto* connecting = m_forms ? m_forms->form<TConnectingForm>() : nullptr;
                return connecting && connecting->isVisible();
            },
        .closeConnectDialog =
            [this] {
                // accept() hides the dialog and ends its exec() with the accepted result, so the
                // code that opened it can tell this from a cancel.
                if (auto* connecting = m_forms ? m_forms->form<TConnectingForm>() : nullptr)
                    connecting->accept();
            },
    });
    m_dispatcher->setClock(m_context.clock());
    // An answer or a finished whole transfer wakes the dispatcher at once.
    ReceiverDispatcher* dispatcher = m_dispatcher;
    // The session keeps a bare pointer to the dispatcher in this function, so it must not call it
    // after the dispatcher is gone.
    m_session.setWakeNotify([dispatcher] { dispatcher->nudge(); });
    // Autosave asks before the receiver is rewritten from anything but the
    // user's own edit, and shows the progress of a whole write.
    m_autosave.setAsk([this] {
        // The second button, No, is the default, so pressing Enter by habit does not allow the
        // write. Any result other than Yes counts as a refusal.
        return Dialogs::current().messageBox(this, Texts::text(507), programName(),
                                             Mb::YesNo | Mb::IconQuestion | Mb::DefButton2) == MbResult::Yes;
    });
    // The result of writeWhole goes back to the autosave. m_transfers is read at the time of the
    // call.
    m_autosave.setWholeWrite([this](const ReceiverImage& image) { return m_transfers->writeWhole(image); });
    // While the sheet and the receiver are not in step, the bar and the
    // change state say so.
    DataOperationsPanel* operations = m_layout->dataOperations;
    // The bar gets the same save and load actions that wireReceiverCommands connects to the
    // transfers, so triggering them from the bar runs the ordinary transfer commands.
    m_syncBar = new SyncStateBar(m_edits, *operations->saveChip, *operations->loadChip, m_layout->sheetPage);
    m_layout->sheetPage->addBesideRemoteTools(m_syncBar);
    // The same question as the autosave's above, with the same text and the same default; keep the
    // two in step when changing one.
    m_syncBar->setAskBeforeWrite([this] {
        return Dialogs::current().messageBox(this, Texts::text(507), programName(),
                                             Mb::YesNo | Mb::IconQuestion | Mb::DefButton2) == MbResult::Yes;
    });
    // Takes no arguments and reads the session and the document anew, so one function can serve
    // both signals below, whichever of them comes first.
    const auto refresh = [this] {
        m_syncBar->setConnected(m_session.isOpen());
        RefreshChangeStatus(m_document.savedToDisk(), m_document.savedToReceiver());
    };
    // A change on either side can alter what is shown: an edit changes the agreement with the
    // receiver, and the session's state changes whether there is a receiver at all.
    connect(&m_edits, &SheetEdits::syncStateChanged, this, refresh);
    connect(&m_session, &ReceiverSession::stateChanged, this, refresh);
    // Measures the status texts for the first time; refreshLanguageTexts measures them again, as
    // another language has texts of other widths.
    fitStatusTexts();
}

// Second stage of the setup: hands the finished forms to commands that were created without them.
// The connection, transfers, security, search, lists, help, sync bar and language objects must
// exist by now, as they are used without a check. Without a registry nothing is handed over.
void TMainForm::formsCreated()
{
    if (!m_forms)
        return;
    m_connection->setConnectingForm(m_forms->form<TConnectingForm>());
    // One progress form is shared by the connection, the transfers and the window itself, so they
    // all show and test the same window.
    auto* progress = m_forms->form<TLoadingProgressForm>();
    m_connection->setProgressWindow(progress);
    m_transfers->setProgressWindow(progress);
    setProgressWindow(progress);
    m_security->setPinForms(m_forms->form<TFormPin>(), m_forms->form<TFormPinEdit>());
    searchFormsCreated();
    m_lists->setForms(m_forms);
    m_help->setHelpForm(m_forms->form<THelpForm>());
    // Created here and not with the other commands, because it takes its form in the constructor.
    // Its action is then given to the sync bar, which has existed since createReceiverCommands.
    m_compare = new CompareCommands(*m_menus->MainMenuCompare, m_forms->form<TCompareForm>(), this);
    m_syncBar->setCompareAction(m_compare->compareAction());
    // A read from the compare window leaves the sheet alone, but tells
    // whether it and the receiver agree.
    if (auto* compare = m_forms->form<TCompareForm>())
        connect(compare, &TCompareForm::receiverReadAfresh, this,
                [this] { m_autosave.receiverKnownAgain(); });
    m_language->setForms(m_forms);
}

// Run after createReceiverCommands, since the connection, transfers and security objects are the
// receivers of these signals.
void TMainForm::wireReceiverCommands()
{
    // TimerAutomatTimer triggers this same action at start when automatic connection is on, so
    // both ways of connecting go through ButtonConnectClick.
    connect(m_connectCommand, &QAction::triggered, m_connection, &ConnectionControl::ButtonConnectClick);
    DataOperationsPanel* d = m_layout->dataOperations;
    connect(d->loadChip, &QAction::triggered, m_transfers, &TransferCommands::ToolBtnLoadChipClick);
    connect(d->saveChip, &QAction::triggered, m_transfers, &TransferCommands::ToolBtnSaveChipClick);
    SheetPage* sheet = m_layout->sheetPage;
    connect(sheet->MenuRemoteLoadEprom, &QAction::triggered, m_transfers,
            &TransferCommands::MenuRemoteLoadEpromClick);
    connect(sheet->MenuRemoteSaveEprom, &QAction::triggered, m_transfers,
            &TransferCommands::MenuRemoteSaveEpromClick);
    SecurityPanel* security = m_layout->security;
    connect(security->ButtonPin, &QPushButton::clicked, m_security, &SecurityCommands::ButtonPinClick);
    // clicked, unlike toggled, is not emitted by setChecked, so code that only updates the state
    // of a lock button does not start its command. The same holds for the administrative lock
    // below.
    connect(security->CheckBoxGlobalnaBlokadaKopiowania, &QPushButton::clicked, m_security,
            &SecurityCommands::CheckBoxGlobalnaBlokadaKopiowaniaClick);
    connect(security->CheckBoxAdministracyjnaBlokadaKopiowania, &QPushButton::clicked, m_security,
            &SecurityCommands::CheckBoxAdministracyjnaBlokadaKopiowaniaClick);
    connect(m_layout->misc->ButtonReset, &QPushButton::clicked, m_security,
            &SecurityCommands::ButtonResetClick);
}

// The cells are painted on the view's viewport, so that is the widget to update. update() only
// schedules a paint, and several calls before the next one are merged, which keeps frequent calls
// cheap.
void TMainForm::repaintRemotes()
{
    m_layout->sheetPage->StringGridRemote->viewport()->update();
}
