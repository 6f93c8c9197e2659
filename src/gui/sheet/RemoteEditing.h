#pragma once

#include <QObject>

#include <cstdint>
#include <functional>

#include "core/edit/EditingContext.h"

class QTableView;
class AutosavePolicy;
class ReceiverSession;
class SheetDocument;
class SheetEdits;
class TEditRemoteForm;

// Opens the remote editor for the remote grid's current row or its marked
// remotes, applies what it returns to the sheet with its history step, and
// sends it on under autosave. Remote signals reach the editor through here
// while it is shown.
class RemoteEditing : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        EditingContext editing;
        QTableView& remoteGrid;
        QWidget& window;
        // The editor window, once the start-up windows exist.
        std::function<TEditRemoteForm*()> editor;
    };

    explicit RemoteEditing(const Parts& parts);

    // Opening for the current row: with at most one marked slot the current
    // slot alone, with two or more marked (one of them occupied) the marked
    // remotes together; nothing while a receiver operation is in progress.
    // tickAddNext ticks "Dodaj następny pilot" first.
    void OpenForCurrentRow(bool tickAddNext);

    // The dispatcher's remote signals.
    void OnKnownRemote(int slot, int button, std::uint16_t channelMask, std::uint32_t serialWord,
                       std::uint16_t counter);
    void OnUnknownRemote(std::uint32_t serialWord, std::uint16_t counter, int button);

private:
    void editSingle(int slot);
    void editMarked(int currentSlot, const QList<int>& marked);
    bool show(TEditRemoteForm* editor);
    int currentSlot() const;
    bool multiSupported() const;

    Parts m_parts;
};
