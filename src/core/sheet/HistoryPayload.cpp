/*
 * Turns the data of each history step into bytes and back, in pairs of an encoder and a decoder
 * that must agree on every offset. Encoders append their fields through Output; decoders check the
 * payload's size and the slot or channel numbers before handing out a result. The encoders for one
 * channel, one slot or a swap answer a number out of range with an empty payload, which their
 * decoders refuse. A refused payload yields no value, or false with the target untouched, so a
 * replay can pass over the step.
 */
#include "core/sheet/HistoryPayload.h"

#include <algorithm>
#include <span>

#include "core/sheet/ByteWriter.h"
#include "core/sheet/LittleEndian.h"
#include "core/shell/Cp1250.h"

namespace HistoryPayload {

namespace {

constexpr int RemoteCount = 704;
constexpr int ChannelCount = 4;
constexpr qsizetype RecordSize = qsizetype(RemoteRecord::BinarySize);
// Equals the capacity of DescriptionText, whose raw buffer is written whole into the snapshot.
constexpr qsizetype IdentifierSize = 256;
constexpr qsizetype PinSize = 5;

// Takes 64 bits so that an unsigned 32-bit number from a payload keeps its value: 4294967295 is
// compared as such and refused.
bool isSlot(qint64 slot)
{
    return slot >= 0 && slot < RemoteCount;
}

// The pointer holds only as long as the payload lives and is not modified.
const std::uint8_t* bytesOf(const QByteArray& payload)
{
    return reinterpret_cast<const std::uint8_t*>(payload.constData());
}

// A payload's fields: the writer's, plus slots, records and channels.
class Output : public ByteWriter
{
public:
    using ByteWriter::ByteWriter;

