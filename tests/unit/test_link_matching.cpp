// Answers carry no block or slot number: each is matched to the oldest request
// still waiting for one, so late, lost and stray answers never land in the
// wrong place.
#include "support_link_Fixture.h"

namespace {

using Link = Qel_Orv_Wr727Tx;

std::array<std::uint8_t, 32> Filled(std::uint8_t value)
{
    std::array<std::uint8_t, 32> block{};
    block.fill(value);
    return block;
}

Bytes operator+(const Bytes& a, const Bytes& b)
{
    Bytes out = a;
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

class AnswerMatching : public LinkFixture
{
protected:
    void SetUp() override { connect(); }

    // A whole read whose first request (block 0) got no answer within the
    // retry time and was sent a second time.
    void readWithBlockZeroRepeated()
    {
        ASSERT_TRUE(link.StartReadAll());
        advance(Link::BlockRetryMs + 1);
        step();
        ASSERT_EQ(written(), BytesOf(FrameCodec::ReadBlock(0)) + BytesOf(FrameCodec::ReadBlock(0)));
        ASSERT_EQ(link.WaitingRequests(), 2u);
    }
};

// The first copy's answer arrives late, after the retry went out: it fills
// block 0, the retry's answer is for a block already complete and is dropped,
// and the read moves on exactly once.
TEST_F(AnswerMatching, LateAnswerAfterARetryFillsItsBlockOnceAndTheSecondIsDropped)
{
    readWithBlockZeroRepeated();
    receive(FrameCodec::AnswerBlock(Filled(0x11)));
    receive(FrameCodec::AnswerBlock(Filled(0x11)));
    step();
    EXPECT_EQ(link.Image().block(0)[31], 0x11);
    EXPECT_EQ(link.DroppedAnswers(), 1u);
    EXPECT_EQ(written(), BytesOf(FrameCodec::ReadBlock(1)));

    receive(FrameCodec::AnswerBlock(Filled(0x22)));
    step();
    EXPECT_EQ(link.Image().block(1)[0], 0x22);
    EXPECT_EQ(link.Image().block(0)[0], 0x11);
    EXPECT_EQ(written(), BytesOf(FrameCodec::ReadBlock(2)));
    EXPECT_EQ(drainCommands(), (std::vector<char>{'E', 'E'})); // the dropped one reaches no one
}

// The first copy was lost: the retry's answer fills the block, and the next
// block is asked for only once the other copy is given up, so a late answer
// to it could never be taken for block 1.
TEST_F(AnswerMatching, LostRequestCostsOneRetryAndTheNextBlockWaitsForTheBound)
{
    readWithBlockZeroRepeated();
    receive(FrameCodec::AnswerBlock(Filled(0x11)));
    step();
    EXPECT_EQ(link.Image().block(0)[0], 0x11);
    EXPECT_TRUE(written().empty());
    EXPECT_LE(link.NextWakeDelayMs(), Link::LostMs + 1);

    advance(Link::LostMs - Link::BlockRetryMs);
    step();
    EXPECT_TRUE(written().empty()); // the retry copy may still be answered
    advance(Link::BlockRetryMs + 2);
    step();
    EXPECT_EQ(written(), BytesOf(FrameCodec::ReadBlock(1)));
    EXPECT_EQ(link.LostRequests(), 1u);
    EXPECT_EQ(link.WaitingRequests(), 1u);
}

// Busy answers the oldest waiting request: for a block already complete it is
// dropped and nothing is repeated; for the current block the block is asked
// for again.
TEST_F(AnswerMatching, BusyAnswersTheOldestWaitingRequest)
{
    readWithBlockZeroRepeated();
    receive(FrameCodec::AnswerBlock(Filled(0x11)));
    receive(FrameCodec::AnswerPlain('B'));
    step();
    EXPECT_EQ(link.DroppedAnswers(), 1u);
    EXPECT_EQ(written(), BytesOf(FrameCodec::ReadBlock(1)));
    receive(FrameCodec::AnswerPlain('B'));
    step();
    EXPECT_EQ(written(), BytesOf(FrameCodec::ReadBlock(1)));

    // Single requests: the busy answer is the remote read's, the block answer
    // after it the block read's.
    link.StopTransfers();
    written();
    ASSERT_TRUE(link.ReadRemote(5));
    ASSERT_TRUE(link.ReadBlock(9));
    receive(FrameCodec::AnswerPlain('B'));
    receive(FrameCodec::AnswerBlock(Filled(0x99)));
    step();
    EXPECT_EQ(link.Image().block(9)[0], 0x99);
    EXPECT_EQ(link.GetRemote(5), DeviceRemote{});
}

// Answers that no request waits for change nothing and reach no one.
TEST_F(AnswerMatching, StrayAnswersWithNothingWaitingAreDropped)
{
    const ReceiverImage before = link.Image();
    const std::uint32_t generation = link.SettingsGeneration();
    receive(FrameCodec::AnswerBlock(Filled(0x55)));
    receive(FrameCodec::AnswerPlain('Y'));
    receive(FrameCodec::AnswerRemote(1234, 1, 1, 0x1111));
    receive(FrameCodec::AnswerPlain('B'));
    step();
    EXPECT_EQ(link.Image(), before);
    EXPECT_EQ(link.SettingsGeneration(), generation);
    EXPECT_EQ(link.DroppedAnswers(), 4u);
    EXPECT_TRUE(drainCommands().empty());
    EXPECT_TRUE(written().empty());
}

// A later answer of another kind shows that an older request got none: the
// remote read is given up and the block answer lands in its own block.
TEST_F(AnswerMatching, AnswerOfAnotherKindGivesUpTheOlderRequest)
{
    ASSERT_TRUE(link.ReadRemote(5));
    ASSERT_TRUE(link.ReadBlock(9));
    receive(FrameCodec::AnswerBlock(Filled(0x99)));
    step();
    EXPECT_EQ(link.Image().block(9)[0], 0x99);
    EXPECT_EQ(link.LostRequests(), 1u);
    EXPECT_EQ(link.WaitingRequests(), 0u);
}

// A whole write counts only the acknowledgements of its own blocks: it waits
// for the Y of a single remote write sent before it, and that Y does not move
// it on.
TEST_F(AnswerMatching, WriteCountsOnlyItsOwnAcknowledgements)
{
    ASSERT_TRUE(link.WriteRemote(3, 77, 1, 0x0001, false));
    written();
    ASSERT_TRUE(link.StartWriteAll());
    EXPECT_TRUE(written().empty());
    receive(FrameCodec::AnswerPlain('Y')); // the remote write's
    step();
    EXPECT_EQ(link.TransferPercent(), 0);
    EXPECT_EQ(written(), BytesOf(FrameCodec::WriteBlock(0, link.Image().block(0).first<32>())));
    receive(FrameCodec::AnswerPlain('Y')); // block 0's
    step();
    EXPECT_EQ(written(), BytesOf(FrameCodec::WriteBlock(1, link.Image().block(1).first<32>())));

    // Block 1 repeated, then both copies acknowledged: one step only.
    advance(Link::BlockRetryMs + 1);
    step();
    written();
    receive(FrameCodec::AnswerPlain('Y'));
    receive(FrameCodec::AnswerPlain('Y'));
    step();
    EXPECT_EQ(written(), BytesOf(FrameCodec::WriteBlock(2, link.Image().block(2).first<32>())));
    EXPECT_EQ(link.DroppedAnswers(), 1u);
}

} // namespace
