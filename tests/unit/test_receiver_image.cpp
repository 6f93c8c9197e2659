/*
 * Checks an in-memory image of a receiver's memory by calling its setters and comparing both the
 * getters and the raw bytes. The first 32 bytes hold settings; after them come planes of 704
 * bytes, one for each byte of a remote, so byte n of a slot lies at 32 + 704 * n + slot. The last
 * two tests pair the image with a settings sheet: each side holds data the other lacks, which a
 * copy must leave alone.
 */
#include <gtest/gtest.h>

#include "core/link/ImageSheetCopy.h"
#include "core/link/ReceiverImage.h"
#include "core/sheet/SettingsSheet.h"

namespace {

TEST(ReceiverImage, PutRemoteAndGetRemoteRoundTripThroughThePlanes)
{
    ReceiverImage image;
    const std::uint32_t word = 0x40000000u | 291; // Multi remote, serial number 291
    const int slot = 17;
    image.PutRemote(slot, word, 7, 0x4321, true);

    const DeviceRemote r = image.GetRemote(slot);
    EXPECT_EQ(r.SerialWord, word);
    EXPECT_EQ(r.Counter, 7);
    EXPECT_EQ(r.ChannelMap, 0x4321);
    EXPECT_TRUE(r.CopyLock);
    const auto& b = image.bytes();
    EXPECT_EQ(b[32 + 704 * 0 + slot], 0x23);
    EXPECT_EQ(b[32 + 704 * 1 + slot], 0x01);
    // Top byte of the word: 0x40 from the Multi flag plus 0x80 for the copy lock, which GetRemote
    // splits off again. 291 is 0x123, hence 0x23 and 0x01 in the two lowest planes.
    EXPECT_EQ(b[32 + 704 * 3 + slot], 0xC0);
    EXPECT_EQ(b[32 + 704 * 4 + slot], 7);
    EXPECT_EQ(b[32 + 704 * 6 + slot], 7); // the second copy of the counter
    EXPECT_EQ(b[32 + 704 * 8 + slot], 0x21);
    EXPECT_EQ(b[32 + 704 * 9 + slot], 0x43);
    EXPECT_EQ(image.GetRemote(slot + 1), DeviceRemote{}); // neighbours untouched

    image.PutRemote(703, 5, 1, 2, false);
    EXPECT_EQ(image.GetRemote(703).SerialWord, 5u);
    image.PutRemote(704, 5, 1, 2, false); // out of range: ignored, nothing past the image
    image.PutRemote(-1, 5, 1, 2, false);
    EXPECT_EQ(image.GetRemote(704), DeviceRemote{});
}

TEST(ReceiverImage, ChannelFieldsLiveInTheSettingsBlock)
{
    ReceiverImage image;
    image.SetChannelTime(2, 0x1234);
    image.SetChannelTransient(1, true);
    image.SetChannelDoublePress(3, true);
    image.SetPinRequired(true);
    image.SetAdminCopyLock(true);
    const auto& b = image.bytes();
    // Channel 2's time, low byte first.
    EXPECT_EQ(b[6], 0x34);
    EXPECT_EQ(b[7], 0x12);
    // The transient bit of channel 1 is 1 << 1 and the double-press bit of channel 3 is 1 << (4 +
    // 3), together 0x82.
    EXPECT_EQ(b[1], 0x82);
    // 0x01 is the PIN-required bit and 0x40 the admin lock; clearing one must leave the other.
    EXPECT_EQ(b[0], 0x41);
    image.SetPinRequired(false);
    EXPECT_EQ(b[0], 0x40);
    EXPECT_FALSE(image.GlobalCopyLock());
}

TEST(ReceiverImage, PinTextStoresTheFirstDigitInByteFourteen)
{
    ReceiverImage image;
    ASSERT_TRUE(image.SetPinText(QStringLiteral("12345")));
    const auto& b = image.bytes();
    // Digits are stored as values, not characters, running down from byte 14 to byte 10.
    EXPECT_EQ(b[14], 1);
    EXPECT_EQ(b[13], 2);
    EXPECT_EQ(b[10], 5);
    EXPECT_EQ(image.PinText(), QStringLiteral("12345"));
    EXPECT_TRUE(image.SetPinText(QStringLiteral("098765"))); // only the first five count
    EXPECT_EQ(image.PinText(), QStringLiteral("09876"));

    // Each of the first five characters must be a digit. A refused text changes nothing: "12a45"
    // fails after two good digits, and the comparison shows that neither was written.
    for (const char* bad : {"1234", "", "12a45", " 2345", "1234x"}) {
        const ReceiverImage before = image;
        EXPECT_FALSE(image.SetPinText(QString::fromLatin1(bad))) << bad;
        EXPECT_EQ(image, before) << bad;
    }
}

TEST(ReceiverImage, PinTextNeverGrowsPastFiveCharacters)
{
    ReceiverImage image;
    image.bytes()[14] = 1;
    image.bytes()[13] = 23; // a receiver fault: not a digit
    image.bytes()[12] = 255;
    // 23 would print as two characters and 255 as three; each becomes one question mark instead,
    // and bytes left at 0 read as digits.
    EXPECT_EQ(image.PinText(), QStringLiteral("1??00"));
}

TEST(ReceiverImage, ClearKeepsFlagsAndPin)
{
    ReceiverImage image;
    image.SetPinText(QStringLiteral("55555"));
    image.SetGlobalCopyLock(true);
    image.SetChannelTime(0, 99);
    image.SetChannelTransient(0, true);
    image.bytes()[20] = 0xAB; // uninterpreted bytes are carried
    image.PutRemote(3, 77, 1, 1, true);

    // With false only the remotes go; true also sets channel times back to 5 and switches the
    // transient flag off.
    image.Clear(false);
    EXPECT_EQ(image.GetRemote(3), DeviceRemote{});
    EXPECT_EQ(image.ChannelTime(0), 99);
    image.Clear(true);
    EXPECT_EQ(image.ChannelTime(0), 5);
    EXPECT_EQ(image.ChannelTime(3), 5);
    EXPECT_FALSE(image.ChannelTransient(0));
    EXPECT_EQ(image.PinText(), QStringLiteral("55555"));
    EXPECT_TRUE(image.GlobalCopyLock());
    EXPECT_EQ(image.bytes()[20], 0xAB);
}

TEST(ImageSheetCopy, SheetAndImageCarryTheSameNumbers)
{
    SettingsSheet sheet;
    sheet.Remotes[0].SerialWord = 0x40000000u | 1234;
    sheet.Remotes[0].Counter = 99;
    sheet.Remotes[0].ButtonChannels = {1, 2, 3, 4};
    sheet.Remotes[0].CopyLock = 1;
    sheet.Remotes[0].Description.assignBytes(std::string_view("Brama"));
    sheet.Remotes[703].SerialWord = 42;
    // Set explicitly, because a fresh sheet record has CopyLock 1.
    sheet.Remotes[703].CopyLock = 0;
    sheet.Channels[1].Time = 300;
    sheet.Channels[1].Transient = 1;
    sheet.Channels[2].DoublePress = 1;

    ReceiverImage image;
    // The PIN and the admin lock are not part of the sheet, so the copy must not reset them.
    image.SetPinText(QStringLiteral("24680"));
    image.SetAdminCopyLock(true);
    CopySheetToImage(sheet, image);
    EXPECT_EQ(image.GetRemote(0), (DeviceRemote{0x40000000u | 1234, 99, 0x4321, true}));
    EXPECT_EQ(image.GetRemote(703), (DeviceRemote{42, 0, 0, false}));
    EXPECT_EQ(image.ChannelTime(1), 300);
    EXPECT_TRUE(image.ChannelTransient(1));
    EXPECT_TRUE(image.ChannelDoublePress(2));
    EXPECT_EQ(image.PinText(), QStringLiteral("24680"));
    EXPECT_TRUE(image.AdminCopyLock());

    SettingsSheet back;
    // Descriptions and marks are not part of the image; a different name shows that the copy back
    // leaves this one in place.
    back.Remotes[0].Description.assignBytes(std::string_view("Garaz"));
    back.Remotes[5].Marked = 1;
    CopyImageToSheet(image, back);
    EXPECT_EQ(back.Remotes[0].SerialWord, sheet.Remotes[0].SerialWord);
    EXPECT_EQ(back.Remotes[0].ButtonChannels, sheet.Remotes[0].ButtonChannels);
    EXPECT_EQ(back.Remotes[0].Counter, 99);
    EXPECT_EQ(back.Remotes[0].CopyLock, 1);
    EXPECT_EQ(back.Remotes[703].CopyLock, 0);
    EXPECT_EQ(back.Remotes[0].Description.view(), "Garaz"); // descriptions stay
    EXPECT_EQ(back.Remotes[5].Marked, 1);
    EXPECT_EQ(back.Channels[1].Time, 300);
    EXPECT_EQ(back.Channels[1].Transient, 1);
    EXPECT_EQ(back.Channels[2].DoublePress, 1);
}

TEST(ImageSheetCopy, ClearSheetClearsTheSameHalvesOfTheImage)
{
    SettingsSheet sheet;
    sheet.Remotes[1].SerialWord = 9;
    sheet.Channels[0].Time = 50;
    ReceiverImage image;
    image.PutRemote(1, 9, 0, 0, false);
    image.SetChannelTime(0, 50);
    image.SetPinText(QStringLiteral("11111"));

    // The two flags choose remotes and channels, and sheet and image are cleared together so they
    // keep agreeing. The PIN is outside both.
    ClearSheet(sheet, image, true, false);
    EXPECT_TRUE(sheet.Remotes[1].isEmpty());
    EXPECT_EQ(image.GetRemote(1), DeviceRemote{});
    EXPECT_EQ(image.ChannelTime(0), 50);
    EXPECT_EQ(sheet.Channels[0].Time, 50);

    ClearSheet(sheet, image, true, true);
    EXPECT_EQ(image.ChannelTime(0), 5);
    EXPECT_EQ(sheet.Channels[0].Time, 5);
    EXPECT_EQ(image.PinText(), QStringLiteral("11111"));
}

} // namespace
