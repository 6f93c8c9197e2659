#pragma once

#include <QToolBar>

class QToolButton;

// The tool bar "ToolBar" above everything: cut, copy, paste, undo, redo.
// Each button mirrors the enabled state of its Edit-menu item.
class MainToolBar : public QToolBar
{
    Q_OBJECT

public:
    explicit MainToolBar(QWidget* parent = nullptr);

    QToolButton* ToolButtonCut = nullptr;
    QToolButton* ToolButtonCopy = nullptr;
    QToolButton* ToolButtonPaste = nullptr;
    QToolButton* ToolButtonUndo = nullptr;
    QToolButton* ToolButtonRedo = nullptr;
};
