// The main window's remote grid: its keyboard and mouse, its sheet commands,
// the state of the Edit menu, created with what each uses and connected to
// their commands.
#include "gui/app/MainForm.h"

#include "gui/sheet/ClipboardCommands.h"
#include "gui/sheet/RemoteEditing.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include "gui/app/DataOperationsPanel.h"
#include "gui/app/MainLayout.h"
#include "gui/app/MainMenus.h"
#include "gui/sheet/EditMenuState.h"
#include "gui/sheet/RemoteFindBar.h"
#include "gui/sheet/RemoteGridCommands.h"
#include "gui/sheet/RemoteGridDelegate.h"
#include "gui/sheet/RemoteGridInput.h"
#include "gui/sheet/SheetPage.h"
#include "gui/widgets/CommandButton.h"

// Builds the grid's objects in the order they need each other: the commands take a reference to
// the input, so the input comes first. The layout and the menus must exist before this runs, since
// their widgets and actions are dereferenced here.
void TMainForm::createGridCommands()
{
    SheetPage* page = m_layout->sheetPage;
    // The test is handed over as a function and reads the lock and the session anew at each call,
    // so no copy of either can go stale. Both must hold: with the lock set but access not granted
    // it gives false, and the same with access granted and no lock.
    page->remoteDelegate->setAdminRowsShaded(
        [this] { return m_document.security().adminCopyLock && m_session.accessGranted(); });
    m_gridInput =
        new RemoteGridInput(m_document, m_edits, *page->StringGridRemote, *page->remoteDelegate, this);
    // openEditor reads m_remoteEditing when it is called, not here, so the remote editor may be
    // created later, but before the first command that opens it.
    m_gridCommands = new RemoteGridCommands(
        {
            .editing = m_context.editing(),
            .page = *page,
            .input = *m_gridInput,
            .window = *this,
            .clipboardHoldsRemotes = &ClipboardCommands::clipboardHoldsRemotes,
            .openEditor = [this](bool tickAddNext) { m_remoteEditing->OpenForCurrentRow(tickAddNext); },
        },
        this);
    // These values are matched by position. The five actions have the same type, so swapping two
    // of them, say cut and copy, would still compile and drive the wrong menu item.
    m_editMenuState = new EditMenuState({*page->StringGridRemote,
                                         *m_menus->MainMenuCut,
                                         *m_menus->MainMenuCopy,
                                         *m_menus->MainMenuPaste,
                                         *m_menus->MenuUndo,
                                         *m_menus->MenuRedo,
                                         &ClipboardCommands::clipboardHoldsRemotes,
                                         // Undo and redo follow the history's own commands.
                                         {},
                                         {}},
                                        this);
}

// Connects the objects made by createGridCommands, which must have run before. Keys and mouse
// reach the commands by way of the input's signals, while the marking items of the menu go
// straight to the input.
void TMainForm::wireGridCommands()
{
    SheetPage* page = m_layout->sheetPage;
    RemoteGridInput* input = m_gridInput;
    RemoteGridCommands* commands = m_gridCommands;
    connect(input, &RemoteGridInput::enterPressed, commands, &RemoteGridCommands::StringGridRemoteEnterKey);
    connect(input, &RemoteGridInput::doubleClicked, commands, &RemoteGridCommands::StringGridRemoteDblClick);
    // The Delete key, the menu item and the tool button all end in MenuRemoteDelClick, so a change
    // there affects all three ways of deleting.
    connect(input, &RemoteGridInput::deletePressed, commands, &RemoteGridCommands::MenuRemoteDelClick);
    connect(page->MenuMark, &QAction::triggered, input, &RemoteGridInput::MenuMarkClick);
    connect(page->MenuUnmark, &QAction::triggered, input, &RemoteGridInput::MenuUnmarkClick);
    connect(page->MenuMarkAll, &QAction::triggered, input, &RemoteGridInput::MenuMarkAllClick);
    connect(page->MenuUnmarkAll, &QAction::triggered, input, &RemoteGridInput::MenuUnmarkAllClick);
    connect(page->MenuSwapMArked, &QAction::triggered, input, &RemoteGridInput::MenuSwapMArkedClick);
    // A filtered grid: marks only on the rows it shows.
    RemoteFindBar* bar = page->findBar;
    // While a filter is on, the edits get a function that asks the bar about a slot at each call;
    // if the bar shows slots 3 and 7, slot 5 is refused. Without a filter they get an empty
    // function, which has to be tested before it is called. The bar is captured as a bare pointer,
    // so it must outlive the function's use.
    connect(bar, &RemoteFindBar::filterChanged, this, [this, bar] {
        m_edits.setMarkable(bar->filtering()
                                ? std::function<bool(int)>([bar](int slot) { return bar->shows(slot); })
                                : std::function<bool(int)>());
    });

    // aboutToShow comes before the menu is drawn, so whatever the handler changes in the items is
    // already seen at this opening.
    connect(page->PopupMenuRemote, &QMenu::aboutToShow, commands, &RemoteGridCommands::PopupMenuRemotePopup);
    connect(page->MenuSwapItems, &QAction::triggered, commands, &RemoteGridCommands::MenuSwapItemsClick);
    // Add and edit share one slot here, and the signal carries only a checked flag, not which item
    // was chosen. The tool buttons for the same two commands have a slot each.
    connect(page->MenuRemoteAdd, &QAction::triggered, commands, &RemoteGridCommands::MenuRemoteClick);
    connect(page->MenuRemoteEdit, &QAction::triggered, commands, &RemoteGridCommands::MenuRemoteClick);
    connect(page->MenuRemoteDel, &QAction::triggered, commands, &RemoteGridCommands::MenuRemoteDelClick);
    connect(page->ToolButtonRemoteAdd, &QToolButton::clicked, commands,
            &RemoteGridCommands::ToolButtonRemoteAddClick);
    connect(page->ToolButtonRemoteEdit, &QToolButton::clicked, commands,
            &RemoteGridCommands::ToolButtonRemoteEditClick);
    connect(page->ToolButtonRemoteDel, &QToolButton::clicked, commands,
            &RemoteGridCommands::MenuRemoteDelClick);
    // The buttons are enabled only after their slots are connected, so no click can be lost in
    // between.
    for (QToolButton* b : {page->ToolButtonRemoteAdd, page->ToolButtonRemoteEdit, page->ToolButtonRemoteDel})
        b->setEnabled(true);

    DataOperationsPanel* d = m_layout->dataOperations;
    // For these two buttons the handlers are connected to the action that commandFor returns, and
    // enabling is done on that action too, not on the button.
    QAction* clear = CommandButton::commandFor(d->ToolButtonKasuj, "ClearSheetCommand");
    QAction* compaction = CommandButton::commandFor(d->ToolButtonReduction, "CompactionCommand");
    connect(clear, &QAction::triggered, commands, &RemoteGridCommands::ToolButtonKasujClick);
    connect(compaction, &QAction::triggered, commands, &RemoteGridCommands::ToolButtonReductionClick);
    // Usable from now on, with or without a receiver.
    clear->setEnabled(true);
    compaction->setEnabled(true);

    // The clipboard belongs to the application and not to this window. Qt drops the connection
    // when the menu state is destroyed, so a later clipboard change does not reach a deleted
    // object.
    EditMenuState* edit = m_editMenuState;
    // "Wklej" follows the clipboard, also when another program fills it.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, edit, &EditMenuState::refresh);
}
