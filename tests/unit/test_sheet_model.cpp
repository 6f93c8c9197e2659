// The sheet model: default states, clearing, serial helpers, change texts, bounded texts.
#include <gtest/gtest.h>

#include "core/sheet/SerialWord.h"
#include "core/sheet/SettingsSheet.h"

namespace {

// Gives each slot, each channel and the identifier values unlike a new sheet's (CopyLock 0 against
// 1, Time 0 against 5), so a clear or restore that skips one of these shows in a comparison.
SettingsSheet filledSheet()
{
    SettingsSheet s;
    for (auto& r : s.Remotes) {
        r.SerialWord = 42;
        r.Marked = 1;
        r.CopyLock = 0;
        r.Counter = 3;
        r.Description.assign(u"opis");
    }
    for (auto& c : s.Channels) {
        c.Time = 0;
        c.Transient = 1;
        c.Description.assign(u"kanał");
    }
    s.Identifier.assign(u"id");
    return s;
}

TEST(SheetModel, StartsWithClearedSlotsAndChannelsAndSavedFlags)
{
    const SettingsSheet s;
    for (const RemoteRecord& r : s.Remotes) {
        // ASSERT ends the test at the first bad slot, where EXPECT would repeat the failure for
        // hundreds of them.
        ASSERT_TRUE(r.isEmpty());
        ASSERT_EQ(r.CopyLock, 1);
        ASSERT_EQ(r.Marked, 0);
        ASSERT_TRUE(r.Description.isEmpty());
    }
    for (const ChannelRecord& c : s.Channels) {
        EXPECT_EQ(c.Time, 5);
        EXPECT_EQ(c.Transient, 0);
        EXPECT_EQ(c.DoublePress, 0);
    }
    // A new sheet holds nothing to save, so both flags start true and the text reports no pending
    // changes.
    EXPECT_TRUE(s.SavedToDisk && s.SavedToReceiver);
    EXPECT_EQ(ChangeStatusText(s.SavedToDisk, s.SavedToReceiver), QStringLiteral("Zmiany zapisane"));
    EXPECT_EQ(s.countOccupied(), 0);
}

TEST(SheetModel, ChangeStatusTexts)
{
    // The disk flag comes first, the receiver flag second; swapping them would exchange the two
    // middle texts.
    EXPECT_EQ(ChangeStatusText(false, false), QStringLiteral("Zmiany nie są nigdzie zapisane"));
    EXPECT_EQ(ChangeStatusText(false, true), QStringLiteral("Zmiany nie zapisane na dysk"));
    EXPECT_EQ(ChangeStatusText(true, false), QStringLiteral("Zmiany nie zapisane na EEPROM"));
    EXPECT_EQ(ChangeStatusText(true, true), QStringLiteral("Zmiany zapisane"));
}

TEST(SheetModel, ClearSheetClearsWhatItIsAskedAndAlwaysTheIdentifier)
{
    const SettingsSheet filled = filledSheet();
    SettingsSheet remotesOnly = filled;
    remotesOnly.ClearSheet(true, false);
    // The cleared half must equal a new sheet's and the other half must stay as filled, so each
    // call checks both directions.
    EXPECT_EQ(remotesOnly.Remotes, SettingsSheet().Remotes);
    EXPECT_EQ(remotesOnly.Channels, filled.Channels);
    EXPECT_TRUE(remotesOnly.Identifier.isEmpty());

    SettingsSheet channelsOnly = filled;
    channelsOnly.ClearSheet(false, true);
    EXPECT_EQ(channelsOnly.Remotes, filled.Remotes);
    EXPECT_EQ(channelsOnly.Channels, SettingsSheet().Channels);
    EXPECT_TRUE(channelsOnly.Identifier.isEmpty());
}

TEST(SheetModel, ClearSlotClearsOneSlotWithItsMark)
{
    SettingsSheet s = filledSheet();
    // 703 is the last slot; -1 and 704 lie just outside the range and must change nothing.
    s.ClearSlot(703);
    s.ClearSlot(-1);
    s.ClearSlot(704);
    EXPECT_EQ(s.Remotes[703], RemoteRecord());
    EXPECT_EQ(s.Remotes[702].Marked, 1);
    // Of 704 filled slots one was cleared, which leaves 703.
    EXPECT_EQ(s.countOccupied(), 703);
}

TEST(SheetModel, SlotWithOnlyADescriptionIsEmpty)
{
    RemoteRecord r;
    r.Description.assign(u"bez numeru");
    EXPECT_TRUE(r.isEmpty());
}

TEST(SheetModel, SnapshotRestoresTheSheet)
{
    const SettingsSheet filled = filledSheet();
    SettingsSheet s = filled;
    s.CurrentFileName = QStringLiteral("/tmp/a.qel");
    const SheetSnapshot snap = s.snapshot(true, false);
    EXPECT_TRUE(snap.AdminCopyLock);
    EXPECT_FALSE(snap.GlobalCopyLock);
    s.ClearSheet(true, true);
    // The name is cleared by hand, so its return below can come only from the snapshot.
    s.CurrentFileName.clear();
    s.restore(snap);
    EXPECT_EQ(s.Remotes, filled.Remotes);
    EXPECT_EQ(s.Channels, filled.Channels);
    EXPECT_EQ(s.Identifier, filled.Identifier);
    EXPECT_EQ(s.CurrentFileName, QStringLiteral("/tmp/a.qel"));
}

TEST(SheetModel, SerialWords)
{
    // The top four bits never reach the number: 0x40000005 shows 5 behind the multi mark, while
    // 0xB0000007 shows a plain 7.
    const struct
    {
        std::uint32_t word;
        const char* shown;
    } cases[] = {
        {0x40000005, "(M) 5"}, {12, "12"}, {0x0FFFFFFF, "268435455"}, {0xB0000007, "7"}, {0, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatSerial(c.word), QString::fromLatin1(c.shown)) << c.word;
    // Only the low 28 bits are kept: 0x1FFFFFFF shrinks to 0x0FFFFFFF, then the multi mark makes
    // it 0x4FFFFFFF.
    EXPECT_EQ(SerialWord::make(0x1FFFFFFF, true), 0x4FFFFFFFu);
    EXPECT_EQ(SerialWord::withoutMulti(0x40000005), 5u);
    EXPECT_TRUE(SerialWord::isMulti(SerialWord::withMulti(5)));
}

TEST(SheetModel, TextsAreBoundedToTheirFields)
{
    DescriptionText d;
    // The bound counts characters, not UTF-8 bytes: 300 two-byte letters are cut to 255, not to
    // 127.
    d.assign(QString(300, u'ź'));
    EXPECT_EQ(d.length(), 255u);
    EXPECT_EQ(d.toString(), QString(255, u'ź'));
    ChannelText c;
    c.assign(QString(201, u'a'));
    EXPECT_EQ(c.length(), 200u);
    // The explicit length 5 carries the NUL into the call; the stored text ends before it.
    d.assignBytes(std::string_view("ab\0cd", 5));
    EXPECT_EQ(d.bytes(), QByteArray("ab"));
    d.assignBytes(d.view().substr(1)); // a source inside the buffer itself
    EXPECT_EQ(d.bytes(), QByteArray("b"));
    // A character the field's encoding lacks becomes one question mark, and the text after it
    // survives.
    d.assign(u"znak \u2603 spoza");
    EXPECT_EQ(d.toString(), QStringLiteral("znak ? spoza"));
}

} // namespace
