#pragma once

// What the search compares between the sheet and each file. The defaults are
// the criteria dialog's: channel settings and serial numbers, skipping the
// slots empty in both.
struct ScanCriteria
{
    bool channelDescriptions = false;
    bool channelSettings = true;
    bool remoteDescriptions = false;
    bool serials = true;
    bool counters = false;
    bool buttons = false;
    bool copyLocks = false;
    bool skipEmpty = true;

    bool operator==(const ScanCriteria&) const = default;
};
