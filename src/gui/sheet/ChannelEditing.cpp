#include "gui/sheet/ChannelEditing.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTableView>

#include "core/link/Qel_Orv_Wr727Tx.h"
#include "core/sheet/HistoryPayload.h"
#include "core/sheet/SheetDocument.h"
#include "gui/app/MainStatusBar.h"
#include "gui/dialogs/Dialogs.h"
#include "gui/dialogs/MessageBoxFlags.h"
#include "gui/link/ReceiverActivity.h"
#include "gui/sheet/TEditChannelForm.h"

ChannelEditing::ChannelEditing(const Parts& parts) : QObject(&parts.window), m_parts(parts)
{
    setObjectName(QStringLiteral("ChannelEditing"));
    QTableView& grid = m_parts.channelGrid;
    connect(&grid, &QAbstractItemView::doubleClicked, this, &ChannelEditing::MenuChannelEditClick);
    m_viewport = grid.viewport();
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
    return row < 0 ? 0 : row;
}

void ChannelEditing::MenuChannelEditClick()
{
    TEditChannelForm* editor = m_parts.editor();
    if (!editor || editor->isVisible() || !m_parts.activity.idle())
        return;
    const int k = currentChannel();
    SheetDocument& document = m_parts.document;
    editor->Prepare(k, document.channel(k));
    editor->adjustSize();
    editor->move(m_parts.window.frameGeometry().center() - editor->rect().center());
    if (Dialogs::current().exec(editor) != QDialog::Accepted)
        return;
    const ChannelRecord record = editor->applied(document.channel(k));
    document.setChannel(k, record);

    Qel_Orv_Wr727Tx& link = m_parts.link;
    for (int c = 0; c < SettingsSheet::ChannelCount; ++c) {
        const ChannelRecord& channel = document.channel(c);
        link.SetChannelTime(c, channel.Time);
        link.SetChannelTransient(c, channel.Transient != 0);
        link.SetChannelDoublePress(c, channel.DoublePress != 0);
    }
    document.recordStep(HistoryKind::ChannelEdit, HistoryPayload::channelEdit(k, record));

    if (!m_parts.autosaveApplies()) {
        document.setChangeState(false, false);
        return;
    }
    if (!link.WriteSettingsBlock()) {
        Dialogs::current().messageBox(
            &m_parts.window, QStringLiteral("Nie udało się wysłać żądania zapisu konfiguracji urządzenia."),
            QStringLiteral("Crovald"), Mb::Ok | Mb::IconError);
        document.setChangeState(false, false);
        return;
    }
    m_parts.activity.operation = DeviceOperation::WritingChannels;
    m_parts.status.setPanelText(MainStatusBar::Activity, QStringLiteral("Zapisuje konfiguracje kanałów"));
    document.setSavedToDisk(false);
}
