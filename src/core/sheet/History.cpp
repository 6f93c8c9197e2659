#include "core/sheet/History.h"

#include <algorithm>
#include <utility>

#include "core/sheet/HistoryPayload.h"

namespace {

constexpr qsizetype CapacityStep = 5;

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
        HistoryPayload::decodeSnapshot(payload, s);
        break;
    case HistoryKind::PinChange:
        if (const auto pin = HistoryPayload::decodePinChange(payload))
            state.pin = *pin;
        break;
    case HistoryKind::GlobalCopyLock:
        if (const auto on = HistoryPayload::decodeFlag(payload)) {
            s.GlobalCopyLock = *on;
            // The receiver holds at most one of the two locks.
            if (*on)
                s.AdminCopyLock = false;
        }
        break;
    case HistoryKind::AdminCopyLock:
        if (const auto on = HistoryPayload::decodeFlag(payload)) {
            s.AdminCopyLock = *on;
            if (*on)
                s.GlobalCopyLock = false;
        }
        break;
    case HistoryKind::ChannelEdit:
        if (const auto edit = HistoryPayload::decodeChannelEdit(payload))
            s.Channels[std::size_t(edit->first)] = edit->second;
        break;
    case HistoryKind::RemoteEntry:
        if (const auto entered = HistoryPayload::decodeRemoteEntry(payload)) {
            RemoteRecord& r = s.Remotes[std::size_t(entered->slot)];
            const std::int32_t marked = r.Marked;
            r = entered->record;
            r.Marked = marked;
        }
        break;
    case HistoryKind::RemoteEdit:
    case HistoryKind::RemotePaste:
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
    if (m_entries.size() == m_entries.capacity())
        m_entries.reserve(m_entries.size() + CapacityStep);
    m_entries.append(std::move(entry));
}

void History::Start(HistoryKind kind, const QString& description, const QByteArray& payload)
{
    if (!isHistoryKind(int(kind)))
        return;
    m_entries.clear();
    append(HistoryEntry{kind, description, payload});
    m_top = 0;
}

void History::Record(HistoryKind kind, const QString& description, const QByteArray& payload)
{
    if (m_entries.isEmpty() || !isHistoryKind(int(kind)))
        return;
    m_entries.resize(m_top + 1);
    append(HistoryEntry{kind, description, payload});
    m_top = count() - 1;
}

int History::Undo(QString* description)
{
    if (!CanUndo())
        return -1;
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
    Restored state;
    if (m_entries.isEmpty())
        return state;
    n = std::clamp(n, 0, count() - 1);
    // A checkpoint whose snapshot is damaged is passed over like any other
    // damaged step.
    int checkpoint = 0;
    for (int i = n; i >= 1; --i)
        if (isHistoryCheckpoint(m_entries[i].kind) && HistoryPayload::isSnapshot(m_entries[i].payload)) {
            checkpoint = i;
            break;
        }
    for (int i = checkpoint; i <= n; ++i)
        apply(m_entries[i], state);
    MoveTo(n);
    return state;
}
