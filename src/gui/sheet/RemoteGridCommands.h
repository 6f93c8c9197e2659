#pragma once

#include <QList>
#include <QObject>

#include <functional>

#include "core/edit/EditingContext.h"

class QWidget;
class RemoteGridInput;
class AutosavePolicy;
class SheetDocument;
class SheetEdits;
struct ReceiverNeed;
class SheetPage;

// The remote grid's sheet commands: the context menu's enabling, swapping
// two remotes, deleting one or the marked ones, clearing the whole sheet,
// compaction, and the ways into the remote editor. Every change is recorded
// in the history and follows autosave: with it the change goes to the
// receiver at once, without it the sheet is marked as not saved there.
class RemoteGridCommands : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        EditingContext editing;
        // A receiver is connected; it is busy with a whole transfer (the
        // sheet is not edited meanwhile). Unset: what the session says.
        std::function<bool()> connected = {};
        std::function<bool()> busy = {};
        SheetPage& page;
        RemoteGridInput& input;
        QWidget& window; // the questions' parent
        std::function<bool()> clipboardHoldsRemotes;
        // Opens the remote editor for the current row or the marked remotes;
        // tickAddNext ticks "Dodaj następny pilot" first. Unset: nothing opens.
        std::function<void(bool tickAddNext)> openEditor;
    };

    explicit RemoteGridCommands(const Parts& parts, QObject* parent = nullptr);

    void PopupMenuRemotePopup();
    void MenuSwapItemsClick();
    void MenuRemoteDelClick();
    void MenuRemoteClick();
    void ToolButtonRemoteAddClick();
    void ToolButtonRemoteEditClick();
    void ToolButtonKasujClick();
    void ToolButtonReductionClick();
    // The grid's Enter key and double click.
    void StringGridRemoteEnterKey();
    void StringGridRemoteDblClick();

private:
    bool connected() const;
    bool busy() const;
    int currentSlot() const;
    QList<int> markedSlots() const;
    void openEditor(bool tickAddNext);
    // After an edit: the receiver follows it, or the sheet is marked not saved there.
    void changed(const ReceiverNeed& need);
    void warn(const QString& text);
    int askWarning(const QString& text);

    Parts m_parts;
};
