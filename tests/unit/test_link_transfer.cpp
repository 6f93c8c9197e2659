#include "support_link_Fixture.h"

#include <QThread>

#include <algorithm>
#include <chrono>
#include <functional>
#include <mutex>

#include "core/link/ReceiverModel.h"

namespace {

using Link = Qel_Orv_Wr727Tx;

ReceiverOptions Faulty(std::uint64_t seed)
{
    ReceiverOptions options;
    options.DropProbability = 0.1;
    options.CorruptProbability = 0.01;
    options.BusyProbability = 0.05;
    options.LateProbability = 0.05; // a slow USB hub
    options.LateMs = 300;
    options.Seed = seed;
    return options;
}

class InProcessTransfer : public LinkFixture
{
protected:
    // Steps the worker, 10 ms of fake time per step, until done or the ceiling.
    bool runUntil(const std::function<bool()>& done, int maxSteps = 20000)
    {
        for (int i = 0; i < maxSteps; ++i) {
            if (done())
                return true;
            step();
            advance(10);
        }
        return done();
    }
};

// Late answers, lost answers, corrupted answers and busy answers together: the
// image and the receiver end up byte-exact, whatever arrives when.
TEST_F(InProcessTransfer, WholeReadAndWriteAreByteExactThroughFaults)
{
    for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
        ReceiverModel model(Faulty(seed), ReceiverModel::RandomMemory(seed));
        line->model = &model;
        ASSERT_TRUE(link.Open(QStringLiteral("mem")));
        ASSERT_TRUE(runUntil([&] { return link.PinCheckDone(); }));

        ASSERT_TRUE(link.StartReadAll());
        ASSERT_TRUE(runUntil([&] { return link.ReadAllDone(); })) << "seed " << seed;
        EXPECT_FALSE(link.ReadAllRunning());
        EXPECT_EQ(link.Image(), model.memory());

        const ReceiverImage wanted = ReceiverModel::RandomMemory(seed + 100);
        link.SetImage(wanted);
        ASSERT_TRUE(link.StartWriteAll());
        ASSERT_TRUE(runUntil([&] { return link.WriteAllDone(); })) << "seed " << seed;
        EXPECT_EQ(model.memory(), wanted);
        const auto counters = model.counters();
        EXPECT_GT(counters.late, 0u);
        EXPECT_GT(counters.dropped, 0u);
        EXPECT_GT(counters.corrupted + counters.busy, 0u);
        EXPECT_GT(link.DroppedAnswers(), 0u); // late answers did arrive after their retry

        ASSERT_TRUE(link.SignOff());
        ASSERT_TRUE(link.Close());
        EXPECT_FALSE(model.awake());
    }
}

TEST_F(InProcessTransfer, RemoteSignalsDuringATransferReachTheQueue)
{
    ReceiverImage memory = ReceiverModel::RandomMemory(7);
    memory.PutRemote(0, 0x40000000u | 31337, 1, 0x0001, false);
    ReceiverModel model({}, memory);
    line->model = &model;
    ASSERT_TRUE(link.Open(QStringLiteral("mem")));
    ASSERT_TRUE(runUntil([&] { return link.PinCheckDone(); }));
    ASSERT_TRUE(link.StartReadAll());
    std::vector<char> commands;
    for (int i = 0; i < 3; ++i) {
        step();
        line->push(model.press(0x40000000u | 31337, 2));
        line->push(model.press(999, 4));
    }
    ASSERT_TRUE(runUntil([&] { return link.ReadAllDone(); }));
    int signals = 0;
    while (const AnswerFrame* f = link.PopAnswer()) {
        if (f->command() == 'T') {
            EXPECT_EQ(f->slot(), 0);
            EXPECT_EQ(f->button(), 2);
            ++signals;
        } else if (f->command() == 'N') {
            EXPECT_EQ(f->button(), 4);
            ++signals;
        }
    }
    EXPECT_EQ(signals, 6);
    EXPECT_EQ(link.Image(), model.memory());
}

