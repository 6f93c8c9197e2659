// The main window's part: the language menu and the texts a language file
// changes outside the windows' own controls.

#include "gui/app/MainForm.h"

#include <QAction>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

#include <algorithm>

#include "core/edit/SyncState.h"
#include "core/language/Texts.h"
#include "core/link/ReceiverSession.h"
#include "core/sheet/SettingsSheet.h"
#include "gui/app/DataOperationsPanel.h"
#include "gui/app/DeviceControls.h"
#include "gui/app/FormRegistry.h"
#include "gui/app/LanguageCommands.h"
#include "gui/app/ListTools.h"
#include "gui/app/MainLayout.h"
#include "gui/app/MainMenus.h"
#include "gui/dialogs/AboutForm.h"
#include "gui/link/ConnectionControl.h"
#include "gui/search/ScanResultsModel.h"
#include "gui/search/TScanResultsForm.h"
#include "gui/sheet/ChannelGridModel.h"
#include "gui/sheet/HistoryCommands.h"
#include "gui/sheet/RemoteGridModel.h"
#include "gui/sheet/SheetPage.h"
#include "gui/sheet/SyncStateBar.h"
#include "gui/widgets/MainStatusBar.h"

namespace {

QStringList texts(std::initializer_list<int> numbers)
{
    QStringList list;
    for (int number : numbers)
        list << Texts::text(number);
    return list;
}

} // namespace

void TMainForm::createLanguage()
{
    m_language = new LanguageCommands({*m_menus->MainMenuLanguage, m_languageName, m_languageNames,
                                       QFileInfo(m_settings.path()).absolutePath(),
                                       [this] { refreshLanguageTexts(); }},
                                      this);
    m_language->FillLanguageMenu();
}

void TMainForm::fitStatusTexts()
{
    m_status->fitTexts(MainStatusBar::Connection,
                       {Texts::text(45), Texts::text(60), Texts::text(46), Texts::text(47), Texts::text(48),
                        QStringLiteral("%1 (%2 9.9 MULTI)").arg(Texts::text(49), Texts::text(402))});
    m_status->fitTexts(MainStatusBar::ChangeState,
                       {ChangeStatusText(false, false), ChangeStatusText(false, true),
                        ChangeStatusText(true, false), ChangeStatusText(true, true),
                        SyncStatusText(SyncState::Differs, true), SyncStatusText(SyncState::Differs, false),
                        SyncStatusText(SyncState::Unknown, true), SyncStatusText(SyncState::Unknown, false)});
    // The window never gets narrower than its status bar with those texts whole.
    setMinimumWidth(std::max(minimumWidth(), m_status->minimumSizeHint().width()));
}

void TMainForm::refreshLanguageTexts()
{
    // The administrative lock's hint says whether the receiver supports it.
    m_deviceControls->UpdateAdminLockAvailability(m_session.isOpen() && m_session.accessGranted());
    SheetPage* sheet = m_layout->sheetPage;
    sheet->remoteModel->setHeaders(texts({30, 391, 31, 32, 33, 34, 35, 474}));
    sheet->channelModel->setHeaders(texts({36, 37, 38, 39}));
    if (auto* results = m_forms ? m_forms->form<TScanResultsForm>() : nullptr)
        Q_EMIT results->model()->headerDataChanged(Qt::Horizontal, 0, results->model()->columnCount() - 1);
    if (auto* about = m_forms ? m_forms->form<TAboutForm>() : nullptr)
        about->refreshTexts();
    if (m_lists)
        m_lists->refreshTexts();
    // "Cofnij" and "Ponów" with the step they would take.
    m_historyCommands->refreshMenus();
    m_syncBar->refreshTexts();
    // Their owners fill the panels again at their next update; the change
    // state and, without a connection, the invitation to connect are shown
    // at once, as nothing else would show them again.
    m_status->clearPanels();
    fitStatusTexts();
    if (!m_session.isOpen())
        m_status->setPanelText(MainStatusBar::Connection, Texts::text(45));
    RefreshChangeStatus(m_document.savedToDisk(), m_document.savedToReceiver());
    m_connection->refreshLook();
    // The file commands in "Plik" carry the data panel's captions.
    DataOperationsPanel* panel = m_layout->dataOperations;
    panel->loadFile->setText(panel->ToolBtnLoadFile->text());
    panel->saveFile->setText(panel->ToolBtnSaveFile->text());
    sheet->StringGridChannels->viewport()->update();
    ArrangeLayout();
}
