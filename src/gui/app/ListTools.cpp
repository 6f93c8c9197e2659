#include "gui/app/ListTools.h"

#include <QAction>
#include <QDialog>

#include "core/shell/SettingsFile.h"
#include "gui/app/FormRegistry.h"
#include "gui/app/MainMenus.h"
#include "gui/dialogs/Dialogs.h"
#include "gui/lists/CsvCommands.h"
#include "gui/lists/TCsvImportForm.h"
#include "gui/lists/TFindRemoteForm.h"
#include "gui/lists/TJournalForm.h"
#include "gui/search/TFileBrowserForm.h"

ListTools::ListTools(const Parts& parts, MainMenus& menus, QObject* parent) : QObject(parent), m_parts(parts)
{
    setObjectName(QStringLiteral("ListTools"));
    m_csv = new CsvCommands({parts.document, parts.edits, parts.autosave, parts.window}, this);
    connect(menus.MainMenuExportCsv, &QAction::triggered, m_csv, &CsvCommands::exportCsv);
    connect(menus.MainMenuImportCsv, &QAction::triggered, m_csv, &CsvCommands::importCsv);
    connect(menus.MainMenuFindRemote, &QAction::triggered, this, [this] { findRemote(); });
    connect(menus.MainMenuJournal, &QAction::triggered, this, &ListTools::showJournal);
}

void ListTools::setForms(FormRegistry* forms)
{
    m_forms = forms;
    if (!forms)
        return;
    m_csv->setForm(forms->form<TCsvImportForm>());
    if (auto* find = forms->form<TFindRemoteForm>()) {
        find->setFolders([this] { return searchFolders(); },
                         [forms] {
                             if (auto* browser = forms->form<TFileBrowserForm>())
                                 Dialogs::current().exec(browser);
                         });
        // The chosen file replaces the sheet: the search's window closes first.
        connect(find, &TFindRemoteForm::openRequested, this, [this, find](const QString& path) {
            find->accept();
            m_parts.openFile(path);
        });
    }
}

QStringList ListTools::searchFolders() const
{
    const QString section = TFileBrowserForm::Section;
    QStringList folders;
    const int count = int(m_parts.settings.sectionKeys(section).size());
    for (int n = 0; n < count; ++n) {
        const QString path = m_parts.settings.readString(section, QString::number(n));
        if (!path.isEmpty())
            folders << path;
    }
    return folders;
}

void ListTools::findRemote(const QString& serial)
{
    auto* find = m_forms ? m_forms->form<TFindRemoteForm>() : nullptr;
    if (!find)
        return;
    if (!serial.isEmpty())
        find->setSerial(serial);
    Dialogs::current().exec(find);
}

void ListTools::showJournal()
{
    if (auto* journal = m_forms ? m_forms->form<TJournalForm>() : nullptr)
        Dialogs::current().exec(journal);
}
