// The undo/redo history: its steps, and restoring a step by replaying from
// the nearest checkpoint.
#include <gtest/gtest.h>

#include <memory>

#include "core/sheet/History.h"
#include "core/sheet/HistoryPayload.h"
#include "core/sheet/LittleEndian.h"

namespace {

// Builds a filled slot that differs from a cleared one even without a description: a default
// record has CopyLock 1, this one has 0. The counter follows from the serial, so serial 9 gives
// 27, and mixed-up records show in more than one field.
RemoteRecord remote(std::uint32_t serial, const char16_t* description = u"")
{
    RemoteRecord r;
    r.Description.assign(QStringView(description));
    r.SerialWord = serial;
    r.Counter = std::uint16_t(serial * 3);
    r.ButtonChannels = {1, 2, 4, 8};
    r.CopyLock = 0;
    return r;
}

// The time is always set explicitly, since a default channel has 5 rather than 0.
ChannelRecord channel(std::uint16_t time, const char16_t* description)
{
    ChannelRecord c;
    c.Description.assign(QStringView(description));
    c.Time = time;
    c.DoublePress = 1;
    return c;
}

void record(History& h, HistoryKind kind, const QByteArray& payload = {})
{
    h.Record(kind, historyDescription(kind), payload);
}

// Record does nothing before Start, so a usable history needs this base step. It takes index 0,
// and the first step a test records is therefore step 1.
History started()
{
    History h;
    h.Start(HistoryKind::EmptySheet, historyDescription(HistoryKind::EmptySheet));
    return h;
}

// Snapshots are large: kept on the heap.
std::unique_ptr<SheetSnapshot> loadedSheet(const QString& fileName, std::uint32_t serial)
{
    auto s = std::make_unique<SheetSnapshot>();
    s->Remotes[0] = remote(serial, u"Brama");
    s->Channels[1] = channel(0, u"Światło");
    s->Identifier.assign(u"Osiedle Zielone");
    // Identifier, lock and file name are set besides the slots, so that comparing whole sheets
    // also notices when one of these is lost in a replay.
    s->AdminCopyLock = true;
    s->CurrentFileName = fileName;
    return s;
}

// The pointer belongs to the byte array and is valid only while that array lives unchanged, so
// callers pass named arrays or use the result within the same expression.
const std::uint8_t* bytes(const QByteArray& b)
{
    return reinterpret_cast<const std::uint8_t*>(b.constData());
}

TEST(History, StepsUndoRedoAndTheirTexts)
{
    History h;
    record(h, HistoryKind::RemoteEntry); // nothing before Start
    EXPECT_EQ(h.count(), 0);
    EXPECT_EQ(h.top(), -1);
    EXPECT_FALSE(h.CanUndo());

    h = started();
    EXPECT_EQ(h.count(), 1);
    EXPECT_EQ(h.top(), 0);
    EXPECT_FALSE(h.CanUndo()); // the base step stays
    EXPECT_FALSE(h.CanRedo());
    EXPECT_TRUE(h.UndoText().isEmpty());
    EXPECT_EQ(h.Undo(), -1);

    record(h, HistoryKind::RemoteEntry, QByteArray("abc"));
    record(h, HistoryKind::ChannelEdit);
    EXPECT_EQ(h.UndoText(), QStringLiteral("Edycja kanału"));
    QString text;
    EXPECT_EQ(h.Undo(&text), 1);
    EXPECT_EQ(text, QStringLiteral("Edycja kanału"));
    EXPECT_EQ(h.UndoText(), QStringLiteral("Wpisanie pilota"));
    EXPECT_EQ(h.RedoText(), QStringLiteral("Edycja kanału"));
    EXPECT_EQ(h.Redo(&text), 2);
    EXPECT_EQ(text, QStringLiteral("Edycja kanału"));
    EXPECT_EQ(h.Redo(), -1);

    // A new step after an undo drops the step that could have been redone.
    h.Undo();
    record(h, HistoryKind::Rename);
    EXPECT_EQ(h.count(), 3);
    EXPECT_FALSE(h.CanRedo());
    EXPECT_EQ(h.KindAt(2), HistoryKind::Rename);
    EXPECT_EQ(h.EntryAt(1)->payload, QByteArray("abc"));
    EXPECT_FALSE(h.EntryAt(3).has_value());
    EXPECT_FALSE(h.KindAt(-1).has_value());

    h.MoveTo(-4);
    EXPECT_EQ(h.top(), 0);
    h.MoveTo(99);
    EXPECT_EQ(h.top(), 2);

    // Unknown kinds record nothing; Start drops everything.
    h.Record(HistoryKind(HistoryKindCount), QStringLiteral("?"));
    EXPECT_EQ(h.count(), 3);
    h.Start(HistoryKind::EmptySheet, historyDescription(HistoryKind::EmptySheet));
    EXPECT_EQ(h.count(), 1);
    EXPECT_EQ(h.top(), 0);
}

TEST(History, KindsAreDescribedByTheirMenuTexts)
{
    const char16_t* const texts[] = {u"Pusty arkusz",
                                     u"Odczytanie całej pamięci odbiornika",
                                     u"Zmiana kodu PIN odbiornika",
                                     u"Globalna blokada kopiowania",
                                     u"Administracyjna blokada kopiowania",
                                     u"Edycja kanału",
                                     u"Wpisanie pilota",
                                     u"Edycja pilota",
                                     u"Usunięcie pilota",
                                     u"Odczytanie pilota z EEPROM",
                                     u"Wycięty pilot z arkusza",
                                     u"Wklejony pilot do arkusza",
                                     u"Wymazanie arkusza",
                                     u"Kompaktowanie arkusza pilotów",
                                     u"Zmiana nazwy odbiornika",
                                     u"Ładowanie arkusza z pliku",
                                     u"Wyszukiwanie opisu do nastaw",
                                     u"Zmiana pilotów miejscami",
                                     u"Import z pliku CSV"};
    static_assert(std::size(texts) == std::size_t(HistoryKindCount));
    for (int kind = 0; kind < HistoryKindCount; ++kind)
        EXPECT_EQ(historyDescription(HistoryKind(kind)), QString::fromUtf16(texts[kind])) << kind;
    EXPECT_TRUE(historyDescription(HistoryKind(HistoryKindCount)).isEmpty());
}

TEST(HistoryReplay, UndoAcrossFileLoadsRebuildsFromTheNearestSnapshot)
{
    History h = started();
    const auto first = loadedSheet(QStringLiteral("/dane/pierwszy.qel"), 100);
    const auto second = loadedSheet(QStringLiteral("/dane/drugi.qel"), 200);
    // The locks are set opposite to those of the first sheet, so the two snapshots differ in more
    // than serial and name.
    second->AdminCopyLock = false;
    second->GlobalCopyLock = true;
    record(h, HistoryKind::FileLoad, HistoryPayload::snapshot(*first));             // 1
    record(h, HistoryKind::RemoteEntry, HistoryPayload::remoteEntry(1, remote(7))); // 2
    record(h, HistoryKind::FileLoad, HistoryPayload::snapshot(*second));            // 3
    record(h, HistoryKind::RemoteEntry, HistoryPayload::remoteEntry(5, remote(9))); // 4

    // restoreTo moves the top to the given step as well as returning the rebuilt state. The result
    // holds a whole sheet, hence the heap, and later calls assign into the same object.
    auto state = std::make_unique<History::Restored>(h.restoreTo(4));
    EXPECT_EQ(h.top(), 4);
    EXPECT_EQ(state->sheet.Remotes[5].SerialWord, 9u);
    EXPECT_TRUE(state->sheet.Remotes[1].isEmpty()); // the edit before the load is not replayed
    EXPECT_EQ(state->sheet.CurrentFileName, QStringLiteral("/dane/drugi.qel"));

    *state = h.restoreTo(3);
    EXPECT_EQ(h.top(), 3);
    EXPECT_TRUE(state->sheet == *second); // the load's snapshot alone

    *state = h.restoreTo(2);
    // Step 2 is not a snapshot, so the replay goes back to the load in step 1 and applies the
    // entry on top: slot 0 comes from the file and slot 1 from the entry.
    EXPECT_EQ(state->sheet.CurrentFileName, QStringLiteral("/dane/pierwszy.qel"));
    EXPECT_EQ(state->sheet.Remotes[0].SerialWord, 100u);
    EXPECT_EQ(state->sheet.Remotes[1].SerialWord, 7u);
    EXPECT_TRUE(state->sheet.AdminCopyLock);

    *state = h.restoreTo(0);
    EXPECT_TRUE(state->sheet == SheetSnapshot()); // the empty sheet: cleared slots and channels
    // Cleared does not mean all zero: an empty slot has its copy lock at 1 and a default channel
    // has time 5.
    EXPECT_EQ(state->sheet.Remotes[3].CopyLock, 1);
    EXPECT_EQ(state->sheet.Channels[0].Time, 5);
    EXPECT_FALSE(state->pin.has_value());
}

TEST(HistoryReplay, ClearingWithoutChannelsKeepsThemThroughUndoAndRedo)
{
    History h = started();
    record(h, HistoryKind::ChannelEdit, HistoryPayload::channelEdit(2, channel(30, u"Brama")));
    record(h, HistoryKind::RemoteEntry, HistoryPayload::remoteEntry(0, remote(5)));
    record(h, HistoryKind::Rename, HistoryPayload::identifier(QStringLiteral("Dom")));
    // With false the clear wipes the remotes and the identifier but leaves the channels alone;
    // with true the channels go back to their defaults too.
    record(h, HistoryKind::ClearSheet, HistoryPayload::clearSheet(false));

    auto state = std::make_unique<History::Restored>(h.restoreTo(3)); // undone
    EXPECT_EQ(state->sheet.Remotes[0].SerialWord, 5u);
    EXPECT_EQ(state->sheet.Identifier.toString(), QStringLiteral("Dom"));
    *state = h.restoreTo(4); // redone
    EXPECT_TRUE(state->sheet.Remotes[0].isEmpty());
    EXPECT_TRUE(state->sheet.Identifier.isEmpty());
    // The clear carries only a flag, so this channel has to come from step 1. A clear that keeps
    // the channels can therefore not serve as a starting point the way a full snapshot does.
    EXPECT_EQ(state->sheet.Channels[2], channel(30, u"Brama"));

    record(h, HistoryKind::ClearSheet, HistoryPayload::clearSheet(true));
    *state = h.restoreTo(5);
    EXPECT_EQ(state->sheet.Channels[2], ChannelRecord());
}

TEST(HistoryReplay, CopyLocksExcludeEachOtherOnlyWhenSwitchedOn)
{
    History h = started();
    // Switching one lock on switches the other off, while switching one off touches nothing else.
    // Both directions are tried, because each lock is a separate kind of step.
    record(h, HistoryKind::AdminCopyLock, HistoryPayload::lockState(true));
    record(h, HistoryKind::GlobalCopyLock, HistoryPayload::lockState(false));
    auto state = std::make_unique<History::Restored>(h.restoreTo(1));
    EXPECT_TRUE(state->sheet.AdminCopyLock);
    *state = h.restoreTo(2); // switching the global lock off leaves the administrative lock
    EXPECT_TRUE(state->sheet.AdminCopyLock);
    EXPECT_FALSE(state->sheet.GlobalCopyLock);

    record(h, HistoryKind::GlobalCopyLock, HistoryPayload::lockState(true));
    *state = h.restoreTo(3);
    EXPECT_TRUE(state->sheet.GlobalCopyLock);
    EXPECT_FALSE(state->sheet.AdminCopyLock);
    record(h, HistoryKind::AdminCopyLock, HistoryPayload::lockState(true));
    *state = h.restoreTo(4);
    EXPECT_FALSE(state->sheet.GlobalCopyLock);
    EXPECT_TRUE(state->sheet.AdminCopyLock);
}

// The PIN is not part of the sheet, so it comes back beside it. Among the steps up to the target
// the latest change wins: going to step 2 gives the one from step 1, going to step 3 its own, and
// step 0 has none.
TEST(HistoryReplay, TheLastPinChangeOnTheWayIsHandedBack)
{
    History h = started();
    record(h, HistoryKind::PinChange, HistoryPayload::pinChange("12345", true));
    record(h, HistoryKind::RemoteEntry, HistoryPayload::remoteEntry(0, remote(5)));
    record(h, HistoryKind::PinChange, HistoryPayload::pinChange("54321", false));

    EXPECT_EQ(h.restoreTo(2).pin, (PinChange{"12345", true}));
    EXPECT_EQ(h.restoreTo(3).pin, (PinChange{"54321", false}));
    EXPECT_FALSE(h.restoreTo(0).pin.has_value());
}

TEST(HistoryReplay, RemoteStepsReplayInOrder)
{
    History h = started();
    // The mark is set here only, so finding it in slot 3 at the end proves that it survived the
    // entry and moved with the swap.
    RemoteRecord marked = remote(11, u"Furtka");
    marked.Marked = 1;
    record(h, HistoryKind::RemoteRead, HistoryPayload::remoteRead(0, marked));
    // An entry replaces the numbers and the text, never the mark.
    record(h, HistoryKind::RemoteEntry, HistoryPayload::remoteEntry(0, remote(12, u"Furtka 2")));
    std::array<RemoteRecord, 704> pasted{};
    pasted[2] = remote(13);
    pasted[3] = remote(14);
    // Slot 900 lies outside the 704 slots and must be left out, since there is no record in the
    // table to take for it.
    record(h, HistoryKind::RemotePaste, HistoryPayload::remotes({2, 3, 900}, pasted));
    // Before the swap slot 0 holds serial 12 with the mark and slot 3 holds 14. Afterwards they
    // have changed places, which works only if the entry and the paste were replayed first.
    record(h, HistoryKind::RemoteSwap, HistoryPayload::swap(0, 3));
    record(h, HistoryKind::RemoteDelete, HistoryPayload::slotList({2}));

    auto state = std::make_unique<History::Restored>(h.restoreTo(5));
    const auto& r = state->sheet.Remotes;
    EXPECT_EQ(r[0], remote(14));
    EXPECT_EQ(r[3].SerialWord, 12u);
    EXPECT_EQ(r[3].Description.toString(), QStringLiteral("Furtka 2"));
    EXPECT_EQ(r[3].Marked, 1);
    EXPECT_EQ(r[2], RemoteRecord());

    std::array<RemoteRecord, 704> compacted{};
    compacted[0] = remote(40);
    // Compaction stores all slots, so it replaces the whole table: the remotes left in slots 0 and
    // 3 must not shine through.
    record(h, HistoryKind::Compaction, HistoryPayload::allRemotes(compacted));
    record(h, HistoryKind::RemoteCut, HistoryPayload::slotList({0}));
    *state = h.restoreTo(6);
    EXPECT_TRUE(state->sheet.Remotes == compacted);
    *state = h.restoreTo(7);
    EXPECT_TRUE(state->sheet.Remotes[0].isEmpty());
}

// A damaged step changes nothing and is never read past; the steps around
// it still count.
TEST(HistoryReplay, DamagedPayloadsAreSkipped)
{
    const auto sheet = loadedSheet(QStringLiteral("/a.qel"), 1);
    const QByteArray snapshot = HistoryPayload::snapshot(*sheet);
    QByteArray wrongNameLength = snapshot;
    // This byte is the low end of the name length that follows the fixed part. "/a.qel" has 6
    // bytes, so the payload now claims 7 and ends one short.
    wrongNameLength[HistoryPayload::SnapshotFixedSize] =
        char(wrongNameLength[HistoryPayload::SnapshotFixedSize] + 1);
    QByteArray tooMany = HistoryPayload::remotes({1, 2}, std::array<RemoteRecord, 704>{});
    // The first four bytes hold the number of records. The largest 32-bit value also catches a
    // size check whose multiplication would overflow.
    LittleEndian::put32(reinterpret_cast<std::uint8_t*>(tooMany.data()), 0xFFFFFFFFu);
    QByteArray slotOutside = HistoryPayload::remoteRead(3, remote(2));
    // The last slot is 703, so 704 is the smallest number that must be refused. Channel 4 below is
    // the same edge for channels 0 to 3.
    LittleEndian::put16(reinterpret_cast<std::uint8_t*>(slotOutside.data()), 704);
    QByteArray channelOutside = HistoryPayload::channelEdit(1, channel(1, u"x"));
    channelOutside[0] = 4;

    // Each payload is wrong by as little as possible: a byte too few or too many, or a slot just
    // past the end, such as C0 02, which is 704. A snapshot cut at exactly SnapshotFixedSize is
    // missing because it still decodes; two bytes more cut the name length in half.
    const struct
    {
        HistoryKind kind;
        QByteArray payload;
    } cases[] = {
        {HistoryKind::WholeRead, snapshot.left(HistoryPayload::SnapshotFixedSize - 1)},
        {HistoryKind::FileLoad, snapshot.left(HistoryPayload::SnapshotFixedSize + 2)},
        {HistoryKind::DescriptionSearch, wrongNameLength},
        {HistoryKind::WholeRead, {}},
        {HistoryKind::PinChange, QByteArray("1234")},
        {HistoryKind::GlobalCopyLock, {}},
        {HistoryKind::AdminCopyLock, QByteArray("\1\1", 2)},
        {HistoryKind::ChannelEdit, HistoryPayload::channelEdit(0, channel(1, u"x")).chopped(1)},
        {HistoryKind::ChannelEdit, channelOutside},
        {HistoryKind::RemoteEntry, HistoryPayload::remoteEntry(0, remote(2)).chopped(1)},
        {HistoryKind::RemoteEdit,
         HistoryPayload::remotes({1, 2}, std::array<RemoteRecord, 704>{}).chopped(1)},
        {HistoryKind::RemotePaste, tooMany},
        {HistoryKind::RemoteRead, slotOutside},
        {HistoryKind::RemoteRead, QByteArray(3, '\0')},
        {HistoryKind::RemoteDelete, QByteArray(3, '\0')},
        {HistoryKind::RemoteCut, QByteArray("\xFF\xFF\xFF\xFF", 4)},
        {HistoryKind::ClearSheet, {}},
        {HistoryKind::Compaction, QByteArray(HistoryPayload::AllRemotesSize - 1, '\0')},
        {HistoryKind::Rename, QByteArray(300, 'x')},
        {HistoryKind::RemoteSwap, QByteArray(7, '\0')},
        {HistoryKind::RemoteSwap, HistoryPayload::swap(0, 703).replace(4, 4, QByteArray("\xC0\x02\0\0", 4))},
    };
    for (const auto& c : cases) {
        History h = started();
        // An intact snapshot comes before the damaged step and an entry after it. When the damaged
        // step is itself a load or a whole read, the replay has to fall back to this snapshot
        // instead of starting from the broken one.
        record(h, HistoryKind::FileLoad, snapshot);
        record(h, c.kind, c.payload);
        record(h, HistoryKind::RemoteEntry, HistoryPayload::remoteEntry(9, remote(99)));
        auto state = std::make_unique<History::Restored>(h.restoreTo(3));
        SCOPED_TRACE(int(c.kind));
        EXPECT_FALSE(state->pin.has_value());
        EXPECT_EQ(state->sheet.Remotes[9].SerialWord, 99u);
        // Taking the later entry out again leaves the loaded sheet, so a full comparison shows any
        // trace of the damaged step.
        state->sheet.Remotes[9] = RemoteRecord();
        EXPECT_TRUE(state->sheet == *sheet);
    }
}

TEST(HistoryPayload, SnapshotRoundTripsWithAFullFileName)
{
    // This name takes 322 bytes in UTF-8 and does not fit the 260-byte field in the fixed part.
    // Only the copy behind it, with its length in front, can bring it back whole.
    auto s = loadedSheet(QStringLiteral("/home/ąę/") + QString(300, u'n') + QStringLiteral("/日本.qel"), 7);
    s->Remotes[703] = remote(0x40000001, u"Ostatni");
    s->Remotes[703].Marked = 1;
    // 65535 is the largest time that fits the 16-bit field.
    s->Channels[3] = channel(65535, u"Pompa");
    s->Channels[3].Transient = 1;
    s->GlobalCopyLock = true;
    const QByteArray payload = HistoryPayload::snapshot(*s);
    EXPECT_EQ(payload.size(), HistoryPayload::SnapshotFixedSize + 4 + s->CurrentFileName.toUtf8().size());
    auto back = std::make_unique<SheetSnapshot>();
    ASSERT_TRUE(HistoryPayload::decodeSnapshot(payload, *back));
    EXPECT_TRUE(*back == *s);

    // The fixed part alone still decodes, the name from its 260-byte field.
    s->CurrentFileName = QStringLiteral("/dane/Łódź.qel");
    ASSERT_TRUE(HistoryPayload::decodeSnapshot(
        HistoryPayload::snapshot(*s).left(HistoryPayload::SnapshotFixedSize), *back));
    EXPECT_TRUE(*back == *s);
}

TEST(HistoryPayload, LayoutsAreLittleEndianAtTheirOffsets)
{
    const QByteArray snap = HistoryPayload::snapshot(*loadedSheet(QStringLiteral("/a.qel"), 0x01020304));
    const std::uint8_t* p = bytes(snap);
    // The fixed part adds up as 704 slots of 280 bytes (197120), 4 channels of 212 (up to 197968),
    // 256 for the identifier, two locks of 4 and 260 for the file name.
    EXPECT_EQ(HistoryPayload::SnapshotFixedSize, 198492);
    EXPECT_EQ(LittleEndian::get32(p + 260), 0x01020304u);       // slot 0's serial word
    EXPECT_EQ(LittleEndian::get16(p + 197120 + 212 + 202), 0u); // channel 1's time
    EXPECT_EQ(snap.at(197968), 'O');                            // the identifier
    EXPECT_EQ(LittleEndian::get32(p + 198224), 1u);             // administrative lock
    EXPECT_EQ(LittleEndian::get32(p + 198228), 0u);             // global lock
    // Building the array from a bare pointer stops at the first zero byte, so this also checks
    // that the name is terminated.
    EXPECT_EQ(QByteArray(snap.constData() + 198232), QByteArray("/a.qel"));

    RemoteRecord r = remote(0x0A0B0C0D, u"Brama");
    r.CopyLock = 1;
    const QByteArray entry = HistoryPayload::remoteEntry(700, r);
    // Four bytes for the slot come before the 280-byte record, so offsets in the record move up by
    // 4: the serial word at 260 is found at 264.
    ASSERT_EQ(entry.size(), 284);
    EXPECT_EQ(LittleEndian::get16(bytes(entry)), 700);
    EXPECT_EQ(QByteArray(entry.constData() + 4), QByteArray("Brama"));
    EXPECT_EQ(LittleEndian::get32(bytes(entry) + 264), 0x0A0B0C0Du);
    EXPECT_EQ(LittleEndian::get16(bytes(entry) + 276), 8);  // button 4
    EXPECT_EQ(LittleEndian::get32(bytes(entry) + 280), 1u); // copy lock

    const QByteArray edit = HistoryPayload::channelEdit(3, channel(25, u"Pompa"));
    ASSERT_EQ(edit.size(), 4 + 212);
    EXPECT_EQ(edit.at(0), 3);
    EXPECT_EQ(LittleEndian::get16(bytes(edit) + 4 + 202), 25);
    EXPECT_EQ(LittleEndian::get32(bytes(edit) + 4 + 208), 1u); // double press

    EXPECT_EQ(HistoryPayload::pinChange("12345", true), QByteArray("12345\1"));
    // The identifier is stored in Windows-1250, where Ł is A3 and ą is B9, with a closing zero.
    // The explicit size 5 keeps that zero in the expected value.
    EXPECT_EQ(HistoryPayload::identifier(QStringLiteral("Łąka")), QByteArray("\xA3\xB9ka\0", 5));
    // Slots take 32 bits each, low byte first: 258 is 0x0102 and is stored as 2, 1, 0, 0.
    EXPECT_EQ(HistoryPayload::swap(1, 258), QByteArray("\1\0\0\0\2\1\0\0", 8));
    // Slots outside 0 to 703 are dropped while the list is built, so only 5 remains.
    EXPECT_EQ(HistoryPayload::slotList({5, -1, 704}), QByteArray("\5\0\0\0", 4));
}

} // namespace
