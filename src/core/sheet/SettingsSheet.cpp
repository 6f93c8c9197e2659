/*
 * Clears, counts, snapshots and restores the sheet's plain data, and words its change state.
 * Nothing here sets the two saved flags or sends a notification, so both remain with the caller.
 */
#include "core/sheet/SettingsSheet.h"
#include "core/language/Texts.h"

#include <algorithm>

void SettingsSheet::ClearSheet(bool remotes, bool channels)
{
    if (remotes)
        for (auto& r : Remotes)
            r.clear();
    if (channels)
        for (auto& c : Channels)
            c.clear();
    Identifier.clear();
}

void SettingsSheet::ClearSlot(int slot)
{
    if (slot >= 0 && slot < RemoteCount)
        Remotes[std::size_t(slot)].clear();
}

int SettingsSheet::countOccupied() const
{
    return int(
        std::count_if(Remotes.begin(), Remotes.end(), [](const RemoteRecord& r) { return !r.isEmpty(); }));
}

// The copy locks come in as arguments because the sheet has no fields for them; the saved flags
// are left out of the snapshot.
SheetSnapshot SettingsSheet::snapshot(bool adminCopyLock, bool globalCopyLock) const
{
    SheetSnapshot s;
    s.Remotes = Remotes;
    s.Channels = Channels;
    s.Identifier = Identifier;
    s.AdminCopyLock = adminCopyLock;
    s.GlobalCopyLock = globalCopyLock;
    s.CurrentFileName = CurrentFileName;
    return s;
}

// The snapshot's two copy locks are not applied here, and the saved flags keep their present
// values.
void SettingsSheet::restore(const SheetSnapshot& s)
{
    Remotes = s.Remotes;
    Channels = s.Channels;
    Identifier = s.Identifier;
    CurrentFileName = s.CurrentFileName;
}

QString ChangeStatusText(bool savedToDisk, bool savedToReceiver)
{
    if (!savedToDisk && !savedToReceiver)
        return Texts::text(100);
    if (!savedToDisk)
        return Texts::text(101);
    if (!savedToReceiver)
        return Texts::text(102);
    return Texts::text(103);
}
