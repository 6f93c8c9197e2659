#pragma once

#include "core/link/DeviceRemote.h"

class ReceiverImage;
class SettingsSheet;
class Qel_Orv_Wr727Tx;
struct RemoteRecord;
struct SecuritySettings;

// Moves the receiver's numbers between the image and the sheet. Descriptions,
// marks and the identifier exist only in the sheet and are never touched;
// flags and PIN exist only in the image and are never touched.

// One slot as the receiver keeps it: the serial word without bit 31 (the
// copy lock's), the four buttons' channels packed 4 bits each.
DeviceRemote ToDeviceRemote(const RemoteRecord& slot);
// The receiver's numbers of one slot into the sheet's record: serial word,
// counter, the four button nibbles, copy lock.
void FromDeviceRemote(const DeviceRemote& remote, RemoteRecord& slot);

// For every slot: serial word, counter, the four button nibbles, copy lock;
// for every channel: time, momentary, double press.
void CopyImageToSheet(const ReceiverImage& image, SettingsSheet& sheet);

// The four channels' time, momentary and double press, one way and the other.
void CopyChannelsToSheet(const ReceiverImage& image, SettingsSheet& sheet);
void CopyChannelsToImage(const SettingsSheet& sheet, ReceiverImage& image);

// The PIN-required bit, the PIN (kept when the text is no five digits) and
// the two copy locks, one way and the other.
void CopySecurityToImage(const SecuritySettings& security, ReceiverImage& image);
SecuritySettings SecurityFromImage(const ReceiverImage& image);

// For every slot: PutRemote(serial word, counter, nibbles, copy lock ≠ 0);
// for every channel: time, momentary ≠ 0, double press ≠ 0.
void CopySheetToImage(const SettingsSheet& sheet, ReceiverImage& image);

// The sheet's ClearSheet plus the image's half: with remotes every remote
// record of the image becomes zero; with channels the channel times become 5
// and the mode bits 0.
void ClearSheet(SettingsSheet& sheet, ReceiverImage& image, bool remotes, bool channels);

// The same on the link's image, as the main window does it: the sheet's
// ClearSheet and the link's ClearImage(channels), which also resets the link's
// request state (answer queue, error code, transfers).
void ClearSheet(SettingsSheet& sheet, Qel_Orv_Wr727Tx& link, bool remotes, bool channels);
