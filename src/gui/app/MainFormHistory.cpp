// The main window's history and clipboard commands: undo and redo with the
// identifier's rename step, and cut, copy and paste of remotes, created with
// what each uses and connected to their commands.
#include "gui/app/MainForm.h"

#include <QAction>
#include <QTableView>

#include "gui/app/DeviceControls.h"
#include "gui/app/MainLayout.h"
#include "gui/app/MainMenus.h"
#include "gui/sheet/ClipboardCommands.h"
#include "gui/sheet/HistoryCommands.h"
#include "gui/sheet/IdentifierPanel.h"
#include "gui/sheet/SheetPage.h"

void TMainForm::createHistoryCommands()
{
    m_historyCommands = new HistoryCommands({
        .editing = m_context.editing(),
        .showLocks = [controls = m_deviceControls.get()] { controls->showLocks(); },
        .status = *m_status,
        .undo = *m_menus->MenuUndo,
        .redo = *m_menus->MenuRedo,
        .identifier = *m_layout->identifier->IdMemorySheetEdit,
        .window = *this,
    });
    m_clipboardCommands = new ClipboardCommands({
        .editing = m_context.editing(),
        .remoteGrid = *m_layout->sheetPage->StringGridRemote,
        .window = *this,
    });
}

void TMainForm::wireHistoryCommands()
{
    connect(m_menus->MenuUndo, &QAction::triggered, m_historyCommands, &HistoryCommands::MenuUndoClick);
    connect(m_menus->MenuRedo, &QAction::triggered, m_historyCommands, &HistoryCommands::MenuRedoClick);
    connect(m_menus->MainMenuCut, &QAction::triggered, m_clipboardCommands,
            &ClipboardCommands::MainMenuCutClick);
    connect(m_menus->MainMenuCopy, &QAction::triggered, m_clipboardCommands,
            &ClipboardCommands::MainMenuCopyClick);
    connect(m_menus->MainMenuPaste, &QAction::triggered, m_clipboardCommands,
            &ClipboardCommands::MainMenuPasteClick);
}