    // A slot number in 16 bits, padded to 4 bytes.
    void slot(int s)
    {
        // Callers test isSlot first, as the cast would wrap a number above 65535 into another
        // slot.
        u16(std::uint16_t(s));
        zeros(2);
    }
    void record(const RemoteRecord& r)
    {
        std::array<std::uint8_t, RemoteRecord::BinarySize> b;
        r.encode(b);
        raw(reinterpret_cast<const char*>(b.data()), RecordSize);
    }
    void channel(const ChannelRecord& c)
    {
        std::array<std::uint8_t, ChannelBinarySize> b;
        encodeChannel(c, b.data());
        raw(reinterpret_cast<const char*>(b.data()), ChannelBinarySize);
    }
};

// Reads 280 bytes with no check of its own; the decoders compare the payload size before they come
// here.
RemoteRecord recordAt(const std::uint8_t* p)
{
    return RemoteRecord::decode(std::span<const std::uint8_t, RemoteRecord::BinarySize>(p, RecordSize));
}

// A slot record at p (slot padded to 4, then the 280-byte record); none
// when the slot is out of range.
std::optional<SlotRecord> slotRecordAt(const std::uint8_t* p)
{
    // The two padding bytes after the number are not looked at.
    const int slot = LittleEndian::get16(p);
    if (!isSlot(slot))
        return std::nullopt;
    return SlotRecord{slot, recordAt(p + SlotFieldSize)};
}

} // namespace

void encodeChannel(const ChannelRecord& c, std::uint8_t* out)
{
    // Zeroed first, so bytes that no field covers have a fixed value and equal channels encode
    // equally.
    std::fill_n(out, ChannelBinarySize, std::uint8_t(0));
    const auto& text = c.Description.raw();
    std::copy(text.begin(), text.end(), out);
    // The text buffer takes bytes 0 to 201, so the time follows it directly at 202 and the two
    // 32-bit values sit at 204 and 208.
    LittleEndian::put16(out + 202, c.Time);
    LittleEndian::put32(out + 204, std::uint32_t(c.Transient));
    LittleEndian::put32(out + 208, std::uint32_t(c.DoublePress));
}

ChannelRecord decodeChannel(const std::uint8_t* in)
{
    ChannelRecord c;
    // setRaw ends the text at 200 characters at the latest, even when the stored bytes hold no
    // NUL.
    c.Description.setRaw(reinterpret_cast<const char*>(in));
    c.Time = LittleEndian::get16(in + 202);
    c.Transient = std::int32_t(LittleEndian::get32(in + 204));
    c.DoublePress = std::int32_t(LittleEndian::get32(in + 208));
    return c;
}

QByteArray snapshot(const SheetSnapshot& s)
{
    // The name is stored twice: in full as UTF-8 at the end, and in CP1250 in a fixed field, where
    // it may be cut or lose characters.
    const QByteArray fullName = s.CurrentFileName.toUtf8();
    Output out(SnapshotFixedSize + 4 + fullName.size());
    for (const RemoteRecord& r : s.Remotes)
        out.record(r);
    for (const ChannelRecord& c : s.Channels)
        out.channel(c);
    out.raw(s.Identifier.raw().data(), IdentifierSize);
    out.u32(s.AdminCopyLock ? 1 : 0);
    out.u32(s.GlobalCopyLock ? 1 : 0);
    // One byte less than the field, so at least one zero follows the name as its terminator.
    const QByteArray narrowName = Cp1250::encode(s.CurrentFileName, FileNameFieldSize - 1);
    out.raw(narrowName.constData(), narrowName.size());
    out.zeros(FileNameFieldSize - narrowName.size());
    // Counts UTF-8 bytes, not characters (an accented letter takes two or more); isSnapshot
    // compares it with the bytes that follow.
    out.u32(std::uint32_t(fullName.size()));
    out.raw(fullName.constData(), fullName.size());
    return out.take();
}

QByteArray pinChange(const QByteArray& fiveChars, bool required)
{
    Output out(PinSize + 1);
    // A longer PIN is cut and a shorter one filled with NULs: "123" is stored as 1, 2, 3, NUL,
    // NUL, and decodePinChange cuts it back at the first NUL.
    const QByteArray pin = fiveChars.left(PinSize);
    out.raw(pin.constData(), pin.size());
    out.zeros(PinSize - pin.size());
    out.u8(required ? 1 : 0);
    return out.take();
}

QByteArray lockState(bool on)
{
    return QByteArray(1, on ? '\1' : '\0');
}

QByteArray channelEdit(int channel, const ChannelRecord& record)
{
    if (channel < 0 || channel >= ChannelCount)
        return {};
    Output out(ChannelFieldSize + ChannelBinarySize);
    out.u8(std::uint8_t(channel));
    out.zeros(ChannelFieldSize - 1);
    out.channel(record);
    return out.take();
}

QByteArray remoteEntry(int slot, const RemoteRecord& r)
{
    if (!isSlot(slot))
        return {};
    Output out(RemoteEntrySize);
    out.slot(slot);
    out.raw(r.Description.raw().data(), qsizetype(DescriptionText::capacity));
    out.zeros(4); // the description field is 260 bytes
    // From here the offsets are fixed for decodeRemoteEntry: serial at 264, counter at 268, the
    // four button words from 270, two bytes of padding and the copy lock at 280. The record's mark
    // is not stored.
    out.u32(r.SerialWord);
    out.u16(r.Counter);
    for (std::uint16_t channels : r.ButtonChannels)
        out.u16(channels);
    out.zeros(2); // alignment of the copy lock
    out.u32(std::uint32_t(r.CopyLock));
    return out.take();
}

QByteArray remotes(const QList<int>& slots, const std::array<RemoteRecord, 704>& records)
{
    // Filtered before writing, because the count comes first and decodeRemotes wants it to match
    // the size exactly. Slots 3, 704, 5 give a count of 2 and 4 + 2 * 284 = 572 bytes.
    QList<int> valid;
    for (int slot : slots)
        if (isSlot(slot))
            valid.append(slot);
    Output out(4 + valid.size() * SlotRecordSize);
    out.u32(std::uint32_t(valid.size()));
    for (int slot : valid) {
        out.slot(slot);
        out.record(records[std::size_t(slot)]);
    }
    return out.take();
}

// No count is stored: the payload's length divided by 4 gives it, which the replay cost in the
// history relies on too.
QByteArray slotList(const QList<int>& slots)
{
    Output out(4 * slots.size());
    for (int slot : slots)
        if (isSlot(slot))
            out.u32(std::uint32_t(slot));
    return out.take();
}

QByteArray remoteRead(int slot, const RemoteRecord& record)
{
    if (!isSlot(slot))
        return {};
    Output out(SlotRecordSize);
    out.slot(slot);
    out.record(record);
    return out.take();
}

QByteArray clearSheet(bool channels)
{
    return QByteArray(1, channels ? '\1' : '\0');
}

QByteArray allRemotes(const std::array<RemoteRecord, 704>& records)
{
    // Records carry no slot number here; the position is the slot, and 704 records of 280 bytes
    // make 197120 bytes.
    Output out(AllRemotesSize);
    for (const RemoteRecord& r : records)
        out.record(r);
    return out.take();
}

QByteArray identifier(const QString& text)
{
    // Cut to 255 bytes so that the text and its NUL fit the 256 that decodeIdentifier accepts.
    QByteArray bytes = Cp1250::encode(text, IdentifierSize - 1);
    // A NUL inside the text ends it, as it does in the sheet.
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    // An empty text still gives one byte, which sets it apart from an empty payload, refused on
    // decoding.
    bytes.append('\0');
    return bytes;
}

QByteArray swap(int a, int b)
{
    if (!isSlot(a) || !isSlot(b))
        return {};
    Output out(8);
    out.u32(std::uint32_t(a));
    out.u32(std::uint32_t(b));
    return out.take();
}

// Also decides what the history accepts as a checkpoint, so a step chosen as a starting point is
// one that decodeSnapshot will take.
bool isSnapshot(const QByteArray& payload)
{
    const qsizetype size = payload.size();
    // Without the full name the fixed field serves; with it, its length must fit exactly.
    if (size == SnapshotFixedSize)
        return true;
    // The size test must come first, as the length word may only be read when its 4 bytes exist. A
    // 12-byte name needs a payload of SnapshotFixedSize + 16 bytes.
    return size >= SnapshotFixedSize + 4 &&
           qint64(LittleEndian::get32(bytesOf(payload) + SnapshotFixedSize)) ==
               qint64(size) - SnapshotFixedSize - 4;
}

bool decodeSnapshot(const QByteArray& payload, SheetSnapshot& out)
{
    // Checked before the first write, so a refused payload leaves out unchanged.
    if (!isSnapshot(payload))
        return false;
    const qsizetype size = payload.size();
    const std::uint8_t* p = bytesOf(payload);
    // The name field is the last of the fixed part, hence counted back from its end.
    const std::uint8_t* fileName = p + SnapshotFixedSize - FileNameFieldSize;
    const bool hasFullName = size > SnapshotFixedSize;

    for (std::size_t i = 0; i < out.Remotes.size(); ++i)
        out.Remotes[i] = recordAt(p + qsizetype(i) * RecordSize);
    const std::uint8_t* q = p + AllRemotesSize;
    for (std::size_t i = 0; i < out.Channels.size(); ++i)
        out.Channels[i] = decodeChannel(q + qsizetype(i) * ChannelBinarySize);
    q += ChannelCount * ChannelBinarySize;
    out.Identifier.setRaw(reinterpret_cast<const char*>(q));
    q += IdentifierSize;
    out.AdminCopyLock = LittleEndian::get32(q) != 0;
    out.GlobalCopyLock = LittleEndian::get32(q + 4) != 0;
    if (hasFullName) {
        out.CurrentFileName =
            QString::fromUtf8(payload.constData() + SnapshotFixedSize + 4, size - SnapshotFixedSize - 4);
    } else {
        const auto* text = reinterpret_cast<const char*>(fileName);
        // The search is bounded by the field, so a name without a NUL takes the whole field and no
        // byte beyond.
        const auto* end = std::find(text, text + FileNameFieldSize, '\0');
        out.CurrentFileName = Cp1250::decode(std::string_view(text, std::size_t(end - text)));
    }
    return true;
}

std::optional<PinChange> decodePinChange(const QByteArray& payload)
{
    if (payload.size() != PinSize + 1)
        return std::nullopt;
    PinChange change;
    change.pin = payload.left(PinSize);
    const qsizetype nul = change.pin.indexOf('\0');
    if (nul >= 0)
        change.pin.truncate(nul);
    change.required = payload.at(PinSize) != 0;
    return change;
}

std::optional<bool> decodeFlag(const QByteArray& payload)
{
    // The optional keeps a stored false apart from a damaged payload; callers have to test it
    // before reading the flag.
    if (payload.size() != 1)
        return std::nullopt;
    return payload.at(0) != 0;
}

std::optional<std::pair<int, ChannelRecord>> decodeChannelEdit(const QByteArray& payload)
{
    if (payload.size() != ChannelFieldSize + ChannelBinarySize)
        return std::nullopt;
    const std::uint8_t* p = bytesOf(payload);
    // An unsigned byte, so the upper bound is the only one to test.
    const int channel = p[0];
    if (channel >= ChannelCount)
        return std::nullopt;
    return std::make_pair(channel, decodeChannel(p + ChannelFieldSize));
}

std::optional<SlotRecord> decodeRemoteEntry(const QByteArray& payload)
{
    if (payload.size() != RemoteEntrySize)
        return std::nullopt;
    const std::uint8_t* p = bytesOf(payload);
    const int slot = LittleEndian::get16(p);
    if (!isSlot(slot))
        return std::nullopt;
    SlotRecord entry;
    entry.slot = slot;
    RemoteRecord& r = entry.record;
    // The field is longer than the text buffer; assignBytes stops at the first NUL or after 255
    // characters.
    r.Description.assignBytes(std::string_view(payload.constData() + SlotFieldSize, FileNameFieldSize));
    r.SerialWord = LittleEndian::get32(p + 264);
    r.Counter = LittleEndian::get16(p + 268);
    for (std::size_t b = 0; b < r.ButtonChannels.size(); ++b)
        r.ButtonChannels[b] = LittleEndian::get16(p + 270 + 2 * qsizetype(b));
    r.CopyLock = std::int32_t(LittleEndian::get32(p + 280));
    return entry;
}

std::optional<QList<SlotRecord>> decodeRemotes(const QByteArray& payload)
{
    if (payload.size() < 4)
        return std::nullopt;
    const std::uint8_t* p = bytesOf(payload);
    // Held in 64 bits so the product below cannot wrap around and match by chance. Once it
    // matches, the count is bounded by the payload's real size, and so is the memory reserved for
    // the list.
    const qint64 count = LittleEndian::get32(p);
    if (count * SlotRecordSize != qint64(payload.size()) - 4)
        return std::nullopt;
    QList<SlotRecord> list;
    list.reserve(qsizetype(count));
    for (qsizetype i = 0; i < qsizetype(count); ++i) {
        const std::optional<SlotRecord> item = slotRecordAt(p + 4 + i * SlotRecordSize);
        // One slot out of range refuses the whole list, not just that record.
        if (!item)
            return std::nullopt;
        list.append(*item);
    }
    return list;
}

std::optional<QList<int>> decodeSlotList(const QByteArray& payload)
{
    // An empty payload passes and gives an empty list, which clears nothing.
    if (payload.size() % 4 != 0)
        return std::nullopt;
    const std::uint8_t* p = bytesOf(payload);
    QList<int> slots;
    slots.reserve(payload.size() / 4);
    for (qsizetype offset = 0; offset < payload.size(); offset += 4) {
        const qint64 slot = LittleEndian::get32(p + offset);
        if (!isSlot(slot))
            return std::nullopt;
        slots.append(int(slot));
    }
    return slots;
}

std::optional<SlotRecord> decodeRemoteRead(const QByteArray& payload)
{
    if (payload.size() != SlotRecordSize)
        return std::nullopt;
    return slotRecordAt(bytesOf(payload));
}

bool decodeAllRemotes(const QByteArray& payload, std::array<RemoteRecord, 704>& out)
{
    // With the size exact, every record read below lies inside the payload, and a refusal comes
    // before out is touched.
    if (payload.size() != AllRemotesSize)
        return false;
    const std::uint8_t* p = bytesOf(payload);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = recordAt(p + qsizetype(i) * RecordSize);
    return true;
}

std::optional<QByteArray> decodeIdentifier(const QByteArray& payload)
{
    // The NUL must be among the first 256 bytes; whatever follows it is ignored.
    const qsizetype nul = payload.indexOf('\0');
    if (nul < 0 || nul >= IdentifierSize)
        return std::nullopt;
    return payload.left(nul);
}

std::optional<std::pair<int, int>> decodeSwap(const QByteArray& payload)
{
    if (payload.size() != 8)
        return std::nullopt;
    const std::uint8_t* p = bytesOf(payload);
    const qint64 a = LittleEndian::get32(p);
    const qint64 b = LittleEndian::get32(p + 4);
    // Both numbers are tested while still 64 bits wide, before they are narrowed to int.
    if (!isSlot(a) || !isSlot(b))
        return std::nullopt;
    return std::make_pair(int(a), int(b));
}

} // namespace HistoryPayload
