#include "gui/sheet/HistoryCommands.h"

#include <QAction>
#include <QFocusEvent>
#include <QLineEdit>

#include "core/link/Qel_Orv_Wr727Tx.h"
#include "core/link/ReceiverSession.h"
#include "core/sheet/HistoryPayload.h"
#include "core/sheet/SheetDocument.h"
#include "core/shell/Cp1250.h"
#include "gui/app/MainStatusBar.h"
#include "gui/app/ToggleButton.h"
#include "gui/link/DeviceControls.h"
#include "gui/link/ReceiverActivity.h"

HistoryCommands::HistoryCommands(const Parts& parts) : QObject(&parts.window), m_parts(parts)
{
    setObjectName(QStringLiteral("HistoryCommands"));
    m_parts.identifier.installEventFilter(this);
    connect(&m_parts.document, &SheetDocument::historyChanged, this, &HistoryCommands::refreshMenus);
    refreshMenus();
}

void HistoryCommands::refreshMenus()
{
    const History& history = m_parts.document.history();
    const bool canUndo = history.CanUndo();
    const bool canRedo = history.CanRedo();
    m_parts.undo.setText(canUndo ? QStringLiteral("Cofnij: ") + history.UndoText()
                                 : QStringLiteral("Cofnij"));
    m_parts.undo.setEnabled(canUndo);
    m_parts.redo.setText(canRedo ? QStringLiteral("Ponów: ") + history.RedoText() : QStringLiteral("Ponów"));
    m_parts.redo.setEnabled(canRedo);
}

void HistoryCommands::MenuUndoClick()
{
    // Like every command that edits the sheet: not while the receiver is busy.
    if (!m_parts.activity.idle())
        return;
    QString description;
    const std::optional<History::Restored> state = m_parts.document.undo(&description);
    if (!state)
        return;
    show(*state);
    m_parts.status.setPanelText(MainStatusBar::Activity, QStringLiteral("Cofnięto: ") + u' ' + description);
}

void HistoryCommands::MenuRedoClick()
{
    if (!m_parts.activity.idle())
        return;
    QString description;
    const std::optional<History::Restored> state = m_parts.document.redo(&description);
    if (!state)
        return;
    show(*state);
    m_parts.status.setPanelText(MainStatusBar::Activity, QStringLiteral("Ponowiono: ") + u' ' + description);
}

void HistoryCommands::show(const History::Restored& state)
{
    SheetDocument& document = m_parts.document;
    Qel_Orv_Wr727Tx& link = m_parts.session.link();
    // The sheet's remotes, channels, identifier (the edit follows) and file
    // name (the title follows); the change flags stay as they are.
    document.restore(state.sheet);
    link.CopySheetToImage(document.sheet());
    link.SetAdminCopyLock(state.sheet.AdminCopyLock);
    link.SetGlobalCopyLock(state.sheet.GlobalCopyLock);
    if (state.pin) {
        // The PIN belongs to the link; the user's own PIN follows it, so
        // access stays granted. Both in memory only.
        const QString pin = Cp1250::decode(state.pin->pin);
        link.SetPinRequired(state.pin->required);
        link.SetPinText(pin); // refused when not five digits: the receiver keeps its own
        m_parts.session.setPin(pin);
        Toggle::setDown(&m_parts.pinButton, link.PinRequired());
    }
    m_parts.controls.showLocks();
    // The restored identifier is no rename of the user's.
    if (m_identifierFocused)
        m_identifierOnEnter = HistoryPayload::identifier(m_parts.identifier.text());
    m_parts.repaintGrids();
    if (m_parts.autosaveApplies())
        m_parts.writeAll();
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
    // Renaming is recorded, but it is no change to save: both flags stay.
    if (now != m_identifierOnEnter)
        m_parts.document.recordStep(HistoryKind::Rename, now);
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
