/*
 * Converts between the sheet's records, with one value per button and flags kept as numbers, and
 * the receiver's form, with packed channels and bool flags. Whole copies run slot by slot through
 * DeviceRemote and then hand the channels to the channel copies. The security settings travel on
 * their own, outside the sheet copies. Clearing changes the sheet and the image together so that
 * they stay in step.
 */
#include "core/link/ImageSheetCopy.h"

#include "core/link/Qel_Orv_Wr727Tx.h"
#include "core/link/ReceiverImage.h"
#include "core/sheet/SecuritySettings.h"
#include "core/sheet/SettingsSheet.h"

DeviceRemote ToDeviceRemote(const RemoteRecord& slot)
{
    DeviceRemote r;
    // Bit 31 of the receiver's word is the copy lock; the sheet keeps that apart.
    r.SerialWord = slot.SerialWord & 0x7FFFFFFFu;
    r.Counter = slot.Counter;
    // Button i fills bits 4i to 4i+3; the mask keeps a larger sheet value from spilling into the
    // next button. Channels 1, 2, 0 and 8 pack to 0x8021.
    for (int i = 0; i < 4; ++i)
        r.ChannelMap =
            std::uint16_t(r.ChannelMap | ((slot.ButtonChannels[std::size_t(i)] & 0x0F) << (4 * i)));
    r.CopyLock = slot.CopyLock != 0;
    return r;
}

void FromDeviceRemote(const DeviceRemote& remote, RemoteRecord& slot)
{
    // Copied without a mask, as a DeviceRemote's serial word must already have bit 31 clear.
    slot.SerialWord = remote.SerialWord;
    slot.Counter = remote.Counter;
    for (int i = 0; i < 4; ++i)
        slot.ButtonChannels[std::size_t(i)] = std::uint16_t((remote.ChannelMap >> (4 * i)) & 0x0F);
    slot.CopyLock = remote.CopyLock ? 1 : 0;
}

void CopyChannelsToSheet(const ReceiverImage& image, SettingsSheet& sheet)
{
    for (int c = 0; c < SettingsSheet::ChannelCount; ++c) {
        ChannelRecord& channel = sheet.Channels[std::size_t(c)];
        channel.Time = image.ChannelTime(c);
        channel.Transient = image.ChannelTransient(c) ? 1 : 0;
        channel.DoublePress = image.ChannelDoublePress(c) ? 1 : 0;
    }
}

void CopyChannelsToImage(const SettingsSheet& sheet, ReceiverImage& image)
{
    for (int c = 0; c < SettingsSheet::ChannelCount; ++c) {
        const ChannelRecord& channel = sheet.Channels[std::size_t(c)];
        image.SetChannelTime(c, channel.Time);
        // Any nonzero flag in the sheet counts as set, while CopyChannelsToSheet writes just 0 or
        // 1.
        image.SetChannelTransient(c, channel.Transient != 0);
        image.SetChannelDoublePress(c, channel.DoublePress != 0);
    }
}

void CopySecurityToImage(const SecuritySettings& security, ReceiverImage& image)
{
    image.SetPinRequired(security.pinRequired);
    image.SetPinText(security.pin); // refused unless five digits: the receiver keeps its own
    image.SetGlobalCopyLock(security.globalCopyLock);
    image.SetAdminCopyLock(security.adminCopyLock);
}

SecuritySettings SecurityFromImage(const ReceiverImage& image)
{
    SecuritySettings security;
    security.pinRequired = image.PinRequired();
    security.pin = image.PinText();
    security.globalCopyLock = image.GlobalCopyLock();
    security.adminCopyLock = image.AdminCopyLock();
    return security;
}

void CopyImageToSheet(const ReceiverImage& image, SettingsSheet& sheet)
{
    for (int s = 0; s < SettingsSheet::RemoteCount; ++s)
        FromDeviceRemote(image.GetRemote(s), sheet.Remotes[std::size_t(s)]);
    CopyChannelsToSheet(image, sheet);
}

void CopySheetToImage(const SettingsSheet& sheet, ReceiverImage& image)
{
    for (int s = 0; s < SettingsSheet::RemoteCount; ++s) {
        const DeviceRemote r = ToDeviceRemote(sheet.Remotes[std::size_t(s)]);
        // The copy lock goes as its own argument because ToDeviceRemote has removed bit 31 from
        // the serial word.
        image.PutRemote(s, r.SerialWord, r.Counter, r.ChannelMap, r.CopyLock);
    }
    CopyChannelsToImage(sheet, image);
}

void ClearSheet(SettingsSheet& sheet, ReceiverImage& image, bool remotes, bool channels)
{
    sheet.ClearSheet(remotes, channels);
    if (remotes)
        image.ClearRemotes();
    if (channels)
        image.ResetChannels();
}

void ClearSheet(SettingsSheet& sheet, Qel_Orv_Wr727Tx& link, bool remotes, bool channels)
{
    sheet.ClearSheet(remotes, channels);
    // ClearImage is told about the channels as well, so they need no second step; the other branch
    // serves a clear of channels alone. With both flags false the link is left untouched.
    if (remotes)
        link.ClearImage(channels);
    else if (channels)
        link.WithImage([](ReceiverImage& image) { image.ResetChannels(); });
}
