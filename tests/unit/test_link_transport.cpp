/*
 * Checks how the link handles its serial port, from opening and waking the receiver to probing,
 * pausing, reconnecting, signing off and closing. The tests run without a real port or clock:
 * receive() puts bytes on the line, advance() moves the fake time, and step() lets the worker act
 * once on both. Requests are written during the call itself, while answers, deadlines and retries
 * take effect in a later step. written() hands over the bytes sent since its last call and empties
 * the record, so a test calls it to discard earlier traffic before checking new output.
 */
#include "support_link_Fixture.h"

namespace {

using Link = Qel_Orv_Wr727Tx;

TEST_F(LinkFixture, OpenWakesTheReceiverThenAsksForTheVersionEveryStep)
{
    ASSERT_TRUE(link.Open(QStringLiteral("mem")));
    EXPECT_TRUE(link.IsRunning());
    EXPECT_TRUE(link.IsReady());
    EXPECT_FALSE(link.WritesDisabled());
    EXPECT_TRUE(link.PortPresent());
    EXPECT_EQ(written(), Bytes{'Z'});
    EXPECT_EQ(line->purges, 1);
    EXPECT_EQ(line->configures, 1);

    step();
    // The last byte of a frame is the XOR of those before it: 0x4F ^ 0x56 ^ 0x56 = 0x4F.
    EXPECT_EQ(written(), (Bytes{'O', 'V', 'V', 0x4F}));
    // No time has passed since the request, so this step must not repeat it; the repeat becomes
    // due after StepMs.
    step();
    EXPECT_TRUE(written().empty());
    EXPECT_LE(link.NextWakeDelayMs(), Link::StepMs);
    advance(Link::StepMs);
    step();
    EXPECT_EQ(written(), BytesOf(FrameCodec::RequestVersion()));
}

TEST_F(LinkFixture, OpenFailuresSayWhy)
{
    // The same link is opened again after each failure, so a failed Open must leave it stopped and
    // ready for another try.
    for (auto kind : {SerialPortError::Kind::NotFound, SerialPortError::Kind::PermissionDenied,
                      SerialPortError::Kind::Busy}) {
        line->openFailure = kind;
        EXPECT_FALSE(link.Open(QStringLiteral("mem")));
        EXPECT_EQ(link.LastError(), Link::ErrorOpen);
        EXPECT_EQ(link.LastOpenError().kind, kind);
        EXPECT_FALSE(link.IsRunning());
    }
    line->openFailure = SerialPortError::Kind::None;
    // The port itself now opens, but the wake byte cannot be sent. Open has to report the write
    // error and close the port it had just opened.
    line->failWrites = true;
    EXPECT_FALSE(link.Open(QStringLiteral("mem")));
    EXPECT_EQ(link.LastError(), Link::ErrorWrite);
    EXPECT_FALSE(line->isOpen);
    EXPECT_FALSE(link.IsRunning());
}

TEST_F(LinkFixture, StrayBytesAreSkippedAndAnAliveIsAnswered)
{
    connect();
    // Neither byte can start a frame, which begins with 'O', so the parser has to pass over both
    // to find the answer behind them.
    Bytes stray = {0x01, 0xFE};
    const Bytes alive = BytesOf(FrameCodec::AnswerPlain('A'));
    stray.insert(stray.end(), alive.begin(), alive.end());
    receive(stray);
    step();
    EXPECT_EQ(drainCommands(), std::vector<char>{'A'});
    EXPECT_EQ(written(), BytesOf(FrameCodec::Alive()));
}

TEST_F(LinkFixture, ChecksumErrorWithholdsTheFrameAndTheNextOneComes)
{
    connect();
    Bytes bad = BytesOf(FrameCodec::AnswerUnknownRemote(1234, 5, 2));
    // One flipped bit makes the XOR over the frame disagree with its checksum byte. The frame must
    // be dropped whole, and the intact copy sent afterwards must still be recognised.
    bad[5] ^= 0x08;
    receive(bad);
    step();
    EXPECT_EQ(link.LastError(), Link::ErrorChecksum);
    EXPECT_EQ(link.QueuedAnswers(), 0u);
    receive(FrameCodec::AnswerUnknownRemote(1234, 5, 2));
    step();
    const AnswerFrame* f = link.PopAnswer();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->command(), 'N');
    EXPECT_EQ(f->serialWord(), 1234u);
    EXPECT_EQ(f->button(), 2);
}

