// The fixed 280-byte form of a remote record (clipboard block and history).
#include <gtest/gtest.h>

#include <array>

#include "core/sheet/RemoteRecord.h"

namespace {

using Bytes = std::array<std::uint8_t, RemoteRecord::BinarySize>;

TEST(RemoteRecord, EncodesEachFieldAtItsOffsetLittleEndian)
{
    RemoteRecord r;
    // Ł takes one byte, 0xA3, so the text field holds a single-byte encoding and not UTF-8.
    r.Description.assign(u"Łza");
    r.Marked = 1;
    r.SerialWord = 0x40ABCDEF;
    r.Counter = 0x1234;
    r.ButtonChannels = {0x0001, 0x0002, 0x0004, 0x000F};
    r.CopyLock = 0;
    Bytes b;
    // The filler shows that encode writes the whole block: unused text and the reserved pair must
    // come out as 0 and not keep 0xEE.
    b.fill(0xEE);
    r.encode(b);

    EXPECT_EQ(b[0], 0xA3);
    EXPECT_EQ(b[1], 'z');
    EXPECT_EQ(b[2], 'a');
    for (std::size_t i = 3; i < 256; ++i)
        ASSERT_EQ(b[i], 0) << i;
    // These 24 bytes follow the 256 of text and make up the 280. The reserved pair at 274 puts
    // CopyLock at 276.
    const std::uint8_t tail[] = {1,    0,    0,    0,                   // Marked
                                 0xEF, 0xCD, 0xAB, 0x40,                // SerialWord
                                 0x34, 0x12,                            // Counter
                                 1,    0,    2,    0,    4, 0, 0x0F, 0, // ButtonChannels
                                 0,    0,                               // reserved
                                 0,    0,    0,    0};                  // CopyLock
    for (std::size_t i = 0; i < sizeof tail; ++i)
        EXPECT_EQ(b[256 + i], tail[i]) << "offset " << 256 + i;
}

TEST(RemoteRecord, DecodeGivesBackWhatWasEncoded)
{
    std::vector<RemoteRecord> records(3);
    // The longest text that fits: 255 one-byte characters and the terminator fill the 256-byte
    // field.
    records[1].Description.assign(QString(255, QChar(u'ń')));
    records[1].SerialWord = 0xFFFFFFFF;
    records[1].Counter = 65535;
    records[1].ButtonChannels = {15, 15, 15, 15};
    records[2].Marked = 1;
    records[2].CopyLock = 0;
    for (const RemoteRecord& r : records) {
        Bytes b;
        r.encode(b);
        EXPECT_EQ(RemoteRecord::decode(b), r);
    }
}

TEST(RemoteRecord, DecodeOfForeignBytesKeepsTheTextBounded)
{
    Bytes b;
    b.fill('x'); // no terminator anywhere in the text field
    const RemoteRecord r = RemoteRecord::decode(b);
    EXPECT_EQ(r.Description.length(), 255u);
    // With no terminator in the input, decode has to set the last byte itself, which costs the
    // 256th character.
    EXPECT_EQ(r.Description.raw()[255], '\0');
}

} // namespace
