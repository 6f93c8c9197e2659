/*
 * Turns menu, tool bar and key actions on the remote grid into edits of the sheet. A command reads
 * the current slot and the marks, asks or warns through a message box where needed, and then calls
 * SheetEdits. Swapping, deleting and compacting pass the resulting ReceiverNeed to the autosave
 * policy through changed(); clearing the sheet may wipe the receiver or set the saved state itself
 * instead. PopupMenuRemotePopup sets the enabling and captions of the menu items from the same
 * marks and current row that the commands read again when they run.
 */
#include "gui/sheet/RemoteGridCommands.h"

#include <QAction>

#include "core/edit/AutosavePolicy.h"
#include "core/edit/SheetEdits.h"
#include "core/language/Texts.h"
#include "core/link/ReceiverSession.h"
#include "core/sheet/SheetDocument.h"
#include "gui/dialogs/Dialogs.h"
#include "gui/dialogs/MessageBoxFlags.h"
#include "gui/sheet/RemoteGridInput.h"
#include "gui/sheet/SheetPage.h"
#include "gui/widgets/ProgramName.h"

namespace {

// The second button is the default, so Enter pressed in haste answers No.
const unsigned Question = Mb::YesNo | Mb::DefButton2;

} // namespace

RemoteGridCommands::RemoteGridCommands(const Parts& parts, QObject* parent) : QObject(parent), m_parts(parts)
{
    setObjectName(QStringLiteral("RemoteGridCommands"));
}

bool RemoteGridCommands::busy() const
{
    return m_parts.busy ? m_parts.busy() : m_parts.editing.session.transferRunning();
}

bool RemoteGridCommands::connected() const
{
    return m_parts.connected ? m_parts.connected() : m_parts.editing.session.isOpen();
}

int RemoteGridCommands::currentSlot() const
{
    return m_parts.input.currentSlot();
}

QList<int> RemoteGridCommands::markedSlots() const
{
    return m_parts.editing.document.markedSlots();
}

void RemoteGridCommands::openEditor(bool tickAddNext)
{
    if (m_parts.openEditor)
        m_parts.openEditor(tickAddNext);
}

void RemoteGridCommands::warn(const QString& text)
{
    Dialogs::current().messageBox(&m_parts.window, text, programName(), Mb::Ok | Mb::IconWarning);
}

int RemoteGridCommands::askWarning(const QString& text)
{
    return Dialogs::current().messageBox(&m_parts.window, text, programName(), Question | Mb::IconWarning);
}

void RemoteGridCommands::changed(const ReceiverNeed& need)
{
    m_parts.editing.autosave.apply(need);
}

void RemoteGridCommands::PopupMenuRemotePopup()
{
    const SheetDocument& document = m_parts.editing.document;
    SheetPage& page = m_parts.page;
    const QList<int> marked = markedSlots();
    // m counts the marks, k the marked slots that hold a remote: with marks on slots 3, 4 and 9
    // and a remote only in 4, m is 3 and k is 1.
    qsizetype m = marked.size();
    qsizetype k = 0;
    for (int slot : marked)
        if (!document.remote(slot).isEmpty())
            ++k;
    const int current = currentSlot();
    // Two marks name both partners of the swap. A single mark is swapped with the current row, so
    // it has to lie on another one.
    page.MenuSwapItems->setEnabled(m == 2 || (m == 1 && current != marked.first()));
    // A single mark is the row's own business: the menu works on the current row.
    if (m == 1) {
        // Only the current row loses its mark. A single mark on another row stays, because
        // MenuSwapItemsClick takes it as its first partner.
        m_parts.editing.edits.setMarked(current, false);
        m = 0;
    }
    page.MenuPaste->setEnabled(m_parts.clipboardHoldsRemotes && m_parts.clipboardHoldsRemotes());
    // Read after the unmarking above, so a row that carried the only mark counts as unmarked from
    // here on.
    const RemoteRecord& r = document.remote(current);
    const bool currentMarked = r.Marked != 0;
    if (currentMarked) {
        page.MenuRemoteEdit->setText(Texts::text(104));
        page.MenuRemoteDel->setText(Texts::text(105));
        if (m > 0) {
            page.MenuRemoteAdd->setEnabled(false);
            page.MenuRemoteEdit->setEnabled(k > 0);
            page.MenuRemoteDel->setEnabled(k > 0);
        }
    } else {
        page.MenuRemoteEdit->setText(Texts::text(106));
        page.MenuRemoteDel->setText(Texts::text(107));
        const bool occupied = !r.isEmpty();
        // Adding needs an empty row and a receiver; editing and deleting need only a remote in the
        // row.
        page.MenuRemoteAdd->setEnabled(!occupied && connected());
        page.MenuRemoteEdit->setEnabled(occupied);
        page.MenuRemoteDel->setEnabled(occupied);
    }
    page.MenuMark->setEnabled(!currentMarked);
    page.MenuUnmark->setEnabled(currentMarked);
}