TEST_F(LinkFixture, SplitBlockAnswerIsStoredWhenItsRestArrives)
{
    connect();
    // The answer is built from the 32 data bytes alone, without a block number, so the link has to
    // remember that block 5 was asked for.
    ASSERT_TRUE(link.ReadBlock(5));
    std::array<std::uint8_t, 32> data{};
    for (int i = 0; i < 32; ++i)
        data[std::size_t(i)] = std::uint8_t(i * 7);
    const Bytes e = BytesOf(FrameCodec::AnswerBlock(data));
    // The first 20 bytes end inside the data. They must be held across steps, neither queued nor
    // stored in part, until the rest completes the frame.
    receive(Bytes(e.begin(), e.begin() + 20));
    step();
    EXPECT_EQ(link.QueuedAnswers(), 0u);
    // Byte 1 is checked because its new value would be 7; byte 0 is 0 in the test data too and
    // would prove nothing.
    EXPECT_EQ(link.Image().block(5)[1], 0);
    receive(Bytes(e.begin() + 20, e.end()));
    step();
    EXPECT_EQ(drainCommands(), std::vector<char>{'E'});
    EXPECT_TRUE(std::equal(data.begin(), data.end(), link.Image().block(5).begin()));
}

TEST_F(LinkFixture, TwoFramesInOneReadAreHandledInOrder)
{
    connect();
    // The third argument is a bit mask of buttons: 8 has bit 3 set and reads back as button 4,
    // while the 4 in the next frame reads back as button 3.
    Bytes both = BytesOf(FrameCodec::AnswerUnknownRemote(1, 1, 8));
    const Bytes t = BytesOf(FrameCodec::AnswerKnownRemote(2, 3, 4, 100));
    both.insert(both.end(), t.begin(), t.end());
    receive(both);
    step();
    const AnswerFrame* n = link.PopAnswer();
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->command(), 'N');
    EXPECT_EQ(n->button(), 4);
    const AnswerFrame* second = link.PopAnswer();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->command(), 'T');
    EXPECT_EQ(second->slot(), 100);
    EXPECT_EQ(second->button(), 3);
    EXPECT_EQ(link.PopAnswer(), nullptr);
}

TEST_F(LinkFixture, SilenceBringsOneProbeAndThenAReopen)
{
    connect();
    EXPECT_EQ(link.NextWakeDelayMs(), Link::AliveMs); // idle: the worker sleeps until the deadline
    // One millisecond short of the deadline nothing may be sent; the probe goes out exactly at
    // AliveMs. The same edge is tested for the reopen after WriteDeadlineMs.
    advance(Link::AliveMs - 1);
    step();
    EXPECT_TRUE(written().empty());
    advance(1);
    step();
    EXPECT_EQ(written(), (Bytes{'O', 'V', 'D', 0x5D}));
    EXPECT_EQ(link.NextWakeDelayMs(), Link::WriteDeadlineMs);
    advance(Link::WriteDeadlineMs - 1);
    step();
    EXPECT_TRUE(written().empty());
    EXPECT_EQ(line->opens, 1);

    advance(1);
    step();
    EXPECT_EQ(line->closes, 1);
    EXPECT_EQ(line->opens, 2);
    // A reopen starts like a first open, with the wake byte, since the receiver at the other end
    // may have changed or gone back to sleep.
    EXPECT_EQ(written(), Bytes{'Z'});
    EXPECT_FALSE(link.IsReconnecting());
    EXPECT_EQ(link.LastError(), Link::ErrorNone);
    EXPECT_FALSE(link.Version().known()); // asked again, and the PIN check with it
    step();
    EXPECT_EQ(written(), BytesOf(FrameCodec::RequestVersion()));
}

TEST_F(LinkFixture, AnsweredProbeKeepsTheLinkAlive)
{
    connect();
    advance(Link::AliveMs);
    step();
    EXPECT_EQ(written(), BytesOf(FrameCodec::Probe()));
    receive(FrameCodec::AnswerPlain('A'));
    advance(100);
    step();
    // By now more than WriteDeadlineMs has passed since the probe, so the link would have been
    // reopened had the answer not cancelled that deadline.
    advance(Link::WriteDeadlineMs);
    step();
    EXPECT_EQ(line->opens, 1);
    EXPECT_TRUE(link.Version().known());
}

TEST_F(LinkFixture, UnpluggedProgrammerIsNotReopenedUntilItReturns)
{
    connect();
    link.SetPortPresent(false);
    advance(Link::AliveMs);
    step(); // probe
    advance(Link::WriteDeadlineMs);
    step(); // dead: close, and no reopen without the port
    EXPECT_TRUE(link.IsReconnecting());
    EXPECT_EQ(link.LastError(), Link::ErrorReconnecting);
    EXPECT_FALSE(link.IsReady());
    // Twenty retry intervals pass, so it is the missing port that holds the reopen back and not
    // the retry timer.
    for (int i = 0; i < 20; ++i) {
        advance(Link::ReconnectRetryMs);
        step();
    }
    EXPECT_EQ(line->opens, 1);
    EXPECT_EQ(link.NextWakeDelayMs(), Link::AliveMs); // sleeps until the port is back
    EXPECT_FALSE(link.ResetReceiver());
    EXPECT_EQ(link.LastError(), Link::ErrorReconnecting);
    EXPECT_FALSE(link.Open(QStringLiteral("mem"))); // reconnecting: refused
    EXPECT_EQ(link.LastError(), Link::ErrorReconnecting);

    link.SetPortPresent(true);
    advance(Link::ReconnectRetryMs);
    step();
    EXPECT_EQ(line->opens, 2);
    EXPECT_FALSE(link.IsReconnecting());
    EXPECT_TRUE(link.IsReady());
}

