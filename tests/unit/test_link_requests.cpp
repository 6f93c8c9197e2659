/*
 * Drives one receiver link by hand and checks both the bytes it sends and the state it keeps. A
 * test makes a request, reads the outgoing bytes with written(), feeds answers in with receive()
 * and lets step() process them; advance() moves the clock for retries and press frames. Calling
 * written() also empties the record of sent bytes, which is why some calls ignore the result: they
 * clear earlier traffic before the next comparison. One test attaches a receiver model that
 * answers by itself instead.
 */
#include "support_link_Fixture.h"

#include "core/link/ReceiverModel.h"
#include "core/sheet/LittleEndian.h"

namespace {

using Link = Qel_Orv_Wr727Tx;

TEST_F(LinkFixture, VersionAnswerStartsThePinCheck)
{
    ASSERT_TRUE(link.Open(QStringLiteral("mem")));
    step();
    written();
    receive(FrameCodec::AnswerVersion(false, 2, 7));
    step();
    EXPECT_EQ(link.Version().Major, 2);
    EXPECT_EQ(link.Version().Minor, 7);
    EXPECT_FALSE(link.IsMulti());
    EXPECT_FALSE(link.PinCheckDone());
    // The last byte is the exclusive or of those before it: 'O' ^ 'V' is 0x19, with 'E' 0x5C, with
    // 0x01 0x5D. Block 0 goes out as 0x01.
    EXPECT_EQ(written(), (Bytes{'O', 'V', 'E', 0x01, 0x5D}));

    receive(FrameCodec::AnswerVersion(true, 2, 7));
    step();
    EXPECT_TRUE(link.IsMulti());
    EXPECT_EQ(link.Version().Minor, 7);
    // Both version answers are passed on, the plain one as 'V' and the multi one as 'Q'.
    EXPECT_EQ(drainCommands(), (std::vector<char>{'V', 'Q'}));
}

TEST_F(LinkFixture, VersionDuringAWholeReadLeavesThePinCheckToTheReadsOwnBlockZero)
{
    ASSERT_TRUE(link.Open(QStringLiteral("mem")));
    ASSERT_TRUE(link.StartReadAll()); // block 0 asked for before the version is known
    receive(FrameCodec::AnswerVersion(false, 2, 7));
    step();
    EXPECT_EQ(link.LastError(), Link::ErrorReadRunning); // the version answer cannot ask for block 0
    EXPECT_FALSE(link.PinCheckDone());
    written();

    std::array<std::uint8_t, 32> settings{};
    settings[0] = 0x01;
    settings[2] = 42;
    settings[14] = 7;
    // This answer serves the PIN check alone: the PIN bit is taken, but channel time 42 is not
    // stored and the read stays at block 0.
    receive(FrameCodec::AnswerBlock(settings));
    step();
    EXPECT_TRUE(link.PinCheckDone());
    EXPECT_TRUE(link.PinRequired());
    EXPECT_EQ(link.Image().ChannelTime(0), ReceiverImage::DefaultChannelTime); // not stored,
    EXPECT_TRUE(written().empty());                                            // and no transfer step
    advance(Link::BlockRetryMs + 1);
    step();
    EXPECT_EQ(written(), BytesOf(FrameCodec::ReadBlock(0))); // the retry reads it again for the transfer
    // With the PIN check done, the same block now counts for the transfer: the time is stored and
    // block 1 is asked for.
    receive(FrameCodec::AnswerBlock(settings));
    step();
    EXPECT_EQ(link.Image().ChannelTime(0), 42);
    EXPECT_EQ(written(), BytesOf(FrameCodec::ReadBlock(1)));
}

TEST_F(LinkFixture, PinCheckTakesOnlyThePinAndThePinRequiredBit)
{
    for (bool required : {true, false}) {
        // The image starts with values that differ from the receiver's block, 33 against 99 and
        // admin lock off against on, so anything copied beyond the PIN and its bit would show.
        link.WithImage([required](ReceiverImage& image) {
            image.SetChannelTime(0, 33);
            image.SetChannelTransient(2, true);
            image.SetGlobalCopyLock(true);
            image.SetAdminCopyLock(false);
            image.SetPinRequired(!required);
        });
        std::array<std::uint8_t, 32> settings{};
        settings[0] = std::uint8_t((required ? 0x01 : 0x00) | 0x40); // admin lock set on the receiver
        settings[2] = 99;
        // The PIN's digits lie backwards, the first in byte 14 and the last in byte 10, so 4, 3,
        // 2, 1, 0 read as "43210".
        settings[14] = 4;
        settings[13] = 3;
        settings[12] = 2;
        settings[11] = 1;
        settings[10] = 0;
        // Taken before connecting, to show that the PIN check does not count as a change of the
        // settings.
        const std::uint32_t generation = link.SettingsGeneration();
        connect(0x27, settings);
        EXPECT_EQ(link.PinRequired(), required);
        EXPECT_EQ(link.PinText(), QStringLiteral("43210"));
        EXPECT_TRUE(link.GlobalCopyLock());
        EXPECT_FALSE(link.AdminCopyLock());
        EXPECT_EQ(link.Image().ChannelTime(0), 33);
        EXPECT_TRUE(link.Image().ChannelTransient(2));
        EXPECT_EQ(link.SettingsGeneration(), generation);
        // Closed so that the second pass connects, and checks the PIN, from the start.
        ASSERT_TRUE(link.Close());
    }
}

TEST_F(LinkFixture, LaterSettingsBlocksAreStoredWholeAndCounted)
{
    connect();
    // Not const, because SettingsChanged brings it up to date: the first call after a change
    // returns true and the next one false.
    std::uint32_t seen = link.SettingsGeneration();
    EXPECT_FALSE(link.SettingsChanged(seen));
    ASSERT_TRUE(link.ReadSettingsBlock());
    std::array<std::uint8_t, 32> settings{};
    // 0x42 contains 0x40, the admin copy lock bit. The 0xEE in the last byte shows that the block
    // is stored to its end.
    settings[0] = 0x42;
    settings[31] = 0xEE;
    receive(FrameCodec::AnswerBlock(settings));
    step();
    EXPECT_TRUE(link.SettingsChanged(seen));
    EXPECT_FALSE(link.SettingsChanged(seen));
    EXPECT_TRUE(link.AdminCopyLock());
    EXPECT_EQ(link.Image().block(0)[31], 0xEE);

    written();
    ASSERT_TRUE(link.WriteSettingsBlock());
    EXPECT_EQ(written(), BytesOf(FrameCodec::WriteBlock(0, link.Image().block(0).first<32>())));
    receive(FrameCodec::AnswerPlain('Y'));
    step();
    // An acknowledged settings write counts as a change too, though the image itself was not
    // altered.
    EXPECT_TRUE(link.SettingsChanged(seen));
    receive(FrameCodec::AnswerPlain('Y')); // no write pending: nothing counted
    step();
    EXPECT_FALSE(link.SettingsChanged(seen));
}

TEST_F(LinkFixture, TransfersRefuseTheOtherDirection)
{
    connect();
    std::array<std::uint8_t, 32> data{};
    ASSERT_TRUE(link.StartWriteAll());
    EXPECT_FALSE(link.StartWriteAll());
    // Starting the same transfer twice is refused without an error; only the opposite direction
    // sets one.
    EXPECT_EQ(link.LastError(), Link::ErrorNone);
    EXPECT_FALSE(link.StartReadAll());
    EXPECT_EQ(link.LastError(), Link::ErrorWriteRunning);
    const struct
    {
        const char* what;
        std::function<bool()> request;
    } duringWrite[] = {{"ReadBlock", [&] { return link.ReadBlock(3); }},
                       {"WriteSettingsBlock", [&] { return link.WriteSettingsBlock(); }}};
    for (const auto& row : duringWrite) {
        // Each row starts with the error cleared, so the code checked below comes from that row's
        // own request.
        link.ClearImage(false); // error 0 again; also stops the write
        ASSERT_TRUE(link.StartWriteAll());
        EXPECT_FALSE(row.request()) << row.what;
        EXPECT_EQ(link.LastError(), Link::ErrorWriteRunning) << row.what;
    }

    link.StopTransfers();
    ASSERT_TRUE(link.StartReadAll());
    EXPECT_FALSE(link.StartWriteAll());
    EXPECT_EQ(link.LastError(), Link::ErrorReadRunning);
    link.ClearImage(false);
    ASSERT_TRUE(link.StartReadAll());
    EXPECT_FALSE(link.WriteBlock(4, data));
    EXPECT_EQ(link.LastError(), Link::ErrorReadRunning);
    link.ClearImage(false);
    ASSERT_TRUE(link.StartReadAll());
    EXPECT_FALSE(link.ReadSettingsBlock());
    EXPECT_EQ(link.LastError(), Link::ErrorReadRunning);
    EXPECT_TRUE(link.ReadAllRunning());
    link.StopTransfers();
    EXPECT_FALSE(link.ReadAllRunning());
    // A stopped read is no longer running, but it does not count as done either.
    EXPECT_FALSE(link.ReadAllDone());
}

TEST_F(LinkFixture, PinTextMustBeFiveDigits)
{
    EXPECT_TRUE(link.SetPinText(QStringLiteral("98765")));
    EXPECT_EQ(link.PinText(), QStringLiteral("98765"));
    // A refused text, too short here and with a letter below, leaves the last accepted PIN in
    // place.
    EXPECT_FALSE(link.SetPinText(QStringLiteral("9876")));
    EXPECT_EQ(link.LastError(), Link::ErrorPinText);
    EXPECT_FALSE(link.SetPinText(QStringLiteral("98x65")));
    EXPECT_EQ(link.PinText(), QStringLiteral("98765"));
}

TEST_F(LinkFixture, KnownRemoteSignalsUpdateTheCounterOnlyForTheirOwnSlot)
{
    connect();
    link.PutRemote(10, 0x40000000u | 55, 3, 0x0001, true); // copy lock does not hide the match
    link.PutRemote(11, 66, 3, 0x0001, false);
    receive(FrameCodec::AnswerKnownRemote(0x40000000u | 55, 9, 2, 10));
    // Slot 11 holds 66, so the word 67 leaves its counter at 3, yet the answer is still queued for
    // the window.
    receive(FrameCodec::AnswerKnownRemote(67, 9, 1, 11));  // another word than the slot's
    receive(FrameCodec::AnswerKnownRemote(66, 9, 1, 704)); // no such slot
    step();
    EXPECT_EQ(link.GetRemote(10).Counter, 9);
    // The second copy of the counters follows 32 settings bytes and 704 records of 6 bytes: 32 +
    // 4224 + 10 = 4266 for slot 10.
    EXPECT_EQ(link.Image().bytes()[32 + 704 * 6 + 10], 9); // both copies
    EXPECT_EQ(link.GetRemote(11).Counter, 3);
    const AnswerFrame* first = link.PopAnswer();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->slot(), 10);
    EXPECT_EQ(first->button(), 2);
    const AnswerFrame* second = link.PopAnswer();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->slot(), 11);
    EXPECT_EQ(link.PopAnswer(), nullptr); // slot 704 never reaches the window
    EXPECT_EQ(link.UnansweredWrites(), 0u);
}