void RemoteGridCommands::MenuSwapItemsClick()
{
    const QList<int> marked = markedSlots();
    if (marked.isEmpty())
        return;
    const int i = marked[0];
    // One mark on slot 5 with the current row at 9 swaps 5 and 9. Marks after the second are not
    // looked at.
    const int j = marked.size() > 1 ? marked[1] : currentSlot();
    if (i == j)
        return;
    changed(m_parts.editing.edits.swapRemotes(i, j));
}

void RemoteGridCommands::MenuRemoteDelClick()
{
    const SheetDocument& document = m_parts.editing.document;
    const int current = currentSlot();
    QList<int> marked = markedSlots();
    if (marked.isEmpty() && !document.remote(current).isEmpty()) {
        // Without marks the current row is marked and treated as the one marked slot. The list is
        // refilled by hand because it was read before this mark was set.
        m_parts.editing.edits.setMarked(current, true);
        marked = {current};
    }
    qsizetype occupied = 0;
    for (int slot : marked)
        if (!document.remote(slot).isEmpty())
            ++occupied;

    if (marked.size() > 1) {
        if (occupied == 0) {
            // Marks on empty rows only, but a remote under the cursor: the
            // user meant something else, so nothing is said.
            if (document.remote(current).isEmpty())
                warn(Texts::text(440));
            return;
        }
        if (askWarning(Texts::text(83)) != MbResult::Yes)
            return;
        // The whole list is passed on, its empty slots included.
        changed(m_parts.editing.edits.deleteRemotes(marked));
        return;
    }
    if (occupied > 0) {
        if (askWarning(Texts::text(82)) != MbResult::Yes)
            return;
        // With one mark away from the cursor, the marked remote is the one
        // the question was about.
        changed(m_parts.editing.edits.deleteRemotes({marked.first()}));
        return;
    }
    warn(Texts::text(440));
}

void RemoteGridCommands::MenuRemoteClick()
{
    if (busy())
        return;
    // An empty row means a new remote, so the add-next box starts ticked; on an occupied row it
    // does not.
    openEditor(m_parts.editing.document.remote(currentSlot()).isEmpty());
}

void RemoteGridCommands::ToolButtonRemoteAddClick()
{
    // Without a receiver the button does nothing and says nothing; the warning below is for a row
    // that is already taken.
    if (!connected())
        return;
    if (!m_parts.editing.document.remote(currentSlot()).isEmpty()) {
        warn(Texts::text(438));
        return;
    }
    MenuRemoteClick();
}

void RemoteGridCommands::ToolButtonRemoteEditClick()
{
    if (m_parts.editing.document.remote(currentSlot()).isEmpty()) {
        warn(Texts::text(439));
        return;
    }
    MenuRemoteClick();
}

void RemoteGridCommands::StringGridRemoteEnterKey()
{
    // Enter needs a receiver even on an occupied row, whereas a double click opens an occupied row
    // without one.
    if (connected() && !busy())
        openEditor(false);
}

void RemoteGridCommands::StringGridRemoteDblClick()
{
    const bool link = connected();
    if (!link && m_parts.editing.document.remote(currentSlot()).isEmpty())
        return;
    if (busy())
        return;
    // The tick follows the connection here, not the row: with a receiver it is set on an occupied
    // row too.
    openEditor(link);
}

void RemoteGridCommands::ToolButtonKasujClick()
{
    const QString caption = Texts::text(406);
    // Read once, so the question's wording and the branch taken after the answer rest on the same
    // setting.
    const bool autosaveOn = m_parts.editing.autosave.autosave();
    const QString text = Texts::text(autosaveOn ? 437 : 81);
    Dialogs& dialogs = Dialogs::current();
    if (dialogs.messageBox(&m_parts.window, text, caption, Question | Mb::IconQuestion) != MbResult::Yes)
        return;
    // No does not cancel at this point: the sheet is cleared all the same, with false passed for
    // the channels.
    const bool channels = dialogs.messageBox(&m_parts.window, Texts::text(407), caption,
                                             Question | Mb::IconQuestion) == MbResult::Yes;
    const ReceiverNeed need = m_parts.editing.edits.clearSheet(channels);
    // Looked up after both boxes have closed, since the connection can change while they are open.
    const bool connected = this->connected();
    if (autosaveOn && connected) {
        // Asked for the sheet and the receiver: the receiver is wiped whole,
        // whether or not it was in step with the sheet.
        if (!m_parts.editing.autosave.wipeReceiver(channels))
            warn(Texts::text(148));
        return;
    }
    if (connected) {
        // The receiver keeps its remotes: the sheet differs from it.
        changed(need);
        return;
    }
    // No receiver: the empty sheet is the one a fresh start has.
    m_parts.editing.edits.setSyncState(SyncState::InStep);
    m_parts.editing.edits.setSavedToReceiver(true);
}

void RemoteGridCommands::ToolButtonReductionClick()
{
    if (askWarning(Texts::text(119)) != MbResult::Yes)
        return;
    // compact() may return no value; autosave is then left alone.
    if (const std::optional<ReceiverNeed> need = m_parts.editing.edits.compact())
        changed(*need);
}
