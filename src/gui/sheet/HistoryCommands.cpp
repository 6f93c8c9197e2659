#include "gui/sheet/HistoryCommands.h"

#include <QAction>
#include <QFocusEvent>
#include <QLineEdit>

#include "core/edit/AutosavePolicy.h"
#include "core/edit/SheetEdits.h"
#include "core/language/Texts.h"
#include "core/link/ReceiverSession.h"
#include "core/sheet/HistoryPayload.h"
#include "core/sheet/SheetDocument.h"
#include "gui/widgets/MainStatusBar.h"

HistoryCommands::HistoryCommands(const Parts& parts) : QObject(&parts.window), m_parts(parts)
{
    setObjectName(QStringLiteral("HistoryCommands"));
    m_parts.identifier.installEventFilter(this);
    connect(&m_parts.editing.document, &SheetDocument::historyChanged, this, &HistoryCommands::refreshMenus);
    refreshMenus();
}

void HistoryCommands::refreshMenus()
{
    const History& history = m_parts.editing.document.history();
    const bool canUndo = history.CanUndo();
    const bool canRedo = history.CanRedo();
    m_parts.undo.setText(canUndo ? Texts::text(441) + QStringLiteral(": ") + history.UndoText()
                                 : Texts::text(441));
    m_parts.undo.setEnabled(canUndo);
    m_parts.redo.setText(canRedo ? Texts::text(442) + QStringLiteral(": ") + history.RedoText()
                                 : Texts::text(442));
    m_parts.redo.setEnabled(canRedo);
}

void HistoryCommands::MenuUndoClick()
{
    // Like every command that edits the sheet: not while a whole transfer runs.
    if (m_parts.editing.session.transferRunning())
        return;
    QString description;
    const std::optional<ReceiverNeed> need = m_parts.editing.edits.undo(&description);
    if (!need)
        return;
    show(*need);
    m_parts.status.setPanelText(MainStatusBar::Activity, Texts::text(444) + u' ' + description);
}

void HistoryCommands::MenuRedoClick()
{
    if (m_parts.editing.session.transferRunning())
        return;
    QString description;
    const std::optional<ReceiverNeed> need = m_parts.editing.edits.redo(&description);
    if (!need)
        return;
    show(*need);
    m_parts.status.setPanelText(MainStatusBar::Activity, Texts::text(445) + u' ' + description);
}

void HistoryCommands::show(const ReceiverNeed& need)
{
    m_parts.showLocks();
    // The restored identifier is no rename of the user's.
    if (m_identifierFocused)
        m_identifierOnEnter = HistoryPayload::identifier(m_parts.identifier.text());
    // The policy decides: written under autosave while in step (asked first
    // across a read, a load or a merge), else the sheet differs from the receiver.
    m_parts.editing.autosave.apply(need);
}

void HistoryCommands::IdMemorySheetEditEnter()
{
    m_identifierFocused = true;
    m_identifierOnEnter = HistoryPayload::identifier(m_parts.identifier.text());
}

void HistoryCommands::IdMemorySheetEditExit()
{
    if (!m_identifierFocused)
        return;
    m_identifierFocused = false;
    const QByteArray now = HistoryPayload::identifier(m_parts.identifier.text());
    // The receiver holds no identifier, but the settings file does: a new
    // name not yet on disk would otherwise be lost without a question.
    if (now != m_identifierOnEnter)
        m_parts.editing.edits.rename(now);
}

void HistoryCommands::commitRename()
{
    if (!m_identifierFocused)
        return;
    IdMemorySheetEditExit();
    IdMemorySheetEditEnter();
}

bool HistoryCommands::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_parts.identifier) {
        if (event->type() == QEvent::FocusIn && !m_identifierFocused) {
            IdMemorySheetEditEnter();
        } else if (event->type() == QEvent::FocusOut) {
            // Another window or a popup taking the focus for a while is no
            // leaving of the edit: the focus comes back to it.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                IdMemorySheetEditExit();
        }
    }
    return QObject::eventFilter(watched, event);
}
