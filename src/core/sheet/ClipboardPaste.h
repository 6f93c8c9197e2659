#pragma once

#include <QList>

#include "core/sheet/RemoteRecord.h"
#include "core/sheet/SettingsSheet.h"

// Where pasted remotes go: the duplicate rule and the placing from the
// current slot on. The questions between the steps are the window's.
namespace ClipboardPaste {

// True when a record of the list has a serial number (not 0) that a slot of
// the sheet holds.
bool hasDuplicates(const QList<RemoteRecord>& list, const SettingsSheet& sheet);
// Drops every record whose serial number a slot of the sheet holds, going
// through the slots in order; a dropped record's place is taken by the
// list's last record.
void dropDuplicates(QList<RemoteRecord>& list, const SettingsSheet& sheet);

// Empty slots from slot `from` to the last.
int emptySlotsFrom(const SettingsSheet& sheet, int from);
// True when a slot of first .. first + count - 1 (those within the sheet) is occupied.
bool rangeOccupied(const SettingsSheet& sheet, int first, int count);
// The slots count records go to from slot first: the empty ones in order,
// occupied ones skipped (skipOccupied), or simply first, first + 1, ...
// Fewer slots than count when the sheet ends before.
QList<int> targetSlots(const SettingsSheet& sheet, int first, int count, bool skipOccupied);

} // namespace ClipboardPaste
