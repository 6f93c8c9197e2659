/*
 * Moves remotes between the sheet and the system clipboard. Copy and cut share one path: the
 * marked slots, or the current one if none is marked, are read from the sheet and published in two
 * formats. Paste runs the other way, through checks that can each end it before a remote is
 * written. Cut and paste change the sheet through the edits object, and what that returns goes to
 * the autosave policy.
 */
#include "gui/sheet/ClipboardCommands.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTableView>

#include "core/edit/AutosavePolicy.h"
#include "core/edit/SheetEdits.h"
#include "core/language/Texts.h"
#include "core/link/ReceiverSession.h"
#include "core/sheet/ClipboardBlock.h"
#include "core/sheet/ClipboardPaste.h"
#include "core/sheet/ClipboardText.h"
#include "core/sheet/SheetDocument.h"
#include "core/shell/Cp1250.h"
#include "gui/dialogs/Dialogs.h"
#include "gui/dialogs/MessageBoxFlags.h"
#include "gui/widgets/ProgramName.h"

ClipboardCommands::ClipboardCommands(const Parts& parts) : QObject(&parts.window), m_parts(parts)
{
    setObjectName(QStringLiteral("ClipboardCommands"));
}

bool ClipboardCommands::clipboardHoldsRemotes()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasFormat(ClipboardBlock::mimeType());
}

QList<RemoteRecord> ClipboardCommands::clipboardRemotes()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // The null check comes first: the clipboard may have no data object at all.
    if (!data || !data->hasFormat(ClipboardBlock::mimeType()))
        return {};
    return ClipboardBlock::read(data->data(ClipboardBlock::mimeType()));
}

void ClipboardCommands::putOnClipboard(const QList<RemoteRecord>& remotes)
{
    // Both formats go into one data object, so the reader picks the one it knows. The clipboard
    // takes ownership of it in setMimeData, so it is not deleted here.
    auto* data = new QMimeData;
    data->setData(ClipboardBlock::mimeType(), ClipboardBlock::write(remotes));
    // The lines are made in CP1250, as the program stores every text; the
    // platform gets them as text, so every program reads the same letters.
    data->setText(Cp1250::decode(ClipboardText::lines(remotes)));
    QGuiApplication::clipboard()->setMimeData(data);
}

int ClipboardCommands::currentSlot() const
{
    // Without a current index row() is -1, and the commands then act on slot 0.
    const int row = m_parts.remoteGrid.currentIndex().row();
    return row < 0 ? 0 : row;
}

int ClipboardCommands::ask(const QString& text, unsigned flags)
{
    return Dialogs::current().messageBox(&m_parts.window, text, programName(), flags);
}

QList<int> ClipboardCommands::markForCopy()
{
    const SheetDocument& document = m_parts.editing.document;
    QList<int> slots = document.markedSlots();
    if (slots.isEmpty()) {
        // The current row, even when empty; its mark stays.
        const int slot = currentSlot();
        m_parts.editing.edits.setMarked(slot, true);
        slots.append(slot);
    }
    return slots;
}

void ClipboardCommands::copy(const QList<int>& slots)
{
    QList<RemoteRecord> remotes;
    remotes.reserve(slots.size());
    for (int slot : slots)
        remotes.append(m_parts.editing.document.remote(slot));
    putOnClipboard(remotes);
}

void ClipboardCommands::MainMenuCopyClick()
{
    copy(markForCopy());
}

void ClipboardCommands::MainMenuCutClick()
{
    // Like every command that edits the sheet: not while a whole transfer runs.
    if (m_parts.editing.session.transferRunning())
        return;
    // One list serves both steps, so exactly the slots that were copied are cut. The copy has to
    // come first, as it reads the records from the sheet.
    const QList<int> slots = markForCopy();
    copy(slots);
    afterChange(m_parts.editing.edits.cutRemotes(slots));
}

void ClipboardCommands::MainMenuPasteClick()
{
    if (m_parts.editing.session.transferRunning())
        return;
    QList<RemoteRecord> list = clipboardRemotes();
    if (list.isEmpty())
        return;
    const SheetDocument& document = m_parts.editing.document;
    const SettingsSheet& sheet = document.sheet();
    // Only Yes goes on, without the duplicates. Any other answer ends the paste with the marks
    // untouched, and the second button is the default.
    if (ClipboardPaste::hasDuplicates(list, sheet)) {
        if (ask(Texts::text(120), Mb::YesNo | Mb::IconQuestion | Mb::DefButton2) != MbResult::Yes)
            return;
        ClipboardPaste::dropDuplicates(list, sheet);
    }

    // Marks are no sheet change: they go before the checks.
    m_parts.editing.edits.setMarks([](int, bool) { return false; });
    // Counted after the duplicates are dropped, since the room needed depends on what is left:
    // five remotes with two duplicates need three slots.
    const int n = int(list.size());
    if (n == 0)
        return; // every remote was a duplicate: nothing changes
    // The whole sheet is checked before the part from the current slot, so the user learns which
    // limit was met. With n = 3 and two empty slots in all, text 121 shows; with five in all but
    // two from the current slot on, text 122.
    if (ClipboardPaste::emptySlotsFrom(sheet, 0) < n) {
        ask(Texts::text(121), Mb::Ok);
        return;
    }
    const int first = currentSlot();
    if (ClipboardPaste::emptySlotsFrom(sheet, first) < n) {
        ask(Texts::text(122), Mb::Ok);
        return;
    }
    bool skipOccupied = false;
    if (ClipboardPaste::rangeOccupied(sheet, first, n)) {
        // Yes passes skipOccupied as true and No as false. Cancel, the default, or any other
        // result leaves the remotes as they are.
        const int answer = ask(Texts::text(123), Mb::YesNoCancel | Mb::IconQuestion | Mb::DefButton3);
        if (answer != MbResult::Yes && answer != MbResult::No)
            return;
        skipOccupied = answer == MbResult::Yes;
    }

    const QList<int> slots = ClipboardPaste::targetSlots(sheet, first, n, skipOccupied);
    afterChange(m_parts.editing.edits.pasteRemotes(slots, list));
}

void ClipboardCommands::afterChange(const ReceiverNeed& need)
{
    m_parts.editing.autosave.apply(need);
}
