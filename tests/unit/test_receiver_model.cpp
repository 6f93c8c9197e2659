/*
 * Feeds request frames to a simulated receiver and compares its answers with the bytes FrameCodec
 * builds for the expected reply. The model keeps state between calls, namely its memory image,
 * whether it is awake, a partly received frame and its counters, so the order of requests within a
 * test matters. press() yields a frame that no request asked for. The last two tests switch on
 * faults: a block stored wrongly, then lost, damaged and busy answers drawn from a seed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/link/FrameCodec.h"
#include "core/link/ReceiverModel.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Only the first size bytes of the buffer belong to the frame.
Bytes bytesOf(const FrameCodec::Encoded& e)
{
    return Bytes(e.bytes.begin(), e.bytes.begin() + std::ptrdiff_t(e.size));
}

Bytes feed(ReceiverModel& model, const FrameCodec::Encoded& request)
{
    return model.feed(request.span());
}

TEST(ReceiverModel, AnswersEveryRequestAsTheLinkExpects)
{
    ReceiverOptions options;
    options.VersionMajor = 2;
    options.VersionMinor = 7;
    ReceiverImage memory = ReceiverModel::RandomMemory(3);
    ReceiverModel model(options, memory);

    EXPECT_EQ(feed(model, FrameCodec::RequestVersion()), bytesOf(FrameCodec::AnswerVersion(false, 2, 7)));
    EXPECT_EQ(feed(model, FrameCodec::Probe()), bytesOf(FrameCodec::AnswerPlain('A')));
    EXPECT_TRUE(feed(model, FrameCodec::Alive()).empty());
    EXPECT_EQ(feed(model, FrameCodec::ResetReceiver()), bytesOf(FrameCodec::AnswerPlain('R')));
    // The local image still matches here because nothing has been written yet.
    EXPECT_EQ(feed(model, FrameCodec::ReadBlock(7)),
              bytesOf(FrameCodec::AnswerBlock(memory.block(7).first<32>())));
    // Blocks run from 0 to 220, as 32 + 704 * 10 bytes make 221 blocks of 32. The first number
    // past the end is refused.
    EXPECT_EQ(feed(model, FrameCodec::ReadBlock(221)), bytesOf(FrameCodec::AnswerPlain('B')));

    std::array<std::uint8_t, 32> data{};
    data.fill(0x5A);
    EXPECT_EQ(feed(model, FrameCodec::WriteBlock(220, data)), bytesOf(FrameCodec::AnswerPlain('Y')));
    EXPECT_TRUE(std::equal(data.begin(), data.end(), model.memory().block(220).begin()));

    EXPECT_EQ(feed(model, FrameCodec::WriteRemote(9, 0x40000123u, 7, 0x4321, true)),
              bytesOf(FrameCodec::AnswerPlain('Y')));
    EXPECT_EQ(model.memory().GetRemote(9), (DeviceRemote{0x40000123u, 7, 0x4321, true}));
    // The answer carries the copy lock in the top bit of the word: 0x40000123 + 0x80000000. The
    // counter appears twice, like its two copies in memory.
    EXPECT_EQ(feed(model, FrameCodec::ReadRemote(9)),
              bytesOf(FrameCodec::AnswerRemote(0xC0000123u, 7, 7, 0x4321)));

    EXPECT_TRUE(feed(model, FrameCodec::PressChannels(false, true, false, true)).empty());
    // The second and fourth arguments are bits 1 and 3: 2 + 8 = 0x0A.
    EXPECT_EQ(model.lastPressBits(), 0x0A);
    EXPECT_EQ(model.pressFrames(), 1u);

    options.Multi = true;
    ReceiverModel multi(options);
    EXPECT_EQ(feed(multi, FrameCodec::RequestVersion()), bytesOf(FrameCodec::AnswerVersion(true, 2, 7)));
}

TEST(ReceiverModel, SignOffSilencesItUntilTheWakeByte)
{
    ReceiverModel model;
    EXPECT_TRUE(feed(model, FrameCodec::SignOff()).empty());
    EXPECT_FALSE(model.awake());
    EXPECT_TRUE(feed(model, FrameCodec::RequestVersion()).empty());
    EXPECT_TRUE(model.press(1, 1).empty());

    // A 0x5A inside a frame is data, not a wake-up.
    std::array<std::uint8_t, 32> data{};
    data.fill('Z');
    EXPECT_TRUE(feed(model, FrameCodec::WriteBlock(3, data)).empty());
    // Even asleep the model has to follow frame boundaries, otherwise this payload would wake it.
    EXPECT_FALSE(model.awake());
    EXPECT_EQ(model.memory().block(3)[0], 0); // ignored while asleep

    // The wake byte works at once, so a request in the same feed is answered.
    Bytes wakeAndAsk = {'Z'};
    const Bytes v = bytesOf(FrameCodec::RequestVersion());
    wakeAndAsk.insert(wakeAndAsk.end(), v.begin(), v.end());
    EXPECT_EQ(model.feed(wakeAndAsk).size(), 5u);
    EXPECT_TRUE(model.awake());
}

TEST(ReceiverModel, FindsRequestsAmongGarbageAndInPieces)
{
    ReceiverModel model;
    Bytes stream = {0x00, 'O', 'O', 'V', 'X', 'O', 'V'}; // a stray mark with an unknown letter
    const Bytes e = bytesOf(FrameCodec::ReadBlock(0));
    stream.insert(stream.end(), e.begin(), e.end());
    Bytes bad = bytesOf(FrameCodec::RequestVersion());
    // With one bit flipped the frame fails its checksum; it is counted and left unanswered.
    bad[3] ^= 1;
    stream.insert(stream.end(), bad.begin(), bad.end());

    Bytes out;
    // One byte at a time, so a frame is complete only after several calls and the model must keep
    // what it has so far.
    for (std::uint8_t b : stream) {
        const Bytes part = model.feed({&b, 1});
        out.insert(out.end(), part.begin(), part.end());
    }
    EXPECT_EQ(out.size(), 36u); // the E answer; the bad V is ignored
    EXPECT_EQ(model.counters().badChecksums, 1u);
}

TEST(ReceiverModel, PressGivesTForAStoredRemoteAndNOtherwise)
{
    ReceiverImage memory;
    memory.PutRemote(5, 0x40000000u | 777, 10, 0x0001, true);
    ReceiverModel model({}, memory);

    const Bytes t = model.press(0x40000000u | 777, 3);
    // Counter 10 goes up to 11, button 3 is sent as the bit 1 << 2 = 4, and 5 is the slot.
    EXPECT_EQ(t, bytesOf(FrameCodec::AnswerKnownRemote(0x40000000u | 777, 11, 4, 5)));
    EXPECT_EQ(model.memory().GetRemote(5).Counter, 11);

    const Bytes n = model.press(777, 1); // the same number without the Multi flag is another remote
    EXPECT_EQ(n, bytesOf(FrameCodec::AnswerUnknownRemote(777, 1, 1)));
    // Buttons are 1 to 4; 5 and 0 send nothing.
    EXPECT_TRUE(model.press(777, 5).empty());
    EXPECT_TRUE(model.press(777, 0).empty());
}

TEST(ReceiverModel, OptionsSetPinAndPinRequired)
{
    ReceiverOptions options;
    options.Pin = QStringLiteral("13579");
    options.PinRequired = true;
    // Options are applied over the given memory, so they win over whatever PIN it had.
    ReceiverModel model(options, ReceiverModel::RandomMemory(1));
    EXPECT_EQ(model.memory().PinText(), QStringLiteral("13579"));
    EXPECT_TRUE(model.memory().PinRequired());
}

// A failing memory: the chosen remote block is acknowledged but kept with
// one bit flipped; every other block, and the settings block, as written.
TEST(ReceiverModel, StoreFaultKeepsOneBlockWrongly)
{
    ReceiverOptions options;
    options.StoreFaultBlock = 37;
    ReceiverModel model(options);
    std::array<std::uint8_t, 32> data{};
    data.fill(0x5A);
    // The settings block, the neighbour just below the fault, and the faulty block itself.
    for (const int block : {0, 36, 37}) {
        SCOPED_TRACE(block);
        EXPECT_EQ(feed(model, FrameCodec::WriteBlock(block, data)), bytesOf(FrameCodec::AnswerPlain('Y')));
        // Block 37 gets the same acknowledgement, so only its memory shows the fault: 0x5B where
        // the first 0x5A should be.
        std::array<std::uint8_t, 32> expected = data;
        if (block == 37)
            expected[0] ^= std::uint8_t{0x01};
        EXPECT_TRUE(std::ranges::equal(model.memory().block(block), expected));
    }
    EXPECT_EQ(model.counters().storeFaults, 1u);
}

TEST(ReceiverModel, FaultsFollowTheirSeed)
{
    ReceiverOptions options;
    options.DropProbability = 0.3;
    options.CorruptProbability = 0.2;
    options.BusyProbability = 0.2;
    options.Seed = 42;
    // Each run builds a fresh model, so the random sequence starts again from the seed and both
    // runs must see the same faults.
    const auto run = [&options] {
        ReceiverModel model(options, ReceiverModel::RandomMemory(9));
        Bytes all;
        for (int b = 0; b < 221; ++b) {
            const Bytes part = model.feed(FrameCodec::ReadBlock(b).span());
            all.insert(all.end(), part.begin(), part.end());
        }
        return std::make_pair(all, model.counters());
    };
    const auto [first, counters] = run();
    EXPECT_EQ(run().first, first);
    EXPECT_GT(counters.dropped, 0u);
    EXPECT_GT(counters.corrupted, 0u);
    EXPECT_GT(counters.busy, 0u);
}

} // namespace
