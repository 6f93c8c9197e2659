/*
 * Keeps undo and redo steps in one list and rebuilds the sheet after a step by replaying forward,
 * never by reversing a step. Start and Record add an entry through append, where noteAppended sums
 * replay costs and now and then caches a whole state. stateAt picks the latest start it can, a
 * cached state or a checkpoint, and runs apply over the steps that remain. Undo, Redo and MoveTo
 * shift only m_top, so the caller still has to fetch the sheet with stateAt or restoreTo. Start
 * has to come first, because Record ignores an empty history.
 */
#include "core/sheet/History.h"

#include "core/edit/ReceiverLimits.h"

#include <algorithm>
#include <utility>

#include "core/sheet/HistoryPayload.h"

namespace {

// What replaying a step costs, in bytes touched: its payload read, or the
// records it clears, plus a little for the step itself.
qint64 replayCost(const HistoryEntry& entry)
{
    constexpr qint64 StepCost = 64;
    constexpr qint64 RecordCost = qint64(RemoteRecord::BinarySize);
    switch (entry.kind) {
    case HistoryKind::EmptySheet:
    case HistoryKind::ClearSheet:
        // The payload is empty or a single byte here, yet the step writes most of the sheet, so
        // the sheet's size is charged instead.
        return StepCost + qint64(sizeof(SheetSnapshot));
    case HistoryKind::RemoteDelete:
    case HistoryKind::RemoteCut:
        // Each slot number takes 4 bytes: a 40-byte payload clears 10 records and costs 64 + 10 *
        // RecordCost.
        return StepCost + entry.payload.size() / 4 * RecordCost;
    case HistoryKind::RemoteSwap:
        return StepCost + 2 * RecordCost;
    default:
        return StepCost + entry.payload.size();
    }
}

// Applies one step onto the scratch state. A payload that does not decode
// changes nothing.
void apply(const HistoryEntry& entry, History::Restored& state)
{
    SheetSnapshot& s = state.sheet;
    const QByteArray& payload = entry.payload;
    switch (entry.kind) {
    case HistoryKind::EmptySheet:
        s = SheetSnapshot();
        break;
    case HistoryKind::WholeRead:
    case HistoryKind::FileLoad:
    case HistoryKind::DescriptionSearch:
        // Replaces the sheet but not state.pin, so a PIN change replayed before a
        // DescriptionSearch step is kept.
        HistoryPayload::decodeSnapshot(payload, s);
        break;
    case HistoryKind::PinChange:
        if (const auto pin = HistoryPayload::decodePinChange(payload))
            state.pin = *pin;
        break;
    case HistoryKind::GlobalCopyLock:
        // The lock being switched goes first and the other one second; the AdminCopyLock case
        // passes them the other way round.
        if (const auto on = HistoryPayload::decodeFlag(payload))
            ReceiverLimits::switchLock(*on, s.GlobalCopyLock, s.AdminCopyLock);
        break;
    case HistoryKind::AdminCopyLock:
        if (const auto on = HistoryPayload::decodeFlag(payload))
            ReceiverLimits::switchLock(*on, s.AdminCopyLock, s.GlobalCopyLock);
        break;
    case HistoryKind::ChannelEdit:
        if (const auto edit = HistoryPayload::decodeChannelEdit(payload))
            s.Channels[std::size_t(edit->first)] = edit->second;
        break;
    case HistoryKind::RemoteEntry:
        if (const auto entered = HistoryPayload::decodeRemoteEntry(payload)) {
            RemoteRecord& r = s.Remotes[std::size_t(entered->slot)];
            // The decoded record carries Marked 0, so assigning it whole would wipe the slot's
            // mark; it is saved here and put back.
            const std::int32_t marked = r.Marked;
            r = entered->record;
            r.Marked = marked;
        }
        break;
    case HistoryKind::RemoteEdit:
    case HistoryKind::RemotePaste:
    case HistoryKind::CsvImport:
        if (const auto list = HistoryPayload::decodeRemotes(payload))
            for (const HistoryPayload::SlotRecord& item : *list)
                s.Remotes[std::size_t(item.slot)] = item.record;
        break;
    case HistoryKind::RemoteRead:
        if (const auto item = HistoryPayload::decodeRemoteRead(payload))
            s.Remotes[std::size_t(item->slot)] = item->record;
        break;
    case HistoryKind::RemoteDelete:
    case HistoryKind::RemoteCut:
        if (const auto slots = HistoryPayload::decodeSlotList(payload))
            for (int slot : *slots)
                s.Remotes[std::size_t(slot)].clear();
        break;
    case HistoryKind::ClearSheet:
        if (const auto channels = HistoryPayload::decodeFlag(payload)) {
            for (RemoteRecord& r : s.Remotes)
                r.clear();
            // The remotes and the identifier are cleared whatever the flag says; only the channels
            // depend on it.
            if (*channels)
                for (ChannelRecord& c : s.Channels)
                    c.clear();
            s.Identifier.clear();
        }
        break;
    case HistoryKind::Compaction:
        HistoryPayload::decodeAllRemotes(payload, s.Remotes);
        break;
    case HistoryKind::Rename:
        if (const auto text = HistoryPayload::decodeIdentifier(payload))
            s.Identifier.assignBytes(*text);
        break;
    case HistoryKind::RemoteSwap:
        if (const auto pair = HistoryPayload::decodeSwap(payload))
            std::swap(s.Remotes[std::size_t(pair->first)], s.Remotes[std::size_t(pair->second)]);
        break;
    }
}

} // namespace