TEST_F(LinkFixture, RemoteReadsAreStoredAtTheSlotsAskedForInOrder)
{
    connect();
    ASSERT_TRUE(link.ReadRemote(0));
    EXPECT_EQ(written(), (Bytes{'O', 'V', 'L', 0x20, 0x00, 0x75}));
    ASSERT_TRUE(link.ReadRemote(321));
    // The answers name no slot, so the first goes to slot 0 and the second to 321, in the order
    // asked. Bit 0x80000000 is taken off the word and stored as the copy lock, leaving 4242.
    receive(FrameCodec::AnswerRemote(0x80000000u | 4242, 17, 99, 0x1248));
    receive(FrameCodec::AnswerRemote(77, 3, 3, 0x0001));
    step();
    EXPECT_EQ(link.GetRemote(0), (DeviceRemote{4242, 17, 0x1248, true}));
    EXPECT_EQ(link.GetRemote(321), (DeviceRemote{77, 3, 0x0001, false}));

    // Slots run from 0 to 703, so 704 is refused.
    EXPECT_FALSE(link.ReadRemote(704));
    written();
    ASSERT_TRUE(link.WriteRemote(2, 4242, 17, 0x1248, false));
    EXPECT_EQ(written(), BytesOf(FrameCodec::WriteRemote(2, 4242, 17, 0x1248, false)));
}

