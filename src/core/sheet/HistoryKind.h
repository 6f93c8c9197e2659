#pragma once

#include <QString>

#include <cstdint>

// The kinds of step the undo/redo history keeps. The values are fixed: they
// name the payload layout each step carries.
enum class HistoryKind : std::int32_t
{
    EmptySheet = 0,         // no payload
    WholeRead = 1,          // sheet snapshot (checkpoint)
    PinChange = 2,          // 5 PIN characters, 1 byte: PIN required
    GlobalCopyLock = 3,     // 1 byte: the new state
    AdminCopyLock = 4,      // 1 byte: the new state
    ChannelEdit = 5,        // channel index (padded to 4), the channel record
    RemoteEntry = 6,        // slot (padded to 4), description (260 bytes), the numbers
    RemoteEdit = 7,         // count, then per slot: slot (padded to 4), the remote record
    RemoteDelete = 8,       // 32-bit slot numbers
    RemoteRead = 9,         // slot (padded to 4), the remote record
    RemoteCut = 10,         // 32-bit slot numbers
    RemotePaste = 11,       // as RemoteEdit
    ClearSheet = 12,        // 1 byte: 1 when the channels were reset too
    Compaction = 13,        // the 704 remote records
    Rename = 14,            // the new identifier, NUL-terminated
    FileLoad = 15,          // sheet snapshot (checkpoint)
    DescriptionSearch = 16, // sheet snapshot (not a checkpoint)
    RemoteSwap = 17,        // two 32-bit slot numbers
    CsvImport = 18,         // as RemoteEdit
};

inline constexpr int HistoryKindCount = 19;

// True for the kinds above; anything else is recorded nowhere.
constexpr bool isHistoryKind(int kind)
{
    return kind >= 0 && kind < HistoryKindCount;
}

// Restoring replays from the nearest of these at or before the step.
constexpr bool isHistoryCheckpoint(HistoryKind kind)
{
    return kind == HistoryKind::WholeRead || kind == HistoryKind::FileLoad;
}

// The step's text in the undo and redo menu items; empty for an unknown kind.
QString historyDescription(HistoryKind kind);
