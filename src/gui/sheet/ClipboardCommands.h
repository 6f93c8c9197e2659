#pragma once

#include <QList>
#include <QObject>

#include "core/edit/EditingContext.h"
#include "core/sheet/RemoteRecord.h"

class QTableView;
class AutosavePolicy;
class ReceiverSession;
class SheetDocument;
class SheetEdits;
struct ReceiverNeed;

// "Wytnij", "Kopiuj" and "Wklej" of marked remotes through the system
// clipboard: the program's own block (which another running copy reads
// back) and the same remotes as text lines for other programs.
class ClipboardCommands : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        EditingContext editing;
        QTableView& remoteGrid; // its current row is the current slot
        QWidget& window;
    };

    explicit ClipboardCommands(const Parts& parts);

    // Whether the clipboard holds remotes in the program's own format (what
    // "Wklej" needs).
    static bool clipboardHoldsRemotes();
    // The remotes on the clipboard: none without the program's block.
    static QList<RemoteRecord> clipboardRemotes();
    // Puts these remotes on the clipboard, as the block and as text.
    static void putOnClipboard(const QList<RemoteRecord>& remotes);

    void MainMenuCopyClick();
    void MainMenuCutClick();
    void MainMenuPasteClick();

private:
    int currentSlot() const;
    // Marks the current slot when no slot is marked; the marked slots, in order.
    QList<int> markForCopy();
    void copy(const QList<int>& slots);
    int ask(const QString& text, unsigned flags);
    void afterChange(const ReceiverNeed& need);

    Parts m_parts;
};
