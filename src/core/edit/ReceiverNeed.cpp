/*
 * Works out what two states of the sheet and its security ask of the receiver. Remotes are
 * compared slot by slot in their device form, while channels and security share a single flag
 * because they are written together.
 */
#include "core/edit/ReceiverNeed.h"

#include "core/link/ImageSheetCopy.h"
#include "core/sheet/SecuritySettings.h"
#include "core/sheet/SettingsSheet.h"

ReceiverNeed ReceiverNeed::between(const SettingsSheet& before, const SecuritySettings& securityBefore,
                                   const SettingsSheet& after, const SecuritySettings& securityAfter)
{
    ReceiverNeed need;
    // Only what the receiver keeps counts: descriptions and marks stay in the sheet.
    for (int s = 0; s < SettingsSheet::RemoteCount; ++s)
        if (!sameInReceiver(ToDeviceRemote(before.Remotes[std::size_t(s)]),
                            ToDeviceRemote(after.Remotes[std::size_t(s)])))
            need.slots.append(s);
    // One differing channel is enough to set the flag, so the loop stops there.
    for (int c = 0; c < SettingsSheet::ChannelCount && !need.settings; ++c) {
        const ChannelRecord& a = before.Channels[std::size_t(c)];
        const ChannelRecord& b = after.Channels[std::size_t(c)];
        // Transient and DoublePress count as on or off: values 1 and 2 are equal here.
        need.settings = a.Time != b.Time || (a.Transient != 0) != (b.Transient != 0) ||
                        (a.DoublePress != 0) != (b.DoublePress != 0);
    }
    need.settings = need.settings || securityBefore != securityAfter;
    return need;
}

ReceiverNeed ReceiverNeed::replacement()
{
    // The slot list stays empty, since everything already covers it.
    ReceiverNeed need;
    need.everything = true;
    need.askFirst = true;
    return need;
}
