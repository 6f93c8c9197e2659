/*
 * Runs the remote editor as a modal dialog and turns an accepted result into a sheet edit, whose
 * outcome goes to the autosave policy. One slot is edited in a loop that can move on to the next
 * empty slot; several marked slots are edited in one pass. While the dialog is open, remote
 * signals are passed on to it.
 */
#include "gui/sheet/RemoteEditing.h"

#include <QList>
#include <QTableView>

#include <algorithm>

#include "core/edit/AutosavePolicy.h"
#include "core/edit/SheetEdits.h"
#include "core/link/ReceiverSession.h"
#include "core/sheet/SheetDocument.h"
#include "gui/dialogs/Dialogs.h"
#include "gui/sheet/TEditRemoteForm.h"

RemoteEditing::RemoteEditing(const Parts& parts) : QObject(&parts.window), m_parts(parts)
{
    setObjectName(QStringLiteral("RemoteEditing"));
}

int RemoteEditing::currentSlot() const
{
    const int row = m_parts.remoteGrid.currentIndex().row();
    return row < 0 ? 0 : row;
}

bool RemoteEditing::multiSupported() const
{
    return m_parts.editing.session.isMulti();
}

void RemoteEditing::OpenForCurrentRow(bool tickAddNext)
{
    // The editor may not exist yet, and one already on screen must not be prepared again under the
    // user's hands.
    TEditRemoteForm* editor = m_parts.editor();
    if (!editor || editor->isVisible() || m_parts.editing.session.transferRunning())
        return;
    if (tickAddNext)
        editor->setAddNext(true);
    const QList<int> marked = m_parts.editing.document.markedSlots();
    const bool occupied = std::ranges::any_of(
        marked, [this](int slot) { return !m_parts.editing.document.remote(slot).isEmpty(); });
    // A single marked slot does not redirect the edit: the current slot is opened even if the mark
    // is elsewhere. Several marked slots that are all empty open nothing.
    if (marked.size() <= 1)
        editSingle(currentSlot());
    else if (occupied)
        editMarked(currentSlot(), marked);
}

bool RemoteEditing::show(TEditRemoteForm* editor)
{
    // The Dialogs seam centres it on the window.
    editor->adjustSize();
    return Dialogs::current().exec(editor) == QDialog::Accepted;
}

void RemoteEditing::editSingle(int slot)
{
    TEditRemoteForm* editor = m_parts.editor();
    const SheetDocument& document = m_parts.editing.document;
    bool chained = false;
    // Each round edits one slot, and a rejected dialog ends the chain while the rounds already
    // accepted stay in the sheet. For example, after adding to slot 4 with slots 5 and 6 occupied,
    // the next round opens slot 7 with chained set.
    for (;;) {
        editor->PrepareSingle(slot, chained, multiSupported());
        if (!show(editor))
            return;
        // Taken before the sheet changes; the same value goes to the edit and then decides whether
        // the chain may go on.
        const bool adding = editor->adding();
        m_parts.editing.autosave.apply(
            m_parts.editing.edits.setRemote(slot, editor->applied(document.remote(slot)), adding));

        if (!adding || !editor->addNext())
            return;
        // The search only goes upwards and does not wrap, so the chain ends when no empty slot
        // follows, even if earlier ones are free.
        int next = slot + 1;
        while (next < SettingsSheet::RemoteCount && !document.remote(next).isEmpty())
            ++next;
        if (next >= SettingsSheet::RemoteCount)
            return;
        slot = next;
        chained = true;
        // The grid's current row follows the chain. The column is kept, or is 0 when there was no
        // current index.
        QAbstractItemModel* model = m_parts.remoteGrid.model();
        if (model)
            m_parts.remoteGrid.setCurrentIndex(
                model->index(slot, qMax(0, m_parts.remoteGrid.currentIndex().column())));
    }
}

void RemoteEditing::editMarked(int currentSlot, const QList<int>& marked)
{
    TEditRemoteForm* editor = m_parts.editor();
    editor->PrepareMulti(currentSlot, marked, multiSupported());
    if (!show(editor))
        return;
    // The whole marked set goes to the edits in one call, with the editor's changes as a function
    // from old record to new.
    m_parts.editing.autosave.apply(m_parts.editing.edits.editRemotes(
        marked, [editor](const RemoteRecord& record) { return editor->applied(record); }));
}

// Signals arriving while the editor is hidden are dropped. Of the arguments only the slot is
// passed on.
void RemoteEditing::OnKnownRemote(int slot, int, std::uint16_t, std::uint32_t, std::uint16_t)
{
    TEditRemoteForm* editor = m_parts.editor();
    if (editor && editor->isVisible())
        editor->OnKnownRemote(slot);
}

void RemoteEditing::OnUnknownRemote(std::uint32_t serialWord, std::uint16_t counter, int)
{
    TEditRemoteForm* editor = m_parts.editor();
    if (editor && editor->isVisible())
        editor->OnUnknownRemote(serialWord, counter);
}
