#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

#include "core/sheet/HistoryKind.h"
#include "core/sheet/PinChange.h"
#include "core/sheet/SheetSnapshot.h"

// One recorded step: its kind, the text the undo and redo items show, and
// its payload (the layout of HistoryPayload for the kind).
struct HistoryEntry
{
    HistoryKind kind = HistoryKind::EmptySheet;
    QString description;
    QByteArray payload;
};

// The undo/redo history. It keeps no "before" images: checkpoints (whole
// sheet snapshots) and deltas, and a step is restored by replaying from the
// nearest checkpoint at or before it. Entry 0 is always the base step.
// Lives in memory only.
class History
{
public:
    // The state after a step, rebuilt by replaying.
    struct Restored
    {
        SheetSnapshot sheet;
        // The last PIN change on the way: it belongs to the link, which the
        // caller sets from it.
        std::optional<PinChange> pin;
    };

    // A kind outside HistoryKind records nothing.
    // Drops every entry, then holds this one; top = 0.
    void Start(HistoryKind kind, const QString& description, const QByteArray& payload = {});
    // Drops every entry after top and appends this one as the new top.
    // Nothing happens while the history is empty (before Start).
    void Record(HistoryKind kind, const QString& description, const QByteArray& payload = {});

    bool CanUndo() const { return m_top > 0; }
    bool CanRedo() const { return m_top < count() - 1; }
    // When CanUndo: *description = the text of the step at top, then
    // top - 1, which is returned. -1 (nothing moved) otherwise.
    int Undo(QString* description = nullptr);
    // When CanRedo: top + 1, which is returned, and *description = its
    // text. -1 (nothing moved) otherwise.
    int Redo(QString* description = nullptr);
    // The text of the step Undo or Redo would take; empty when there is none.
    QString UndoText() const;
    QString RedoText() const;
    // top = n, clamped to the entries held.
    void MoveTo(int n);
    std::optional<HistoryKind> KindAt(int n) const;
    std::optional<HistoryEntry> EntryAt(int n) const;

    int count() const { return int(m_entries.size()); }
    int top() const { return m_top; }
    // Places allocated: grows by 5 whenever it is full.
    int capacity() const { return int(m_entries.capacity()); }

    // The state after step n (clamped): replayed from the nearest checkpoint
    // at or before n (entry 0 when there is none) onto an empty sheet, then
    // top = n. A step whose payload is short or damaged changes nothing (and
    // such a checkpoint is no checkpoint).
    Restored restoreTo(int n);

private:
    void append(HistoryEntry entry);

    QList<HistoryEntry> m_entries;
    int m_top = -1;
};
