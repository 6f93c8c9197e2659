#pragma once

#include <QByteArray>
#include <QObject>

#include <functional>

#include "core/edit/EditingContext.h"

class AutosavePolicy;
class MainStatusBar;
class QAction;
class QLineEdit;
class ReceiverSession;
class SheetDocument;
class SheetEdits;
struct ReceiverNeed;

// "Cofnij" and "Ponów": the items' captions and states, moving through the
// sheet's history and putting the restored state everywhere it shows (the
// sheet, its locks and PIN, the identifier, the title), and the rename
// step of the identifier edit.
class HistoryCommands : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        EditingContext editing;
        std::function<void()> showLocks; // the lock toggles follow the sheet's security
        MainStatusBar& status;
        QAction& undo; // MenuUndo, shared by ToolButtonUndo
        QAction& redo; // MenuRedo, shared by ToolButtonRedo
        QLineEdit& identifier;
        QWidget& window;
    };

    explicit HistoryCommands(const Parts& parts);

    void MenuUndoClick();
    void MenuRedoClick();
    // The items' captions and states from the history.
    void refreshMenus();

    void IdMemorySheetEditEnter();
    void IdMemorySheetEditExit();
    // A rename still being typed is recorded now (before closing asks about
    // unsaved changes); the edit goes on as before.
    void commitRename();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show(const ReceiverNeed& need);

    Parts m_parts;
    // The identifier as the edit held it when it took the focus (CP1250, as stored).
    QByteArray m_identifierOnEnter;
    bool m_identifierFocused = false;
};
