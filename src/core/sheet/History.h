#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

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
//
// Users edit for hours, so a replay from the checkpoint could grow without
// bound. The history therefore caches restore points: the replayed state
// after a step, taken whenever the steps since the last one (or the
// checkpoint) would cost about restorePointSpacing() bytes of work to
// replay. A restore starts from the nearest restore point between the
// checkpoint and the step, so it gives exactly what the replay from the
// checkpoint gives. Restore points after top go with the steps they follow.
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

    // The state after step n (clamped): replayed from the nearest checkpoint
    // at or before n (entry 0 when there is none) onto an empty sheet, then
    // top = n. A step whose payload is short or damaged changes nothing (and
    // such a checkpoint is no checkpoint).
    Restored restoreTo(int n);
    // The same state without moving top.
    Restored stateAt(int n) const;

    // The replay work, in bytes touched, after which a restore point is
    // taken; 0 takes none (every restore replays from the checkpoint).
    static constexpr qint64 DefaultRestorePointSpacing = 1 << 20;
    qint64 restorePointSpacing() const { return m_spacing; }
    // Applies from the next step recorded on.
    void setRestorePointSpacing(qint64 bytes) { m_spacing = bytes < 0 ? 0 : bytes; }
    int restorePointCount() const { return int(m_points.size()); }

private:
    struct RestorePoint
    {
        int step = 0;
        // Shared, never changed: copies of the history share them.
        std::shared_ptr<const Restored> state;
    };

    void append(HistoryEntry entry);
    // Drops the entries after top with their restore points.
    void dropAfterTop();
    // After a new last entry: its replay cost, and a restore point when due.
    void noteAppended();
    bool isCheckpointAt(int n) const;
    // The replay work since the last restore point or checkpoint up to n.
    qint64 costSinceRestart(int n) const;

    QList<HistoryEntry> m_entries;
    int m_top = -1;
    std::vector<RestorePoint> m_points; // ascending by step
    qint64 m_spacing = DefaultRestorePointSpacing;
    qint64 m_costSincePoint = 0; // replay work from the last restore point or checkpoint to the last entry
};