TEST_F(InProcessTransfer, UnplugInTheMiddleOfATransferIsRidden)
{
    ReceiverModel model(Faulty(21), ReceiverModel::RandomMemory(21));
    line->model = &model;
    ASSERT_TRUE(link.Open(QStringLiteral("mem")));
    ASSERT_TRUE(runUntil([&] { return link.PinCheckDone(); }));

    const auto unplugDuring = [&](const std::function<bool()>& done) {
        ASSERT_TRUE(runUntil([&] { return link.TransferPercent() >= 40; }));
        // The programmer is pulled out: its port fails and leaves the system's list.
        line->failWrites = true;
        line->failReads = true;
        line->openFailure = SerialPortError::Kind::NotFound;
        link.SetPortPresent(false);
        ASSERT_TRUE(runUntil([&] { return link.IsReconnecting(); }));
        const int opens = line->opens;
        runUntil([] { return false; }, 300); // 3 s without the port
        EXPECT_EQ(line->opens, opens);
        line->failWrites = false;
        line->failReads = false;
        line->openFailure = SerialPortError::Kind::None;
        link.SetPortPresent(true);
        ASSERT_TRUE(runUntil(done));
        EXPECT_GT(line->opens, opens);
    };

    ASSERT_TRUE(link.StartReadAll());
    unplugDuring([&] { return link.ReadAllDone(); });
    EXPECT_EQ(link.Image(), model.memory());

    const ReceiverImage wanted = ReceiverModel::RandomMemory(22);
    link.SetImage(wanted);
    ASSERT_TRUE(link.StartWriteAll());
    unplugDuring([&] { return link.WriteAllDone(); });
    EXPECT_EQ(model.memory(), wanted);
}

struct SwapCase
{
    const char* name;
    bool swapped;            // a different receiver is plugged in
    bool settingsAnswerLost; // the first answer to the PIN check's read goes missing
};

class ReconnectDuringWrite : public InProcessTransfer, public ::testing::WithParamInterface<SwapCase>
{
};

