// The main window's part: the settings-file search and its windows.

#include "gui/app/MainForm.h"

#include <QAction>
#include <QPushButton>

#include "core/language/Texts.h"
#include "gui/app/DataOperationsPanel.h"
#include "gui/app/FormRegistry.h"
#include "gui/app/MainLayout.h"
#include "gui/app/UnsavedChangesGuard.h"
#include "gui/link/TransferCommands.h"
#include "gui/search/SettingsSearch.h"
#include "gui/search/TFileBrowserForm.h"
#include "gui/search/TReplaceForm.h"
#include "gui/search/TScanProgressForm.h"
#include "gui/search/TScanResultsForm.h"
#include "gui/search/TScanSettingsForm.h"
#include "gui/widgets/CommandButton.h"

// Needs the guard and the transfers to exist: the guard's pointer is copied into the function
// below, and connect uses m_transfers as the sender. The forms come later, through
// searchFormsCreated.
void TMainForm::createSearch()
{
    UnsavedChangesGuard* guard = m_guard.get();
    m_search = new SettingsSearch(
        {
            .editing = m_context.editing(),
            .askBeforeReplacing =
                [guard] { return guard->askBeforeReplacing(UnsavedChangesGuard::Replacing::BySearch); },
            .window = *this,
        },
        this);
    DataOperationsPanel* d = m_layout->dataOperations;
    // The search starts from the action that commandFor returns for the button, as with the clear
    // and compaction commands of the same panel.
    QAction* scan = CommandButton::commandFor(d->ToolBtnScan, "ScanCommand");
    connect(scan, &QAction::triggered, m_search, &SettingsSearch::ToolBtnScanClick);
    // Queued: the search starts once the read's progress window has ended
    // and the receiver's controls are back.
    connect(m_transfers, &TransferCommands::searchAfterLoad, m_search, &SettingsSearch::searchAfterLoad,
            Qt::QueuedConnection);
}

// Called by formsCreated after its check of the registry, so m_forms is used here without one. The
// forms are matched by position and must keep this order.
void TMainForm::searchFormsCreated()
{
    m_search->setForms({m_forms->form<TScanSettingsForm>(), m_forms->form<TFileBrowserForm>(),
                        m_forms->form<TScanResultsForm>(), m_forms->form<TReplaceForm>(),
                        m_forms->form<TScanProgressForm>()});
}
