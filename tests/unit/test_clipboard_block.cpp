// The clipboard's block and text form, a block from another program, and
// where pasted remotes go.
#include <gtest/gtest.h>

#include "core/sheet/ClipboardBlock.h"
#include "core/sheet/ClipboardPaste.h"
#include "core/sheet/ClipboardText.h"
#include "core/sheet/LittleEndian.h"

namespace {

RemoteRecord remote(std::uint32_t serial, const char16_t* description = u"")
{
    RemoteRecord r;
    r.Description.assign(QStringView(description));
    r.SerialWord = serial;
    r.Counter = std::uint16_t(serial + 1);
    r.CopyLock = 0;
    return r;
}

const std::uint8_t* bytes(const QByteArray& b)
{
    return reinterpret_cast<const std::uint8_t*>(b.constData());
}

TEST(ClipboardBlock, HoldsTheCountTheRecordsAndZeros)
{
    RemoteRecord first = remote(0x40000007, u"Brama wjazdowa");
    first.Marked = 1;
    first.ButtonChannels = {1, 5, 0, 8};
    const QList<RemoteRecord> records{first, RemoteRecord(), remote(9, u"Łódka")};
    const QByteArray block = ClipboardBlock::write(records);
    ASSERT_EQ(block.size(), 197124);
    EXPECT_EQ(LittleEndian::get32(bytes(block)), 3u);
    EXPECT_EQ(QByteArray(block.constData() + 4), QByteArray("Brama wjazdowa"));
    EXPECT_EQ(LittleEndian::get32(bytes(block) + 4 + 256), 1u);          // Marked
    EXPECT_EQ(LittleEndian::get32(bytes(block) + 4 + 260), 0x40000007u); // SerialWord
    EXPECT_EQ(LittleEndian::get16(bytes(block) + 4 + 266 + 2), 5);       // button 2
    EXPECT_EQ(LittleEndian::get32(bytes(block) + 4 + 280 + 276), 1u);    // the empty record's copy lock
    EXPECT_EQ(block.at(4 + 2 * 280), '\xA3');                            // "Ł" in CP1250
    EXPECT_EQ(block.mid(4 + 3 * 280), QByteArray(197124 - 4 - 3 * 280, '\0'));
    EXPECT_EQ(ClipboardBlock::read(block), records);
}

// A block from another program under the same format name: only whole
// records, at most 704, and never a read past its end (the sanitizer build
// checks that too).
TEST(ClipboardBlock, ABlockFromOutsideGivesOnlyTheRecordsItHolds)
{
    const QByteArray full = ClipboardBlock::write(QList<RemoteRecord>(704, remote(5)));
    auto withCount = [](QByteArray block, std::uint32_t count) {
        LittleEndian::put32(reinterpret_cast<std::uint8_t*>(block.data()), count);
        return block;
    };
    QByteArray unterminated = ClipboardBlock::write({remote(1), remote(2)});
    unterminated.replace(4, 256, QByteArray(256, 'x'));
    const struct
    {
        const char* what;
        QByteArray block;
        qsizetype records;
    } cases[] = {
        {"count above 704", withCount(full, 5000), 704},
        {"count of all ones", withCount(full, 0xFFFFFFFFu), 704},
        {"longer block, count above 704", withCount(full + QByteArray(280 * 10, '\0'), 714), 704},
        {"shorter than its count", withCount(full.left(4 + 2 * 280 + 100), 3), 2},
        {"shorter than one record", withCount(full.left(4 + 279), 1), 0},
        {"shorter than the count", full.left(3), 0},
        {"empty", QByteArray(), 0},
        {"count 0", withCount(full, 0), 0},
        {"unterminated description", unterminated, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy of just the bytes, so reading past them is caught.
        const QByteArray block(c.block.constData(), c.block.size());
        const QList<RemoteRecord> records = ClipboardBlock::read(block);
        EXPECT_EQ(records.size(), c.records);
    }
    const QList<RemoteRecord> cut = ClipboardBlock::read(unterminated);
    EXPECT_EQ(cut[0].Description.bytes(), QByteArray(255, 'x'));
    EXPECT_EQ(cut[0].SerialWord, 1u);
    EXPECT_EQ(cut[1], remote(2));
}

TEST(ClipboardText, OneLinePerRemoteWithItsOwnFlags)
{
    RemoteRecord third = remote(1234, u"Garaż");
    third.ButtonChannels = {0xF, 0, 0, 1};
    // Button 2 switches channels 1 and 3, the others nothing.
    RemoteRecord seventh = remote(0x40000010, u"Furtka");
    seventh.ButtonChannels = {0, 0x5, 0, 0};
    seventh.Counter = 65535;
    EXPECT_EQ(ClipboardText::lines({third, seventh}),
              QByteArray("Gara\xBF; 1234; 1235; TTTT NNNN NNNN TNNN \r\n"
                         "Furtka; 1073741840; 65535; NNNN TNTN NNNN NNNN \r\n"));
    EXPECT_EQ(ClipboardText::line(RemoteRecord()), QByteArray("; 0; 0; NNNN NNNN NNNN NNNN \r\n"));
    // A line break inside a description never splits its line.
    EXPECT_EQ(ClipboardText::line(remote(7, u"Brama\r\nwjazdowa")),
              QByteArray("Brama  wjazdowa; 7; 8; NNNN NNNN NNNN NNNN \r\n"));
}

class ClipboardPasteTest : public ::testing::Test
{
protected:
    SettingsSheet sheet;
};

TEST_F(ClipboardPasteTest, DuplicatesAreDroppedTheLastTakingTheirPlace)
{
    sheet.Remotes[4] = remote(20);
    sheet.Remotes[9] = remote(10);
    QList<RemoteRecord> list{remote(10), remote(11), remote(20), remote(12), remote(20), RemoteRecord()};
    EXPECT_TRUE(ClipboardPaste::hasDuplicates(list, sheet));
    ClipboardPaste::dropDuplicates(list, sheet);
    // Slot 4 (20) first: both 20s go, each replaced by the last; then slot 9 (10).
    // An empty record is no duplicate of an empty slot.
    QList<std::uint32_t> serials;
    for (const RemoteRecord& r : list)
        serials.append(r.SerialWord);
    EXPECT_EQ(serials, (QList<std::uint32_t>{12, 11, 0}));
    EXPECT_FALSE(ClipboardPaste::hasDuplicates(list, sheet));
    EXPECT_FALSE(ClipboardPaste::hasDuplicates({RemoteRecord()}, sheet));
}

TEST_F(ClipboardPasteTest, PlacesFromTheCurrentSlotSkippingOrOverwriting)
{
    sheet.Remotes[11] = remote(1);
    sheet.Remotes[12] = remote(2);
    EXPECT_TRUE(ClipboardPaste::rangeOccupied(sheet, 10, 3));
    EXPECT_FALSE(ClipboardPaste::rangeOccupied(sheet, 13, 3));
    EXPECT_FALSE(ClipboardPaste::rangeOccupied(sheet, 702, 5)); // the range ends with the sheet
    EXPECT_EQ(ClipboardPaste::targetSlots(sheet, 10, 3, true), (QList<int>{10, 13, 14}));
    EXPECT_EQ(ClipboardPaste::targetSlots(sheet, 10, 3, false), (QList<int>{10, 11, 12}));
    EXPECT_EQ(ClipboardPaste::emptySlotsFrom(sheet, 0), 702);
    EXPECT_EQ(ClipboardPaste::emptySlotsFrom(sheet, 10), 692);
    // Four remotes onto row 702 do not fit below it.
    EXPECT_EQ(ClipboardPaste::emptySlotsFrom(sheet, 702), 2);
    EXPECT_EQ(ClipboardPaste::targetSlots(sheet, 702, 4, false), (QList<int>{702, 703}));
}

} // namespace
