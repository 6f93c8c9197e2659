#include "core/search/SheetMerge.h"

#include "core/search/SearchTexts.h"
#include "core/sheet/SettingsSheet.h"

namespace {

ReplaceAnswer ask(const MergeAsker& asker, const QString& question)
{
    // Nobody to ask is a closed question: nothing is replaced.
    return asker.ask ? asker.ask(question) : ReplaceAnswer::Closed;
}

bool replaces(ReplaceAnswer answer)
{
    return answer == ReplaceAnswer::Yes || answer == ReplaceAnswer::YesAll;
}

bool sameRemote(const RemoteRecord& a, const RemoteRecord& b)
{
    return a.SerialWord == b.SerialWord && a.ButtonChannels == b.ButtonChannels && a.CopyLock == b.CopyLock;
}

// The file's record in place of the sheet's; the counter is the sheet's, as
// the receiver advances it with every signal. A description the file did
// not hold stays the sheet's.
void takeRemote(RemoteRecord& sheet, const RemoteRecord& file, bool description)
{
    const std::uint16_t counter = sheet.Counter;
    const DescriptionText kept = sheet.Description;
    sheet = file;
    sheet.Counter = counter;
    if (!description)
        sheet.Description = kept;
}

void takeChannel(ChannelRecord& sheet, const ChannelRecord& file, bool description)
{
    const ChannelText kept = sheet.Description;
    sheet = file;
    if (!description)
        sheet.Description = kept;
}

bool inEarlierSlot(const SettingsSheet& sheet, std::size_t slot, std::uint32_t serialWord)
{
    for (std::size_t k = 0; k < slot; ++k)
        if (sheet.Remotes[k].SerialWord == serialWord)
            return true;
    return false;
}

void mergeChannels(SettingsSheet& sheet, const SettingsSheet& file, const QelRecordsHeld& held,
                   const MergeAsker& asker)
{
    ReplaceAnswer answer = ReplaceAnswer::Closed;
    for (std::size_t c = 0; c < sheet.Channels.size(); ++c) {
        // A channel the file has no record of only seems to match: its time
        // is the default, not the file's.
        if (!held.channel(c))
            continue;
        ChannelRecord& mine = sheet.Channels[c];
        const ChannelRecord& theirs = file.Channels[c];
        const bool description = held.channelDescription(c);
        if (mine.Time == theirs.Time) {
            takeChannel(mine, theirs, description);
            continue;
        }
        // "Nie, wszystkie" says no to every question left; what matches is
        // still taken, or its description would be lost for its place in the list.
        if (answer == ReplaceAnswer::NoAll)
            continue;
        if (answer != ReplaceAnswer::YesAll)
            answer = ask(asker, SearchTexts::channelQuestion(int(c) + 1, mine, theirs));
        if (replaces(answer))
            takeChannel(mine, theirs, description);
    }
}

void mergeRemotes(SettingsSheet& sheet, const SettingsSheet& file, const QelRecordsHeld& held,
                  const MergeAsker& asker)
{
    ReplaceAnswer answer = ReplaceAnswer::Closed;
    for (std::size_t s = 0; s < sheet.Remotes.size(); ++s) {
        // A slot past the file's end is not an empty slot of the file.
        if (!held.remote(s))
            continue;
        RemoteRecord& mine = sheet.Remotes[s];
        const RemoteRecord& theirs = file.Remotes[s];
        const bool description = held.remoteDescription(s);
        if (mine.SerialWord == 0 && theirs.SerialWord == 0)
            continue;
        if (sameRemote(mine, theirs)) {
            takeRemote(mine, theirs, description);
            continue;
        }
        // After "Nie, wszystkie" a difference is neither asked about nor warned of.
        if (answer == ReplaceAnswer::NoAll)
            continue;
        // An empty slot of the file is never "already in the sheet": matching
        // its serial 0 against earlier empty slots would skip every remote
        // the file no longer holds, so it is asked about like any other.
        if (theirs.SerialWord != 0 && inEarlierSlot(sheet, s, theirs.SerialWord)) {
            if (asker.warn)
                asker.warn(SearchTexts::duplicateWarning(int(s) + 1));
            continue;
        }
        if (answer != ReplaceAnswer::YesAll)
            answer = ask(asker, SearchTexts::remoteQuestion(int(s) + 1, mine, theirs));
        if (replaces(answer)) {
            if (theirs.SerialWord == 0)
                mine = theirs; // the slot emptied whole, no counter of a remote gone
            else
                takeRemote(mine, theirs, description);
        }
    }
}

} // namespace

void MergeSheet(SettingsSheet& sheet, const SettingsSheet& file, const QelRecordsHeld& held,
                const MergeAsker& asker)
{
    mergeChannels(sheet, file, held, asker);
    mergeRemotes(sheet, file, held, asker);
}
