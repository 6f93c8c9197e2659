#pragma once

#include <QList>
#include <QObject>

#include <functional>

class QWidget;
class RemoteGridInput;
class SheetDocument;
class SheetPage;
struct ReceiverActivity;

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
        SheetDocument& document;
        const ReceiverActivity& activity;
        SheetPage& page;
        RemoteGridInput& input;
        QWidget& window; // the questions' parent
        // The toggle "Autozapis do odbiornika" is down.
        std::function<bool()> autosaveOn;
        // Autosave is on and a receiver connected.
        std::function<bool()> autosaveApplies;
        // The receiver writes: one slot, two in a row, the whole sheet (returns
        // once its progress window has closed). False: the request was not sent.
        std::function<bool(int slot)> writeRemote;
        std::function<bool(int first, int second)> writeRemotes;
        std::function<void()> writeAll;
        // The link's receiver image follows a cleared sheet (its remotes, and
        // with channels its channel settings).
        std::function<void(bool channels)> clearImage;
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
    int currentSlot() const;
    QList<int> markedSlots() const;
    void openEditor(bool tickAddNext);
    // After a change of one or two slots: the receiver follows them, or the
    // sheet is no longer what the receiver holds.
    void afterSlotsChanged(int first, int second = -1);
    // After a change of many slots: the whole sheet goes to the receiver.
    void afterSheetChanged();
    void deleteSlots(const QList<int>& slots);
    void warn(const QString& text);
    int askWarning(const QString& text);

    Parts m_parts;
};
