/*
 * Opens the channel editor for the grid's current row and writes an accepted change to the sheet.
 * Double click, Enter, the menu item and the tool button all end in MenuChannelEditClick, which
 * takes the channel from the current row, so the row must be current before it runs. The result
 * goes through the sheet's edits, and what they report is passed on to autosave.
 */
#include "gui/sheet/ChannelEditing.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTableView>

#include "core/edit/AutosavePolicy.h"
#include "core/edit/SheetEdits.h"
#include "core/link/ReceiverSession.h"
#include "core/sheet/SheetDocument.h"
#include "gui/dialogs/Dialogs.h"
#include "gui/sheet/TEditChannelForm.h"

ChannelEditing::ChannelEditing(const Parts& parts) : QObject(&parts.window), m_parts(parts)
{
    setObjectName(QStringLiteral("ChannelEditing"));
    QTableView& grid = m_parts.channelGrid;
    connect(&grid, &QAbstractItemView::doubleClicked, this, &ChannelEditing::MenuChannelEditClick);
    m_viewport = grid.viewport();
    // Keys arrive at the grid and mouse presses at its viewport, so the filter is needed on both.
    grid.installEventFilter(this);
    m_viewport->installEventFilter(this);
}

void ChannelEditing::attach(QAction* menuItem, QAbstractButton* toolButton)
{
    // Channels are edited with or without a receiver.
    if (menuItem) {
        menuItem->setEnabled(true);
        connect(menuItem, &QAction::triggered, this, &ChannelEditing::MenuChannelEditClick);
    }
    if (toolButton) {
        toolButton->setEnabled(true);
        connect(toolButton, &QAbstractButton::clicked, this, &ChannelEditing::MenuChannelEditClick);
    }
}

bool ChannelEditing::eventFilter(QObject* watched, QEvent* event)
{
    // Only addresses are compared until the event is one of ours: the grid
    // may be half destroyed when the last events reach it.
    QTableView& grid = m_parts.channelGrid;
    if (watched == &grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            MenuChannelEditClick();
            // Consumed, so the grid does not act on the same Enter as well.
            return true;
        }
    }
    // The right button makes the row under the pointer current, so the
    // context menu acts on it.
    if (watched == m_viewport && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            const QModelIndex at = grid.indexAt(mouse->position().toPoint());
            if (at.isValid())
                grid.setCurrentIndex(at);
        }
    }
    return QObject::eventFilter(watched, event);
}

int ChannelEditing::currentChannel() const
{
    const int row = m_parts.channelGrid.currentIndex().row();
    // An invalid index has row -1; with no current row the first channel is edited.
    return row < 0 ? 0 : row;
}

void ChannelEditing::MenuChannelEditClick()
{
    TEditChannelForm* editor = m_parts.editor();
    // An editor already on screen must not be prepared again over the user's input, and no edit
    // starts while a transfer is running.
    if (!editor || editor->isVisible() || m_parts.editing.session.transferRunning())
        return;
    const int k = currentChannel();
    const SheetDocument& document = m_parts.editing.document;
    editor->Prepare(k, document.channel(k));
    editor->adjustSize();
    if (Dialogs::current().exec(editor) != QDialog::Accepted)
        return;
    // k was fixed before the dialog opened, but the channel is read again here, so the editor's
    // values are applied to its present state.
    m_parts.editing.autosave.apply(m_parts.editing.edits.setChannel(k, editor->applied(document.channel(k))));
}