TEST_F(LinkFixture, BusyRepeatsOnlyTheBlockOfAWholeTransfer)
{
    connect();
    ASSERT_TRUE(link.ReadBlock(9));
    written();
    // A busy answer ends a single read without a repeat; asking again is left to the caller.
    receive(FrameCodec::AnswerPlain('B'));
    step();
    EXPECT_TRUE(written().empty());

    ASSERT_TRUE(link.StartReadAll());
    written();
    receive(FrameCodec::AnswerPlain('B'));
    step();
    // The repeat goes out in the same step, without waiting for the retry time.
    EXPECT_EQ(written(), BytesOf(FrameCodec::ReadBlock(0)));
}

TEST_F(LinkFixture, UnansweredBlockIsAskedForAgainAfter200ms)
{
    connect();
    ASSERT_TRUE(link.StartReadAll());
    EXPECT_EQ(written(), BytesOf(FrameCodec::ReadBlock(0)));
    // The retry is due only once more than BlockRetryMs has passed: nothing goes out at exactly
    // that time, and the request follows one millisecond later.
    EXPECT_EQ(link.NextWakeDelayMs(), Link::BlockRetryMs + 1);
    advance(Link::BlockRetryMs);
    step();
    EXPECT_TRUE(written().empty());
    advance(1);
    step();
    EXPECT_EQ(written(), BytesOf(FrameCodec::ReadBlock(0)));
}

