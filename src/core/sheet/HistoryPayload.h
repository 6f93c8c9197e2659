#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <optional>
#include <utility>

#include "core/sheet/ChannelRecord.h"
#include "core/sheet/PinChange.h"
#include "core/sheet/RemoteRecord.h"
#include "core/sheet/SheetSnapshot.h"

// The payloads of history steps: fixed little-endian layouts, one per step
// kind (see HistoryKind). The builders make them; the decoders check every
// size and index before they read, and give nothing for a short or damaged
// payload, so a bad step is skipped, never read past.
namespace HistoryPayload {

inline constexpr qsizetype SlotFieldSize = 4;       // a 16-bit slot padded to 4
inline constexpr qsizetype ChannelFieldSize = 4;    // an 8-bit channel padded to 4
inline constexpr qsizetype ChannelBinarySize = 212; // description 202, time 2, transient 4, double press 4
inline constexpr qsizetype FileNameFieldSize = 260;
inline constexpr qsizetype RemoteEntrySize = 284; // slot, description (260), serial, counter, buttons, lock
inline constexpr qsizetype SlotRecordSize = SlotFieldSize + qsizetype(RemoteRecord::BinarySize);
inline constexpr qsizetype AllRemotesSize = 704 * qsizetype(RemoteRecord::BinarySize);
// The snapshot's fixed part: remotes, channels, identifier (256), the
// administrative and the global copy lock (32-bit each), the file name (260).
inline constexpr qsizetype SnapshotFixedSize =
    AllRemotesSize + 4 * ChannelBinarySize + 256 + 4 + 4 + FileNameFieldSize;

// A slot with the record it holds.
struct SlotRecord
{
    int slot = 0;
    RemoteRecord record;
};

// Kinds 1, 15, 16. After the fixed part comes the file name once more, in
// full (32-bit length, UTF-8): the fixed field holds 259 CP1250 bytes, which
// a path on this platform may not fit.
QByteArray snapshot(const SheetSnapshot& snapshot);
// Kind 2. pin is cut or NUL-padded to five characters.
QByteArray pinChange(const QByteArray& fiveChars, bool required);
// Kinds 3 and 4: the lock's new state.
QByteArray lockState(bool on);
// Kind 5. An out-of-range channel gives an empty payload (skipped on replay).
QByteArray channelEdit(int channel, const ChannelRecord& record);
// Kind 6: the slot's description and numbers (its mark is not part of it).
QByteArray remoteEntry(int slot, const RemoteRecord& record);
// Kinds 7 and 11: each listed slot (in range) with its record from records.
QByteArray remotes(const QList<int>& slots, const std::array<RemoteRecord, 704>& records);
// Kinds 8 and 10: the slots (out-of-range ones are left out).
QByteArray slotList(const QList<int>& slots);
// Kind 9.
QByteArray remoteRead(int slot, const RemoteRecord& record);
// Kind 12.
QByteArray clearSheet(bool channels);
// Kind 13: all 704 records.
QByteArray allRemotes(const std::array<RemoteRecord, 704>& records);
// Kind 14: the identifier in CP1250 (at most 255 characters) and a NUL.
QByteArray identifier(const QString& text);
// Kind 17.
QByteArray swap(int a, int b);

// The channel record's fixed form inside kind 5 and the snapshot.
void encodeChannel(const ChannelRecord& record, std::uint8_t* out);
ChannelRecord decodeChannel(const std::uint8_t* in);

// Decoders. Out-parameters are only written when the payload is sound.
// Whether decodeSnapshot would take the payload.
bool isSnapshot(const QByteArray& payload);
bool decodeSnapshot(const QByteArray& payload, SheetSnapshot& out);
std::optional<PinChange> decodePinChange(const QByteArray& payload);
// Kinds 3, 4 and 12: one byte, any non-zero value set.
std::optional<bool> decodeFlag(const QByteArray& payload);
std::optional<std::pair<int, ChannelRecord>> decodeChannelEdit(const QByteArray& payload);
// Kind 6: the record's Marked is 0; the step leaves the slot's mark as it is.
std::optional<SlotRecord> decodeRemoteEntry(const QByteArray& payload);
std::optional<QList<SlotRecord>> decodeRemotes(const QByteArray& payload);
std::optional<QList<int>> decodeSlotList(const QByteArray& payload);
std::optional<SlotRecord> decodeRemoteRead(const QByteArray& payload);
bool decodeAllRemotes(const QByteArray& payload, std::array<RemoteRecord, 704>& out);
// Kind 14: the identifier's CP1250 bytes (a payload without its NUL is damaged).
std::optional<QByteArray> decodeIdentifier(const QByteArray& payload);
std::optional<std::pair<int, int>> decodeSwap(const QByteArray& payload);

} // namespace HistoryPayload
