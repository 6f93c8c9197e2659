/*
 * Connects the menu commands for CSV export and import, the archive search and the journal to the
 * windows that carry them out. The constructor wires the menu actions; the windows arrive later
 * through setForms, and until then findRemote and showJournal do nothing. The dispatcher's report
 * of an unknown remote is kept as text in m_lastUnknown. A double click on the status panel or the
 * events list's popup item then hands a serial to findRemote, and a file chosen in the search goes
 * out through the openFile callback.
 */
#include "gui/app/ListTools.h"

#include <QAction>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include "core/sheet/SerialWord.h"
#include "core/shell/SettingsFile.h"
#include "gui/app/FormRegistry.h"
#include "gui/app/MainMenus.h"
#include "gui/dialogs/Dialogs.h"
#include "gui/dialogs/MessageForm.h" // for the dispatcher's inline problemWindow()
#include "gui/events/EventsGridModel.h"
#include "gui/link/ReceiverDispatcher.h"
#include "gui/lists/CsvCommands.h"
#include "gui/lists/TCsvImportForm.h"
#include "gui/lists/TFindRemoteForm.h"
#include "gui/lists/TJournalForm.h"
#include "gui/search/TFileBrowserForm.h"
#include "gui/widgets/MainStatusBar.h"

ListTools::ListTools(const Parts& parts, MainMenus& menus, QObject* parent) : QObject(parent), m_parts(parts)
{
    setObjectName(QStringLiteral("ListTools"));
    m_csv = new CsvCommands({parts.document, parts.edits, parts.autosave, parts.window}, this);
    connect(menus.MainMenuExportCsv, &QAction::triggered, m_csv, &CsvCommands::exportCsv);
    connect(menus.MainMenuImportCsv, &QAction::triggered, m_csv, &CsvCommands::importCsv);
    // The lambda drops the signal's checked flag and calls findRemote with its empty default, so a
    // serial already in the box stays.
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
    // The paths sit under the keys "0", "1", "2" and so on, and the number of keys sets how far to
    // read: three keys give n = 0, 1 and 2, so the numbering must have no gaps. An empty path is
    // skipped without ending the loop.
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
    // A given serial wins. Otherwise text already in the box is kept, and only an empty box takes
    // m_lastUnknown, which is itself empty until a remote was reported.
    if (!serial.isEmpty())
        find->setSerial(serial);
    else if (find->EditSerial->text().isEmpty())
        find->setSerial(m_lastUnknown);
    Dialogs::current().exec(find);
}

void ListTools::showJournal()
{
    if (auto* journal = m_forms ? m_forms->form<TJournalForm>() : nullptr)
        Dialogs::current().exec(journal);
}

void ListTools::watchUnknownRemotes(ReceiverDispatcher& dispatcher, MainStatusBar& status, QTableView& events)
{
    connect(
        &dispatcher, &ReceiverDispatcher::unknownRemote, this,
        [this](std::uint32_t serialWord, std::uint16_t, int) { m_lastUnknown = FormatSerial(serialWord); });
    m_status = &status;
    status.panel(MainStatusBar::Activity)->installEventFilter(this);

    // The menu item's caption in the language chosen, whenever that changes.
    QAction* menuItem = m_parts.window.findChild<QAction*>(QStringLiteral("MainMenuFindRemote"));
    // The events list owns this action, and the action is the context of the caption connection,
    // so both end with the list.
    auto* find = new QAction(menuItem->text(), &events);
    connect(menuItem, &QAction::changed, find, [menuItem, find] { find->setText(menuItem->text()); });
    find->setObjectName(QStringLiteral("EventsFindRemote"));
    events.addAction(find);
    events.setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(find, &QAction::triggered, this, [this, &events] {
        // With no current row the serial stays empty, and findRemote chooses as it does for the
        // menu command.
        const QModelIndex current = events.currentIndex();
        const QString serial =
            current.isValid()
                ? events.model()->index(current.row(), EventsGridModel::SerialColumn).data().toString()
                : QString();
        findRemote(serial);
    });
}

// The panel's text must still contain the serial, because another message may have replaced the
// one that named it. Returning true ends the double click here; other events go on to the base
// class.
bool ListTools::eventFilter(QObject* watched, QEvent* event)
{
    // The status line names the unknown remote: a double click looks for it.
    if (event->type() == QEvent::MouseButtonDblClick && m_status &&
        watched == m_status->panel(MainStatusBar::Activity) && !m_lastUnknown.isEmpty() &&
        m_status->panelText(MainStatusBar::Activity).contains(m_lastUnknown)) {
        findRemote(m_lastUnknown);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void ListTools::refreshTexts()
{
    if (!m_forms)
        return;
    if (auto* import = m_forms->form<TCsvImportForm>())
        import->refreshTexts();
    if (auto* find = m_forms->form<TFindRemoteForm>())
        find->refreshTexts();
    if (auto* journal = m_forms->form<TJournalForm>())
        journal->refreshTexts();
}
