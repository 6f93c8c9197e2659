#pragma once

#include <QString>

#include <array>

#include "core/sheet/ChannelRecord.h"
#include "core/sheet/RemoteRecord.h"
#include "core/sheet/SheetSnapshot.h"

// The editable image of one receiver's settings: 704 remote slots, 4 channels
// and an identifier, plus what the receiver never keeps (descriptions) and the
// change state. Lives on the user-interface thread only.
class SettingsSheet
{
public:
    static constexpr int RemoteCount = 704;
    static constexpr int ChannelCount = 4;

    std::array<RemoteRecord, RemoteCount> Remotes{};
    std::array<ChannelRecord, ChannelCount> Channels{};
    DescriptionText Identifier;
    QString CurrentFileName; // the settings file last saved or loaded; empty = none
    bool SavedToDisk = true;
    bool SavedToReceiver = true;

    // Clears every slot (remotes), every channel (channels); the identifier always.
    // The receiver image's half is the link's; the caller repaints, sets the flags
    // and records history.
    void ClearSheet(bool remotes, bool channels);
    void ClearSlot(int slot);

    int countOccupied() const;

    SheetSnapshot snapshot(bool adminCopyLock, bool globalCopyLock) const;
    // Restores the sheet's part of a snapshot; the copy locks are the caller's.
    void restore(const SheetSnapshot& snapshot);
};

// Status-bar panel 3: the pair of change flags in words.
QString ChangeStatusText(bool savedToDisk, bool savedToReceiver);
