#pragma once

#include <QToolBar>

class MainMenus;
class QAction;
class QToolButton;

// The tool bar "ToolBar" above everything: cut, copy, paste, undo, redo.
// Each button shows its Edit-menu item's action, so the menu's state is the
// button's.
class MainToolBar : public QToolBar
{
    Q_OBJECT

public:
    explicit MainToolBar(const MainMenus& menus, QWidget* parent = nullptr);

    QToolButton* ToolButtonCut = nullptr;
    QToolButton* ToolButtonCopy = nullptr;
    QToolButton* ToolButtonPaste = nullptr;
    QToolButton* ToolButtonUndo = nullptr;
    QToolButton* ToolButtonRedo = nullptr;
};
