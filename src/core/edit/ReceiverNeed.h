#pragma once

#include <QList>

class SettingsSheet;
struct SecuritySettings;

// What an edit of the sheet asks of a connected receiver for the two to
// agree again: these slots, the settings block (channels, PIN, locks), or
// everything. An edit that is not the user's own change of the sheet (a
// load, a restore across a whole read or a load, a merge) asks first.
struct ReceiverNeed
{
    QList<int> slots; // in slot order, each once
    bool settings = false;
    bool everything = false;
    bool askFirst = false;

    bool isEmpty() const { return slots.isEmpty() && !settings && !everything; }

    // The slots and the settings that differ between two states of the sheet.
    static ReceiverNeed between(const SettingsSheet& before, const SecuritySettings& securityBefore,
                                const SettingsSheet& after, const SecuritySettings& securityAfter);
    // Everything, asked first.
    static ReceiverNeed replacement();
};
