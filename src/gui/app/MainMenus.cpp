/*
 * Builds the window's menu bar in one pass and leaves each menu and item in a public member, so
 * other classes can connect their commands to them. Nothing is connected here: the items have
 * captions, object names and some shortcuts, but no behaviour. Two helpers do the repeated work,
 * one for menus and one for items, and both give the Qt object the same name as the member that
 * holds it. The load and save commands are made elsewhere and join the finished File menu through
 * a later call.
 */
#include "gui/app/MainMenus.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

// The menu creates the action and so owns it; the pointer returned stays valid as long as the menu
// does. Without a key the default empty sequence leaves the item with no shortcut.
QAction* item(QMenu* menu, const char* name, const QString& caption, const QKeySequence& key = {})
{
    auto* a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    a->setShortcut(key);
    return a;
}

} // namespace

MainMenus::MainMenus(QMainWindow* window) : QObject(window)
{
    setObjectName(QStringLiteral("MainMenus"));
    // menuBar() creates the bar on first use and the window owns it, so it is never deleted here.
    MainMenu = window->menuBar();
    MainMenu->setObjectName(QStringLiteral("MainMenu"));

    // The order of these menu() calls is the order on the bar: Plik, Raporty, Edycja, Język,
    // Pomoc. Items likewise stand in the order they are added.
    MainMenuFile = menu(MainMenu, "MainMenuFile", QStringLiteral("Plik"));
    MainMenuExportCsv = item(MainMenuFile, "MainMenuExportCsv", QStringLiteral("Eksportuj do CSV..."));
    MainMenuImportCsv = item(MainMenuFile, "MainMenuImportCsv", QStringLiteral("Importuj z CSV..."));
    MainMenuFile->addSeparator();
    MainMenuBackups = item(MainMenuFile, "MainMenuBackups", QStringLiteral("Kopie zapasowe..."));
    MainMenuJournal = item(MainMenuFile, "MainMenuJournal", QStringLiteral("Dziennik zapisów..."));
    MainMenuFile->addSeparator();
    MenuOptions =
        item(MainMenuFile, "MenuOptions", QStringLiteral("Opcje"), QKeySequence(Qt::CTRL | Qt::Key_F12));
    MainMenuFile->addSeparator();
    MainMenuQuit = item(MainMenuFile, "MainMenuQuit", QStringLiteral("Koniec"));

    MainMenuPrint = menu(MainMenu, "MainMenuPrint", QStringLiteral("Raporty"));
    MainMenuPrintArkuszQEL =
        item(MainMenuPrint, "MainMenuPrintArkuszQEL", QStringLiteral("Arkusz nastaw QEL ORV"));

    MainMenuEdit = menu(MainMenu, "MainMenuEdit", QStringLiteral("Edycja"));
    // The history gives these their captions ("Cofnij: ...") once it exists.
    MenuUndo = item(MainMenuEdit, "MenuUndo", QStringLiteral("Cofnij"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    MenuRedo = item(MainMenuEdit, "MenuRedo", QStringLiteral("Ponów"), QKeySequence(Qt::CTRL | Qt::Key_Y));
    MainMenuEdit->addSeparator();
    MainMenuCut =
        item(MainMenuEdit, "MainMenuCut", QStringLiteral("Wytnij"), QKeySequence(Qt::CTRL | Qt::Key_X));
    MainMenuCopy =
        item(MainMenuEdit, "MainMenuCopy", QStringLiteral("Kopiuj"), QKeySequence(Qt::CTRL | Qt::Key_C));
    MainMenuPaste =
        item(MainMenuEdit, "MainMenuPaste", QStringLiteral("Wklej"), QKeySequence(Qt::CTRL | Qt::Key_V));
    // These five start disabled, which also keeps their shortcuts from firing; nothing in this
    // class enables them again.
    for (QAction* a : {MenuUndo, MenuRedo, MainMenuCut, MainMenuCopy, MainMenuPaste})
        a->setEnabled(false);
    MainMenuEdit->addSeparator();
    MainMenuFindRemote =
        item(MainMenuEdit, "MainMenuFindRemote", QStringLiteral("Znajdź pilota w archiwum..."),
             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    MainMenuCompare = item(MainMenuEdit, "MainMenuCompare", QStringLiteral("Porównaj…"));

    // Filled from the language files once they are read; until then empty and off.
    MainMenuLanguage = menu(MainMenu, "MainMenuLanguage", QStringLiteral("Język"));

    MainMenuHelp = menu(MainMenu, "MainMenuHelp", QStringLiteral("Pomoc"));
    MainMenuHelpIndex = menu(MainMenuHelp, "MainMenuHelpIndex", QStringLiteral("Pomoc"));
    // menu() places only children of the menu bar, and this one's parent is a QMenu, so it has to
    // be added by hand or it would exist without ever appearing. Adding it before the items below
    // puts the submenu first.
    MainMenuHelp->addMenu(MainMenuHelpIndex);
    MainMenuHelpSoft =
        item(MainMenuHelpIndex, "MainMenuHelpSoft", QStringLiteral("Corvald USB"), QKeySequence(Qt::Key_F1));
    MainMenuHelpReciever = item(MainMenuHelpIndex, "MainMenuHelpReciever", QStringLiteral("Odbiornik ORV"));
    MainMenuHelpRecieverSorrel =
        item(MainMenuHelpIndex, "MainMenuHelpRecieverSorrel", QStringLiteral("Odbiornik Sorrel 808"));
    MainMenuHelpInterface = item(MainMenuHelpIndex, "MainMenuHelpInterface", QStringLiteral("Interfejs USB"));
    MainMenuHelpClone = item(MainMenuHelpIndex, "MainMenuHelpClone", QStringLiteral("Moduł klonowania K350"));
    MainMenuUpdate = item(MainMenuHelp, "MainMenuUpdate", QStringLiteral("Sprawdź aktualizacje"));
    MainMenuHelp->addSeparator();
    MainMenuAbout = item(MainMenuHelp, "MainMenuAbout", QStringLiteral("O programie"));
}

void MainMenus::addFileCommands(QAction* loadFile, QAction* saveFile)
{
    loadFile->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    saveFile->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    // First in the menu: what a user opens it for most.
    QAction* first = MainMenuFile->actions().value(0);
    // Both go in front of the same old first item, so their order is kept: load, save, separator,
    // then the CSV export that used to lead. The menu only shows these actions and does not become
    // their owner.
    MainMenuFile->insertActions(first, {loadFile, saveFile});
    MainMenuFile->insertSeparator(first);
}

QMenu* MainMenus::menu(QWidget* parent, const char* name, const QString& title)
{
    auto* m = new QMenu(title, parent);
    m->setObjectName(QLatin1String(name));
    // A submenu is shown through its own QAction; naming that too lets a search for actions by
    // object name find the menu's entry.
    m->menuAction()->setObjectName(QLatin1String(name));
    if (auto* bar = qobject_cast<QMenuBar*>(parent))
        bar->addMenu(m);
    return m;
}