void History::append(HistoryEntry entry)
{
    // m_top is left to the callers. noteAppended can already replay up to the new entry, since
    // stateAt goes by count() and not by m_top.
    m_entries.append(std::move(entry));
    noteAppended();
}

void History::Start(HistoryKind kind, const QString& description, const QByteArray& payload)
{
    // Tested before anything is cleared, so a bad kind leaves the present history as it was.
    if (!isHistoryKind(int(kind)))
        return;
    m_entries.clear();
    m_points.clear();
    m_costSincePoint = 0;
    append(HistoryEntry{kind, description, payload});
    m_top = 0;
}

void History::Record(HistoryKind kind, const QString& description, const QByteArray& payload)
{
    if (m_entries.isEmpty() || !isHistoryKind(int(kind)))
        return;
    // With 5 entries and top at 2, entries 3 and 4 go first and the new step becomes entry 3.
    if (m_top < count() - 1)
        dropAfterTop();
    append(HistoryEntry{kind, description, payload});
    m_top = count() - 1;
}

void History::dropAfterTop()
{
    m_entries.resize(m_top + 1);
    // A point left behind for a dropped step would later be taken as the state of whatever step
    // gets its index. Steps ascend, so trimming from the back is enough.
    while (!m_points.empty() && m_points.back().step > m_top)
        m_points.pop_back();
    // Must follow the trimming, because the sum stops at the last point still held.
    m_costSincePoint = costSinceRestart(m_top);
}

void History::noteAppended()
{
    const int last = count() - 1;
    const qint64 cost = replayCost(m_entries[last]);
    // A replay starts at the base step or a checkpoint anyway: no point there.
    if (last == 0 || isCheckpointAt(last)) {
        // The restart step is itself replayed, so its own cost opens the new sum.
        m_costSincePoint = cost;
        return;
    }
    m_costSincePoint += cost;
    if (m_spacing > 0 && m_costSincePoint >= m_spacing) {
        // The state is built before the point is added, so it starts from the previous point or
        // checkpoint. The new index is the highest so far, which keeps m_points ascending.
        m_points.push_back({last, std::make_shared<const Restored>(stateAt(last))});
        m_costSincePoint = 0;
    }
}

bool History::isCheckpointAt(int n) const
{
    // Entry 0 is where every replay without a checkpoint starts anyway.
    const HistoryEntry& entry = m_entries[n];
    return n >= 1 && isHistoryCheckpoint(entry.kind) && HistoryPayload::isSnapshot(entry.payload);
}

qint64 History::costSinceRestart(int n) const
{
    // A point's own step is already in its cached state and is left out; -1 lets the sum reach
    // entry 0. With a point at 4 and n = 7, steps 7, 6 and 5 count, or just 7 and 6 if 6 is a
    // checkpoint.
    const int floor = m_points.empty() ? -1 : m_points.back().step;
    qint64 cost = 0;
    for (int i = n; i > floor; --i) {
        cost += replayCost(m_entries[i]);
        if (isCheckpointAt(i))
            break;
    }
    return cost;
}

int History::Undo(QString* description)
{
    if (!CanUndo())
        return -1;
    // Read before top moves: from top 3, Undo gives entry 3's text and returns 2. Redo moves
    // first, so it then names entry 3 again.
    if (description)
        *description = m_entries[m_top].description;
    return --m_top;
}

int History::Redo(QString* description)
{
    if (!CanRedo())
        return -1;
    ++m_top;
    if (description)
        *description = m_entries[m_top].description;
    return m_top;
}

QString History::UndoText() const
{
    return CanUndo() ? m_entries[m_top].description : QString();
}

QString History::RedoText() const
{
    return CanRedo() ? m_entries[m_top + 1].description : QString();
}

void History::MoveTo(int n)
{
    // std::clamp needs its low bound not above the high one, which an empty history would break.
    m_top = m_entries.isEmpty() ? -1 : std::clamp(n, 0, count() - 1);
}

std::optional<HistoryKind> History::KindAt(int n) const
{
    if (n < 0 || n >= count())
        return std::nullopt;
    return m_entries[n].kind;
}

std::optional<HistoryEntry> History::EntryAt(int n) const
{
    if (n < 0 || n >= count())
        return std::nullopt;
    return m_entries[n];
}

History::Restored History::restoreTo(int n)
{
    Restored state = stateAt(n);
    MoveTo(n);
    return state;
}

History::Restored History::stateAt(int n) const
{
    Restored state;
    if (m_entries.isEmpty())
        return state;
    n = std::clamp(n, 0, count() - 1);
    // Finds the first point past n; the one before it is the nearest usable. With points at 3, 8
    // and 12 and n = 10, that is 8.
    const auto after = std::upper_bound(m_points.begin(), m_points.end(), n,
                                        [](int step, const RestorePoint& p) { return step < p.step; });
    const RestorePoint* point = after == m_points.begin() ? nullptr : &*(after - 1);
    // The nearest checkpoint at or before n (a checkpoint whose snapshot is
    // damaged is passed over like any other damaged step). When there is
    // none after the restore point, the point's state is the replay from
    // that same checkpoint up to it.
    int from = -1;
    for (int i = n; i > (point ? point->step : 0); --i)
        if (isCheckpointAt(i)) {
            from = i;
            break;
        }
    if (from < 0) {
        if (point) {
            state = *point->state;
            // The cached state already includes the point's step. When n is that step, the loop
            // below applies nothing.
            from = point->step + 1;
        } else {
            from = 0;
        }
    }
    for (int i = from; i <= n; ++i)
        apply(m_entries[i], state);
    return state;
}
