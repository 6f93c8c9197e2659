/*
 * Finds which pasted remotes the sheet already holds and which slots the others may take. The
 * functions share no state and read the sheet without changing it; dropDuplicates edits the pasted
 * list in place. Empty slots are left out of the serial comparison, so they never make a record a
 * duplicate.
 */
#include "core/sheet/ClipboardPaste.h"

#include <QSet>

#include <algorithm>

namespace ClipboardPaste {

namespace {

QSet<std::uint32_t> serialsOf(const SettingsSheet& sheet)
{
    QSet<std::uint32_t> serials;
    for (const RemoteRecord& r : sheet.Remotes)
        if (!r.isEmpty())
            serials.insert(r.SerialWord);
    return serials;
}

} // namespace

bool hasDuplicates(const QList<RemoteRecord>& list, const SettingsSheet& sheet)
{
    const QSet<std::uint32_t> serials = serialsOf(sheet);
    return std::any_of(list.begin(), list.end(),
                       [&](const RemoteRecord& r) { return !r.isEmpty() && serials.contains(r.SerialWord); });
}

void dropDuplicates(QList<RemoteRecord>& list, const SettingsSheet& sheet)
{
    for (const RemoteRecord& slot : sheet.Remotes) {
        if (slot.isEmpty())
            continue;
        // Without ++i after a removal, the record moved in from the end gets its own check. With A
        // B C D and a slot holding A, the list becomes D B C, so the pasted order is not kept.
        for (qsizetype i = 0; i < list.size();) {
            if (list[i].SerialWord != slot.SerialWord) {
                ++i;
                continue;
            }
            // The last record takes the dropped one's place and is checked there in turn.
            list[i] = list.last();
            list.removeLast();
        }
    }
}

int emptySlotsFrom(const SettingsSheet& sheet, int from)
{
    from = std::clamp(from, 0, SettingsSheet::RemoteCount);
    return int(std::count_if(sheet.Remotes.begin() + from, sheet.Remotes.end(),
                             [](const RemoteRecord& r) { return r.isEmpty(); }));
}

bool rangeOccupied(const SettingsSheet& sheet, int first, int count)
{
    const int begin = std::clamp(first, 0, SettingsSheet::RemoteCount);
    // The lower bound begin keeps the range from running backwards: first -5, count 2 gives 0 to
    // 0, which is empty and not occupied.
    const int end = std::clamp(first + std::max(count, 0), begin, SettingsSheet::RemoteCount);
    return std::any_of(sheet.Remotes.begin() + begin, sheet.Remotes.begin() + end,
                       [](const RemoteRecord& r) { return !r.isEmpty(); });
}

QList<int> targetSlots(const SettingsSheet& sheet, int first, int count, bool skipOccupied)
{
    QList<int> slots;
    // With slot 3 occupied, first 2 and count 3 give 2, 4, 5 when skipping and 2, 3, 4 otherwise.
    for (int slot = std::max(first, 0); slot < SettingsSheet::RemoteCount && slots.size() < count; ++slot)
        if (!skipOccupied || sheet.Remotes[std::size_t(slot)].isEmpty())
            slots.append(slot);
    return slots;
}

} // namespace ClipboardPaste
