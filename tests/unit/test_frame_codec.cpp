/*
 * Pins down the byte layout of the link frames and the way a stream of bytes is cut back into
 * frames. Expected frames are spelled out byte by byte, so an error shared by encoder and parser
 * cannot cancel out. The parser tests append bytes to a buffer and then call next, which hands out
 * at most one frame per call and answers None when more input is needed. Bytes left over from one
 * call stay in the parser for the next, so the order of feeding and reading matters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/link/FrameCodec.h"
#include "core/link/FrameParser.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Only the first e.size bytes belong to the frame. Comparing the whole array would bring in
// whatever lies behind them.
Bytes bytesOf(const FrameCodec::Encoded& e)
{
    return Bytes(e.bytes.begin(), e.bytes.begin() + std::ptrdiff_t(e.size));
}

TEST(FrameCodec, RequestsHaveTheExactBytesOfTheProtocol)
{
    // The last byte is the XOR of all bytes before it. 'O' ^ 'V' is 0x19, and 0x19 ^ 'V' gives the
    // 0x4F expected here.
    EXPECT_EQ(bytesOf(FrameCodec::RequestVersion()), (Bytes{'O', 'V', 'V', 0x4F}));
    EXPECT_EQ(bytesOf(FrameCodec::Probe()), (Bytes{'O', 'V', 'D', 0x5D}));
    EXPECT_EQ(bytesOf(FrameCodec::Alive()), (Bytes{'O', 'V', 'A', 0x58}));
    EXPECT_EQ(bytesOf(FrameCodec::ResetReceiver()), (Bytes{'O', 'V', 'R', 0x4B}));
    EXPECT_EQ(bytesOf(FrameCodec::SignOff()), (Bytes{'O', 'V', 'K', 0x52}));
    EXPECT_EQ(bytesOf(FrameCodec::ReadBlock(0)), (Bytes{'O', 'V', 'E', 0x01, 0x5D}));
    EXPECT_EQ(bytesOf(FrameCodec::ReadRemote(0)), (Bytes{'O', 'V', 'L', 0x20, 0x00, 0x75}));
    EXPECT_EQ(bytesOf(FrameCodec::PressChannels(true, false, false, false)),
              (Bytes{'O', 'V', 'P', 0x01, 0x48}));
    EXPECT_EQ(FrameCodec::ReadBlock(220).bytes[3], 221);
    // Remote slots travel offset by 32 with the low byte first: 703 + 32 = 735 = 0x02DF, sent as
    // DF 02. Block numbers are offset by 1 instead.
    EXPECT_EQ(bytesOf(FrameCodec::ReadRemote(703)),
              (Bytes{'O', 'V', 'L', 0xDF, 0x02, 0x19 ^ 'L' ^ 0xDF ^ 0x02}));
}

TEST(FrameCodec, WriteRequestsLayOutTheirFields)
{
    std::array<std::uint8_t, 32> data{};
    for (int i = 0; i < 32; ++i)
        data[std::size_t(i)] = std::uint8_t(i + 100);
    const Bytes s = bytesOf(FrameCodec::WriteBlock(5, data));
    ASSERT_EQ(s.size(), 37u);
    EXPECT_EQ(Bytes(s.begin() + 3, s.begin() + 35), Bytes(data.begin(), data.end()));
    EXPECT_EQ(s[35], 6);
    // Running the checksum over a frame including its own checksum byte gives 0, because equal
    // values cancel under XOR.
    EXPECT_EQ(FrameCodec::Checksum(s.data(), s.size()), 0);

    const Bytes c = bytesOf(FrameCodec::WriteRemote(1, 0x40000123u, 0x0102, 0x4321, true));
    ASSERT_EQ(c.size(), 16u);
    // Fields are little-endian: the serial with bit 31 set (0x40 becomes 0xC0), 0x0102 twice,
    // 0x4321, then slot 1 + 32 = 33.
    EXPECT_EQ(Bytes(c.begin() + 3, c.begin() + 15),
              (Bytes{0x23, 0x01, 0x00, 0xC0, 0x02, 0x01, 0x02, 0x01, 0x21, 0x43, 33, 0}));
    EXPECT_EQ(FrameCodec::Checksum(c.data(), c.size()), 0);
}

TEST(FrameCodec, LengthsFollowFromTheCommandByteAlone)
{
    // A length of 0 means that the command does not exist in that direction. Commands are
    // case-sensitive, so 'E' has lengths and 'e' has none.
    const struct
    {
        char command;
        std::size_t answer;
        std::size_t request;
    } table[] = {{'A', 4, 4},  {'B', 4, 0},  {'R', 4, 4},  {'Y', 4, 0},  {'Q', 5, 0}, {'V', 5, 4},
                 {'N', 11, 0}, {'T', 13, 0}, {'L', 14, 6}, {'E', 36, 5}, {'D', 0, 4}, {'K', 0, 4},
                 {'P', 0, 5},  {'C', 0, 16}, {'S', 0, 37}, {'Z', 0, 0},  {'e', 0, 0}, {'\0', 0, 0}};
    for (const auto& row : table) {
        EXPECT_EQ(FrameCodec::FrameLength(std::uint8_t(row.command)), row.answer) << row.command;
        EXPECT_EQ(FrameCodec::RequestLength(std::uint8_t(row.command)), row.request) << row.command;
    }
}

// --- Parser ---

class ParserTest : public ::testing::Test
{
protected:
    void feed(const Bytes& bytes) { ASSERT_EQ(parser.append(bytes.data(), bytes.size()), bytes.size()); }
    FrameParser::Result next()
    {
        // Reset first, so that a length left by an earlier frame cannot satisfy a later check.
        length = 0;
        return parser.next(&frame, &length);
    }

    FrameParser parser;
    AnswerFrame frame;
    std::size_t length = 0;
};

TEST_F(ParserTest, StrayBytesBeforeAMarkAreDropped)
{
    feed({0x13, 0x37, 'O', 'V', 'A', 0x19 ^ 'A'});
    EXPECT_EQ(next(), FrameParser::Result::Good);
    EXPECT_EQ(frame.command(), 'A');
    EXPECT_EQ(length, 4u);
    EXPECT_EQ(parser.count(), 0u);
    EXPECT_EQ(next(), FrameParser::Result::None);
}

TEST_F(ParserTest, WithoutAMarkOnlyTheLastByteStays)
{
    feed({1, 2, 3, 'x'});
    // The last byte is kept because a mark may be split between two reads, as the 'O' and 'V'
    // below are.
    EXPECT_EQ(next(), FrameParser::Result::None);
    EXPECT_EQ(parser.count(), 1u);
    EXPECT_EQ(parser.data()[0], 'x');

    parser.clear();
    feed({1, 2, 'O'});
    EXPECT_EQ(next(), FrameParser::Result::None);
    ASSERT_EQ(parser.count(), 1u);
    feed({'V', 'Y', 0x19 ^ 'Y'});
    EXPECT_EQ(next(), FrameParser::Result::Good);
    EXPECT_EQ(frame.command(), 'Y');
}

TEST_F(ParserTest, ChecksumErrorEmptiesTheBufferAndTheNextFrameStillComes)
{
    Bytes bad = {'O', 'V', 'V', 0x27, 0x19 ^ 'V' ^ 0x27};
    // Flipping one bit after the checksum was computed makes the frame fail.
    bad[3] ^= 0x10;
    const Bytes good = {'O', 'V', 'R', 0x19 ^ 'R'};
    Bytes both = bad;
    both.insert(both.end(), good.begin(), good.end());
    feed(both);
    EXPECT_EQ(next(), FrameParser::Result::BadChecksum);
    EXPECT_EQ(parser.count(), 0u); // the good frame behind it went with the buffer
    feed(good);
    EXPECT_EQ(next(), FrameParser::Result::Good);
    EXPECT_EQ(frame.command(), 'R');
}

TEST_F(ParserTest, TwoFramesInOneReadComeOutInOrder)
{
    feed({'O', 'V', 'A', 0x19 ^ 'A', 'O', 'V', 'Y', 0x19 ^ 'Y'});
    ASSERT_EQ(next(), FrameParser::Result::Good);
    EXPECT_EQ(frame.command(), 'A');
    ASSERT_EQ(next(), FrameParser::Result::Good);
    EXPECT_EQ(frame.command(), 'Y');
    EXPECT_EQ(next(), FrameParser::Result::None);
}

TEST_F(ParserTest, SplitBlockAnswerWaitsForItsRest)
{
    std::array<std::uint8_t, 32> data{};
    data.fill(0x4F); // payload full of 'O' must not confuse the search
    const FrameCodec::Encoded e = FrameCodec::AnswerBlock(data);
    feed(Bytes(e.bytes.begin(), e.bytes.begin() + 20));
    // The command byte already tells that 36 bytes are due, so the 20 received ones must stay
    // untouched until the rest arrives.
    EXPECT_EQ(next(), FrameParser::Result::None);
    EXPECT_EQ(parser.count(), 20u);
    feed(Bytes(e.bytes.begin() + 20, e.bytes.begin() + 36));
    ASSERT_EQ(next(), FrameParser::Result::Good);
    EXPECT_EQ(length, 36u);
    EXPECT_EQ(frame.payload()[31], 0x4F);
}

TEST_F(ParserTest, UnknownCommandAfterAMarkIsSkipped)
{
    feed({'O', 'V'});
    EXPECT_EQ(next(), FrameParser::Result::None); // the command byte may still come
    EXPECT_EQ(parser.count(), 2u);
    // 'D' has no answer length, so that mark is dropped. In "OVOVA" the second 'O' is both an
    // unknown command and the start of the next mark; skipping it along with the first mark would
    // lose the frame.
    feed({'D', 'O', 'V', 'O', 'V', 'A', 0x19 ^ 'A'});
    ASSERT_EQ(next(), FrameParser::Result::Good);
    EXPECT_EQ(frame.command(), 'A');
    EXPECT_EQ(parser.count(), 0u);
}

TEST_F(ParserTest, AppendNeverOverfillsTheBuffer)
{
    // The input has to be longer than Capacity for append to report a partial take.
    Bytes lots(400, 0x00);
    EXPECT_EQ(parser.append(lots.data(), lots.size()), FrameParser::Capacity);
    EXPECT_EQ(parser.space(), 0u);
    EXPECT_EQ(next(), FrameParser::Result::None);
    EXPECT_EQ(parser.count(), 1u);
}

} // namespace