TEST_F(LinkFixture, TransferPercentFollowsTheCursor)
{
    ReceiverModel model({}, ReceiverModel::RandomMemory(5));
    line->model = &model;
    EXPECT_EQ(link.TransferPercent(), 0);
    connect();
    ASSERT_TRUE(link.StartReadAll());
    EXPECT_EQ(link.TransferPercent(), 0);
    std::vector<int> seen;
    // The bound of 1000 steps ends the loop if the read gets stuck; ReadAllDone() below then fails
    // instead of the test hanging.
    while (link.ReadAllRunning() && seen.size() < 1000) {
        // Recorded before each step, so the last value belongs to the final block still under way:
        // 99, and back to 0 once the read is done.
        seen.push_back(link.TransferPercent());
        step();
    }
    EXPECT_TRUE(link.ReadAllDone());
    EXPECT_EQ(link.TransferPercent(), 0);
    EXPECT_EQ(seen.front(), 0);
    EXPECT_EQ(seen.back(), 99);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

TEST_F(LinkFixture, VirtualPressSendsTheFirstFrameWholeThenOnlyMomentaryChannels)
{
    connect();
    link.WithImage([](ReceiverImage& image) { image.SetChannelTransient(0, true); }); // channel 1 momentary
    // The first argument picks one of the four masks: index 1 gives 0x3, channels 1 and 2.
    link.VirtualPress(1, {0x0, 0x3, 0x0, 0x0});
    EXPECT_TRUE(link.IsVirtualPressPending());
    EXPECT_EQ(link.NextWakeDelayMs(), 0);
    step();
    EXPECT_EQ(written(), (Bytes{'O', 'V', 'P', 0x03, 0x19 ^ 'P' ^ 0x03}));
    EXPECT_FALSE(link.IsVirtualPressPending());
    // No time has passed since the first frame, so nothing is sent; the next one is due after
    // StepMs.
    step();
    EXPECT_TRUE(written().empty());
    advance(Link::StepMs);
    step();
    // Only channel 1 is momentary, so 0x3 is cut down to 0x1, and the check byte becomes 0x19 ^
    // 'P' ^ 0x01 = 0x48.
    EXPECT_EQ(written(), (Bytes{'O', 'V', 'P', 0x01, 0x48}));
    link.VirtualRelease();
    advance(Link::StepMs);
    step();
    EXPECT_TRUE(written().empty()); // nothing on release: the frames just stop
    // Together with the StepMs above, this stops one millisecond short of WriteDeadlineMs after
    // the last frame.
    advance(Link::WriteDeadlineMs - Link::StepMs - 1);
    step();
    EXPECT_TRUE(written().empty());

    // A press released before any step still sends one frame.
    link.VirtualPress(0, {0x4, 0x0, 0x0, 0x0});
    link.VirtualRelease();
    step();
    EXPECT_EQ(written(), BytesOf(FrameCodec::PressChannels(false, false, true, false)));
    step();
    EXPECT_TRUE(written().empty());
}

TEST_F(LinkFixture, ClearImageEmptiesQueueErrorAndTransfers)
{
    connect();
    link.PutRemote(1, 5, 5, 5, true);
    link.SetPinText(QStringLiteral("12121"));
    receive(FrameCodec::AnswerPlain('R'));
    step();
    // Refused, so it leaves an error for ClearImage to remove while the PIN stays 12121. With the
    // queued answer and the running read, there is now one of each to clear.
    link.SetPinText(QStringLiteral("x"));
    ASSERT_TRUE(link.StartReadAll());
    link.ClearImage(true);
    EXPECT_EQ(link.QueuedAnswers(), 0u);
    EXPECT_EQ(link.LastError(), Link::ErrorNone);
    EXPECT_FALSE(link.ReadAllRunning());
    EXPECT_EQ(link.GetRemote(1), DeviceRemote{});
    // The PIN outlives ClearImage(true), while the remote in slot 1 is gone.
    EXPECT_EQ(link.PinText(), QStringLiteral("12121"));
    EXPECT_EQ(link.Image().ChannelTime(3), 5);
}

} // namespace
