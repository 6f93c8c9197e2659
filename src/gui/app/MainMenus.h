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
    explicit MainMenus(QMainWindow* window);

    QMenuBar* MainMenu = nullptr;

    QMenu* MainMenuFile = nullptr;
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
