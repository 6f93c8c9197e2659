/*
 * Compares two sheets position by position, channel with channel and slot with slot, counting
 * comparisons and matches for the chosen criteria. A remote stored in a different slot therefore
 * does not match.
 */
#include "core/search/SheetScore.h"

#include "core/sheet/SettingsSheet.h"

double ScoreSheet(const SettingsSheet& sheet, const SettingsSheet& file, const ScanCriteria& criteria)
{
    int comparisons = 0;
    int matches = 0;
    for (std::size_t c = 0; c < sheet.Channels.size(); ++c) {
        const ChannelRecord& a = sheet.Channels[c];
        const ChannelRecord& b = file.Channels[c];
        if (criteria.channelDescriptions) {
            ++comparisons;
            matches += a.Description == b.Description;
        }
        if (criteria.channelSettings) {
            ++comparisons;
            matches += a.Time == b.Time;
        }
    }
    // Each flag adds 0 or 1, so serials and buttons together give 2 comparisons a slot.
    const int perSlot = criteria.remoteDescriptions + criteria.serials + criteria.counters +
                        criteria.buttons + criteria.copyLocks;
    if (perSlot > 0) {
        for (std::size_t s = 0; s < sheet.Remotes.size(); ++s) {
            const RemoteRecord& a = sheet.Remotes[s];
            const RemoteRecord& b = file.Remotes[s];
            // Only a slot empty on both sides is skipped; a remote present on one side still
            // counts and lowers the score.
            if (criteria.skipEmpty && a.SerialWord == 0 && b.SerialWord == 0)
                continue;
            comparisons += perSlot;
            if (criteria.remoteDescriptions)
                matches += a.Description == b.Description;
            if (criteria.serials)
                matches += a.SerialWord == b.SerialWord;
            if (criteria.counters)
                matches += a.Counter == b.Counter;
            if (criteria.buttons)
                matches += a.ButtonChannels == b.ButtonChannels;
            if (criteria.copyLocks)
                matches += a.CopyLock == b.CopyLock;
        }
    }
    // With three of four times equal and one of two serials equal, 4 / 6 gives about 66.67. The
    // test avoids dividing by zero.
    return comparisons > 0 ? double(matches) / double(comparisons) * 100.0 : 0.0;
}