// After an unplug during a whole write, the receiver on the line may be
// another one: not one block goes to it until its settings block (its PIN)
// has been read; then the write goes on where it was.
TEST_P(ReconnectDuringWrite, NoBlockBeforeTheNewPinIsRead)
{
    const SwapCase& c = GetParam();
    ReceiverModel first({}, ReceiverModel::RandomMemory(31));
    ReceiverOptions pinned;
    pinned.Pin = QStringLiteral("22222");
    pinned.PinRequired = true;
    ReceiverModel other(pinned, ReceiverModel::RandomMemory(33));
    line->model = &first;
    ASSERT_TRUE(link.Open(QStringLiteral("mem")));
    ASSERT_TRUE(runUntil([&] { return link.PinCheckDone(); }));

    const ReceiverImage wanted = ReceiverModel::RandomMemory(32);
    link.SetImage(wanted);
    ASSERT_TRUE(link.StartWriteAll());
    ASSERT_TRUE(runUntil([&] { return link.TransferPercent() >= 20; }));

    line->failWrites = true;
    line->failReads = true;
    line->openFailure = SerialPortError::Kind::NotFound;
    link.SetPortPresent(false);
    ASSERT_TRUE(runUntil([&] { return link.IsReconnecting(); }));
    ReceiverModel& plugged = c.swapped ? other : first;
    line->model = &plugged;
    line->failWrites = false;
    line->failReads = false;
    line->openFailure = SerialPortError::Kind::None;
    link.SetPortPresent(true);
    ASSERT_TRUE(runUntil([&] { return !link.IsReconnecting(); }));
    written();

    // While the PIN is unchecked, a step may not change the receiver's memory;
    // the step that reads the settings block may send the next block after it.
    bool dropped = !c.settingsAnswerLost;
    for (int i = 0; i < 1000 && !link.PinCheckDone(); ++i) {
        if (!dropped && link.Version().known()) {
            std::lock_guard lock(line->mutex); // the settings block's answer goes missing
            line->incoming.clear();
            line->delayed.clear();
            dropped = true;
        }
        const ReceiverImage before = plugged.memory();
        step();
        advance(10);
        if (!link.PinCheckDone()) {
            ASSERT_EQ(plugged.memory(), before) << "a block reached the receiver before its PIN was read";
        }
    }
    ASSERT_TRUE(link.PinCheckDone());
    EXPECT_TRUE(link.WriteAllRunning());
    // The link asks again for a settings block whose answer went missing.
    const Bytes sent = written();
    const Bytes settingsRead = BytesOf(FrameCodec::ReadBlock(0));
    int settingsReads = 0;
    for (auto it = sent.begin();
         (it = std::search(it, sent.end(), settingsRead.begin(), settingsRead.end())) != sent.end(); ++it)
        ++settingsReads;
    EXPECT_GE(settingsReads, c.settingsAnswerLost ? 2 : 1);
    if (c.swapped) {
        EXPECT_TRUE(link.PinRequired());
        EXPECT_EQ(link.PinText(), QStringLiteral("22222"));
    }

    ASSERT_TRUE(runUntil([&] { return link.WriteAllDone(); }));
    if (!c.swapped) {
        EXPECT_EQ(first.memory(), wanted);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReconnectDuringWrite,
                         ::testing::Values(SwapCase{"sameReceiver", false, false},
                                           SwapCase{"otherReceiver", true, false},
                                           SwapCase{"otherReceiverSettingsAnswerLost", true, true}),
                         [](const auto& param) { return std::string(param.param.name); });

// The real worker thread and the real clock: requests from this thread are
// handed to the worker, which waits in the port's read in between.
TEST(ThreadedLink, WholeReadWriteAndVirtualPress)
{
    auto line = std::make_shared<MemoryLine>();
    ReceiverModel model({}, ReceiverModel::RandomMemory(11));
    line->model = &model;
    Qel_Orv_Wr727Tx link(MemorySerialPort::factory(line));

    const auto waitFor = [](const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done() && std::chrono::steady_clock::now() < until)
            QThread::msleep(5);
        return done();
    };

    ASSERT_TRUE(link.Open(QStringLiteral("mem")));
    ASSERT_TRUE(waitFor([&] { return link.PinCheckDone(); }));
    EXPECT_EQ(link.Version().Major, 2);
    ASSERT_TRUE(link.StartReadAll());
    ASSERT_TRUE(waitFor([&] { return link.ReadAllDone(); }));
    EXPECT_EQ(link.Image(), model.memory());

    const ReceiverImage wanted = ReceiverModel::RandomMemory(12);
    link.SetImage(wanted);
    ASSERT_TRUE(link.StartWriteAll());
    ASSERT_TRUE(waitFor([&] { return link.WriteAllDone(); }));
    EXPECT_EQ(model.memory(), wanted);

    link.VirtualPress(0, {0x1, 0, 0, 0});
    ASSERT_TRUE(waitFor([&] { return model.pressFrames() > 0; }));
    link.VirtualRelease();
    EXPECT_EQ(model.lastPressBits(), 0x01);

    ASSERT_TRUE(link.SignOff());
    ASSERT_TRUE(link.Close());
    EXPECT_FALSE(link.IsRunning());
    EXPECT_FALSE(model.awake());
}

TEST(ThreadedLink, OpenFailureEndsTheWorker)
{
    auto line = std::make_shared<MemoryLine>();
    line->openFailure = SerialPortError::Kind::Busy;
    Qel_Orv_Wr727Tx link(MemorySerialPort::factory(line));
    EXPECT_FALSE(link.Open(QStringLiteral("mem")));
    EXPECT_EQ(link.LastError(), Qel_Orv_Wr727Tx::ErrorOpen);
    EXPECT_EQ(link.LastOpenError().kind, SerialPortError::Kind::Busy);
    EXPECT_FALSE(link.IsRunning());
    EXPECT_FALSE(link.ResetReceiver());
}

} // namespace
