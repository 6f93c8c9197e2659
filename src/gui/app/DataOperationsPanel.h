#pragma once

#include <QFrame>

#include "gui/widgets/ToggleButton.h"

class QAction;
class QPushButton;

// "Operacje na danych": reading and writing the sheet (file and receiver),
// autosave, and the sheet-wide commands of "Pozostałe". Each button stands
// for its command's QAction: connect to the action, enable the action.
class DataOperationsPanel : public QFrame
{
    Q_OBJECT

public:
    explicit DataOperationsPanel(QWidget* parent = nullptr);

    QPushButton* ToolBtnLoadFile = nullptr;
    QPushButton* ToolBtnLoadChip = nullptr;
    QPushButton* ToolBtnSaveFile = nullptr;
    QPushButton* ToolBtnSaveChip = nullptr;
    ToggleButton* ToolBtnAutosave = nullptr;
    QPushButton* ToolBtnScan = nullptr;
    QPushButton* ToolButtonReduction = nullptr;
    QPushButton* ToolButtonKasuj = nullptr;

    QAction* loadFile = nullptr;
    QAction* loadChip = nullptr;
    QAction* saveFile = nullptr;
    QAction* saveChip = nullptr;
};