TEST_F(LinkFixture, ElevenUnansweredWritesPauseTheWorker)
{
    connect();
    // Ten unanswered writes are still allowed; the eleventh brings the pause.
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(link.PressChannels(true, false, false, false));
    step();
    EXPECT_FALSE(link.IsPaused());
    ASSERT_TRUE(link.PressChannels(true, false, false, false));
    step();
    EXPECT_TRUE(link.IsPaused());
    // The count restarts with the pause, so the writes that caused it do not count towards another
    // one.
    EXPECT_EQ(link.UnansweredWrites(), 0u);
    written();

    // This answer arrives during the pause and must wait on the line unread, not be lost: the step
    // that ends the pause sends the probe, and the one after it delivers the answer.
    receive(FrameCodec::AnswerPlain('R'));
    advance(Link::PauseMs - 1);
    step();
    EXPECT_EQ(link.QueuedAnswers(), 0u); // nothing is read during the pause
    advance(1);
    step(); // 8 s of silence: the line is probed first
    EXPECT_FALSE(link.IsPaused());
    EXPECT_EQ(written(), BytesOf(FrameCodec::Probe()));
    step();
    EXPECT_EQ(drainCommands(), std::vector<char>{'R'});
}

TEST_F(LinkFixture, PauseEndsEarlyWhenTheProgrammerIsUnplugged)
{
    connect();
    for (int i = 0; i < 11; ++i)
        link.PressChannels(false, true, false, false);
    step();
    ASSERT_TRUE(link.IsPaused());
    advance(10);
    // The pause ends within this call, without waiting for a step.
    link.SetPortPresent(false);
    EXPECT_FALSE(link.IsPaused());
    link.SetPortPresent(true); // back before the worker stepped: the pause stays over
    EXPECT_FALSE(link.IsPaused());
}

TEST_F(LinkFixture, SignOffRefusesEveryLaterWriteUntilTheNextOpen)
{
    connect();
    ASSERT_TRUE(link.SignOff());
    EXPECT_EQ(written(), (Bytes{'O', 'V', 'K', 0x19 ^ 'K'}));
    EXPECT_TRUE(link.WritesDisabled());
    EXPECT_FALSE(link.RequestVersion());
    EXPECT_FALSE(link.ReadBlock(1));
    EXPECT_FALSE(link.StartWriteAll());
    // A request refused after sign-off returns false but sets no error, unlike a request made
    // after Close, which reports ErrorWrite.
    EXPECT_EQ(link.LastError(), Link::ErrorNone);
    EXPECT_TRUE(written().empty());

    // Closing alone is not what lifts the refusal; the new Open clears it, and requests are
    // accepted again.
    ASSERT_TRUE(link.Close());
    ASSERT_TRUE(link.Open(QStringLiteral("mem")));
    EXPECT_FALSE(link.WritesDisabled());
    EXPECT_TRUE(link.ResetReceiver());
}

TEST_F(LinkFixture, PortFailuresSetTheirCodes)
{
    connect();
    line->failReads = true;
    step();
    EXPECT_EQ(link.LastError(), Link::ErrorRead);
    EXPECT_EQ(link.LastErrorText(), QStringLiteral("reading from the port failed"));
    line->failReads = false;

    line->failWrites = true;
    EXPECT_FALSE(link.ResetReceiver());
    EXPECT_EQ(link.LastError(), Link::ErrorWrite);
    line->failWrites = false;

    ASSERT_TRUE(link.StartReadAll());
    line->failWrites = true;
    // Just past BlockRetryMs the unanswered block is due to be asked for again. If the failed
    // retry left the delay at 0, the worker would spin without sleeping for as long as the port
    // refused writes.
    advance(Link::BlockRetryMs + 1);
    step();                               // the retry cannot be written
    EXPECT_GT(link.NextWakeDelayMs(), 0); // and is not tried again on every wake-up
    // The transfer is ended here so that its retries do not mix with the failures tested below.
    link.StopTransfers();
    line->failWrites = false;

    // A write that takes no bytes also fails the request, and LastWriteEmpty() tells this case
    // apart.
    line->emptyWrites = true;
    EXPECT_FALSE(link.ResetReceiver());
    EXPECT_TRUE(link.LastWriteEmpty());
    line->emptyWrites = false;

    line->failClose = true;
    EXPECT_FALSE(link.Close());
    EXPECT_EQ(link.LastError(), Link::ErrorClose);
    EXPECT_EQ(link.LastErrorText(), QStringLiteral("the port could not be closed"));
    line->failClose = false;
}

TEST_F(LinkFixture, AfterCloseRequestsFailAsUnwritten)
{
    connect();
    ASSERT_TRUE(link.Close());
    EXPECT_FALSE(link.IsRunning());
    EXPECT_FALSE(link.ResetReceiver());
    EXPECT_EQ(link.LastError(), Link::ErrorWrite);
}

} // namespace
