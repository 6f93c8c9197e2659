#pragma once

#include <QByteArray>
#include <QObject>

#include <functional>

#include "core/sheet/History.h"

class DeviceControls;
class MainStatusBar;
class QAction;
class QLineEdit;
class ReceiverSession;
class SheetDocument;
class TOlvinCheckButton;
struct ReceiverActivity;

// "Cofnij" and "Ponów": the items' captions and states, moving through the
// sheet's history and putting the restored state everywhere it shows (the
// sheet, the link's image and locks, the identifier, the title), and the
// rename step of the identifier edit.
class HistoryCommands : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        SheetDocument& document;
        ReceiverSession& session;
        const ReceiverActivity& activity;
        DeviceControls& controls;
        MainStatusBar& status;
        QAction& undo; // MenuUndo, shared by ToolButtonUndo
        QAction& redo; // MenuRedo, shared by ToolButtonRedo
        QLineEdit& identifier;
        TOlvinCheckButton& pinButton;
        QWidget& window;
        std::function<bool()> autosaveApplies;
        std::function<void()> writeAll;
        std::function<void()> repaintGrids;
    };

    explicit HistoryCommands(const Parts& parts);

    void MenuUndoClick();
    void MenuRedoClick();
    // The items' captions and states from the history.
    void refreshMenus();

    void IdMemorySheetEditEnter();
    void IdMemorySheetEditExit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show(const History::Restored& state);

    Parts m_parts;
    // The identifier as the edit held it when it took the focus (CP1250, as stored).
    QByteArray m_identifierOnEnter;
    bool m_identifierFocused = false;
};
