#pragma once

#include <QObject>

class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;

// The main menu "MainMenu": its items, wired by the classes of their commands.
class MainMenus : public QObject
{
    Q_OBJECT

public:
    // The window must not be null: its menu bar is fetched at once. It also becomes the parent and
    // so deletes this object.
    explicit MainMenus(QMainWindow* window);

    // "Plik" shows the data panel's file commands above "Opcje", with their
    // keys (Ctrl+O, Ctrl+S): the same commands as the panel's buttons.
    void addFileCommands(QAction* loadFile, QAction* saveFile);

    // Owned by the window, not by this object.
    QMenuBar* MainMenu = nullptr;

    QMenu* MainMenuFile = nullptr;
    QAction* MainMenuBackups = nullptr; // the backups window's (it connects itself)
    QAction* MainMenuExportCsv = nullptr;
    QAction* MainMenuImportCsv = nullptr;
    QAction* MainMenuJournal = nullptr;
    QAction* MenuOptions = nullptr;
    QAction* MainMenuQuit = nullptr;

    QMenu* MainMenuPrint = nullptr;
    QAction* MainMenuPrintArkuszQEL = nullptr;

    QMenu* MainMenuEdit = nullptr;
    QAction* MenuUndo = nullptr;
    QAction* MenuRedo = nullptr;
    QAction* MainMenuCut = nullptr;
    QAction* MainMenuCopy = nullptr;
    QAction* MainMenuPaste = nullptr;
    QAction* MainMenuFindRemote = nullptr;
    QAction* MainMenuCompare = nullptr;

    QMenu* MainMenuLanguage = nullptr;

    QMenu* MainMenuHelp = nullptr;
    QMenu* MainMenuHelpIndex = nullptr;
    QAction* MainMenuHelpSoft = nullptr;
    QAction* MainMenuHelpReciever = nullptr;
    QAction* MainMenuHelpRecieverSorrel = nullptr;
    QAction* MainMenuHelpInterface = nullptr;
    QAction* MainMenuHelpClone = nullptr;
    QAction* MainMenuUpdate = nullptr;
    QAction* MainMenuAbout = nullptr;

private:
    QMenu* menu(QWidget* parent, const char* name, const QString& title);
};
