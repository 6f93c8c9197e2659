// The session's queued single requests on the fake clock: what reaches the
// receiver and what the session then knows of it, the order behind a whole
// read, the requests sent again after a busy or lost answer, and what a
// reconnection or a close does to the queue.
#include <algorithm>
#include <string>
#include <vector>

#include "support_link_RequestCount.h"
#include "support_session_Fixture.h"

namespace {

using State = ReceiverSession::State;

DeviceRemote remoteOf(std::uint32_t serial)
{
    return DeviceRemote{serial, 0x1234, 0x2143, true};
}

// image with one block's bytes changed.
ReceiverImage withBlockChanged(ReceiverImage image, int block)
{
    for (std::uint8_t& byte : image.block(block))
        byte = std::uint8_t(byte ^ 0x5A);
    return image;
}

class SessionQueue : public SessionFixture
{
protected:
    SessionQueue()
    {
        QObject::connect(&session, &ReceiverSession::remoteWritten,
                         [this](int slot) { events.push_back("C" + std::to_string(slot)); });
        QObject::connect(&session, &ReceiverSession::blockWritten,
                         [this](int block) { events.push_back("S" + std::to_string(block)); });
        QObject::connect(&session, &ReceiverSession::remoteRead, [this](int slot, const DeviceRemote& r) {
            events.push_back("L" + std::to_string(slot));
            lastRead = r;
        });
        QObject::connect(&session, &ReceiverSession::requestsDropped,
                         [this](int count) { dropped.push_back(count); });
    }

    // Connected and read whole: the receiver's memory is known.
    void connectAndRead(const ReceiverOptions& options, const std::optional<QString>& pin = std::nullopt)
    {
        useReceiver(options, ReceiverModel::RandomMemory(5));
        ASSERT_TRUE(connect(pin));
        ASSERT_EQ(session.state(), State::Ready);
        ASSERT_TRUE(session.startReadAll());
        ASSERT_TRUE(reaches(State::Ready));
        ASSERT_TRUE(session.knownImageValid());
        ASSERT_EQ(session.knownImage(), model->memory());
        events.clear();
    }
    bool settled()
    {
        return runUntil([&] { return session.state() == State::Ready && session.queuedRequests() == 0; });
    }

    std::vector<std::string> events;
    std::vector<int> dropped;
    DeviceRemote lastRead;
};

} // namespace

// A write is known once the receiver has acknowledged it: a block carried
// out whose acknowledgement is lost is sent again a second later and only
// known after that. A read brings what the receiver holds, also where it
// changed behind the session.
TEST_F(SessionQueue, WritesAreKnownOnlyOnceAcknowledged)
{
    connectAndRead({});
    const DeviceRemote a = remoteOf(0x0A0B0C0D);
    ASSERT_TRUE(session.writeRemote(7, a));
    EXPECT_EQ(session.state(), State::Syncing);
    ASSERT_TRUE(settled());
    EXPECT_EQ(model->memory().GetRemote(7), a);
    EXPECT_EQ(session.knownImage(), model->memory());

    const ReceiverImage before = model->memory();
    ReceiverOptions deaf;
    deaf.DropProbability = 1.0; // carried out, the acknowledgement lost
    useReceiver(deaf, before);
    line->takeWritten();
    const ReceiverImage changed = withBlockChanged(before, 40);
    ASSERT_TRUE(session.writeBlock(40, changed));
    run(ReceiverSession::AskAgainMs - 100);
    EXPECT_EQ(model->memory(), changed);
    EXPECT_EQ(session.knownImage(), before);
    EXPECT_EQ(RequestCount(line->takeWritten(), 'S'), 1);
    run(200);
    EXPECT_EQ(RequestCount(line->takeWritten(), 'S'), 1);
    EXPECT_EQ(session.knownImage(), before);
    useReceiver({}, model->memory());
    ASSERT_TRUE(settled());
    EXPECT_EQ(session.knownImage(), changed);

    ReceiverImage behind = model->memory();
    const DeviceRemote b = remoteOf(0x01020304);
    behind.PutRemote(9, b.SerialWord, b.Counter, b.ChannelMap, b.CopyLock);
    model->setMemory(behind);
    ASSERT_TRUE(session.readRemote(9));
    ASSERT_TRUE(settled());
    EXPECT_EQ(lastRead, b);
    EXPECT_EQ(events, (std::vector<std::string>{"C7", "S40", "L9"}));
    EXPECT_EQ(session.knownImage(), model->memory());
    EXPECT_EQ(session.failureCode(), 0) << qPrintable(session.errorString());
}

// A busy receiver carries nothing out: the request goes again until it is
// taken, and only then is the block known.
TEST_F(SessionQueue, BusyAnswersSendTheRequestAgain)
{
    connectAndRead({});
    const ReceiverImage before = model->memory();
    ReceiverOptions busy;
    busy.BusyProbability = 1.0;
    useReceiver(busy, before);
    line->takeWritten();
    const ReceiverImage changed = withBlockChanged(before, 100);
    ASSERT_TRUE(session.writeBlock(100, changed));
    run(300);
    EXPECT_GE(model->counters().busy, 3u);
    EXPECT_GE(RequestCount(line->takeWritten(), 'S'), 3);
    EXPECT_EQ(model->memory(), before);
    EXPECT_EQ(session.knownImage(), before);
    EXPECT_TRUE(events.empty());

    useReceiver({}, before);
    ASSERT_TRUE(settled());
    EXPECT_EQ(events, (std::vector<std::string>{"S100"}));
    EXPECT_EQ(model->memory(), changed);
    EXPECT_EQ(session.knownImage(), changed);
}

// Requests queued while a whole read runs wait for it (the read's image is
// the receiver's as it was) and then go out in the order they were queued.
TEST_F(SessionQueue, RequestsQueuedDuringAReadGoAfterItInOrder)
{
    const ReceiverImage memory = ReceiverModel::RandomMemory(8);
    useReceiver({}, memory);
    ASSERT_TRUE(connect());
    ASSERT_TRUE(session.startReadAll());
    run(200);
    ASSERT_EQ(session.state(), State::Reading);

    const DeviceRemote a = remoteOf(0x0A0B0C0D);
    const DeviceRemote b = remoteOf(0x11223344);
    const ReceiverImage changed = withBlockChanged(memory, 150);
    ASSERT_TRUE(session.writeRemote(3, a));
    ASSERT_TRUE(session.readRemote(3));
    ASSERT_TRUE(session.writeBlock(150, changed));
    ASSERT_TRUE(session.writeRemote(700, b));
    EXPECT_EQ(session.queuedRequests(), 4);

    ReceiverImage readImage;
    ReceiverImage heldAfterRead;
    int finished = 0;
    QObject::connect(&session, &ReceiverSession::operationFinished, [&] {
        if (++finished == 1) {
            readImage = session.knownImage();
            heldAfterRead = model->memory();
        }
    });
    ASSERT_TRUE(settled());
    EXPECT_EQ(readImage, memory);
    EXPECT_EQ(heldAfterRead, memory);
    EXPECT_EQ(events, (std::vector<std::string>{"C3", "L3", "S150", "C700"}));
    EXPECT_EQ(lastRead, a);
    EXPECT_EQ(model->memory().GetRemote(700), b);
    EXPECT_EQ(session.knownImage(), model->memory());
}

// The programmer is unplugged with requests in the queue: nothing more goes
// out until the receiver's PIN is checked again, here the PIN a settings
// block written through the queue has set, and then the queue finishes. What
// the receiver holds is no longer known.
TEST_F(SessionQueue, ReconnectionHoldsTheQueueUntilThePinCheck)
{
    connectAndRead(withPin("24680"), QStringLiteral("24680"));
    ReceiverImage newPin = session.knownImage();
    ASSERT_TRUE(newPin.SetPinText(QStringLiteral("13579")));
    ASSERT_TRUE(session.writeBlock(0, newPin));
    ASSERT_TRUE(settled());
    ASSERT_EQ(model->memory().PinText(), QStringLiteral("13579"));

    const DeviceRemote a = remoteOf(0x0A0B0C0D);
    const DeviceRemote b = remoteOf(0x11223344);
    const ReceiverImage changed = withBlockChanged(model->memory(), 60);
    line->holdAnswers = true;
    ASSERT_TRUE(session.writeRemote(1, a));
    ASSERT_TRUE(session.writeRemote(2, b));
    ASSERT_TRUE(session.writeBlock(60, changed));
    run(300);
    unplug();
    ASSERT_TRUE(reaches(State::Lost, 5000));
    EXPECT_FALSE(session.knownImageValid());
    run(2000); // away long enough for the request in flight to be due again
    line->holdAnswers = false;
    line->takeWritten();
    plugIn();

    int early = 0;
    ASSERT_TRUE(runUntil(
        [&] {
            if (link.PinCheckDone())
                return true;
            const std::vector<std::uint8_t> written = line->takeWritten();
            early += RequestCount(written, 'C') + RequestCount(written, 'S');
            return false;
        },
        10000));
    EXPECT_EQ(early, 0);
    ASSERT_TRUE(settled());
    EXPECT_EQ(session.failureCode(), 0) << qPrintable(session.errorString());
    EXPECT_TRUE(dropped.empty());
    const ReceiverImage held = model->memory();
    EXPECT_EQ(held.GetRemote(1), a);
    EXPECT_EQ(held.GetRemote(2), b);
    EXPECT_TRUE(std::ranges::equal(held.block(60), changed.block(60)));
    EXPECT_FALSE(session.knownImageValid());
}

// A new PIN the receiver took while its acknowledgement was lost to an
// unplug: the receiver asks for the new PIN after the reconnection, and the
// session, which queued that PIN itself, keeps access.
TEST_F(SessionQueue, PinChangeWhoseAnswerWasLostKeepsAccess)
{
    connectAndRead(withPin("24680"), QStringLiteral("24680"));
    ReceiverImage newPin = session.knownImage();
    ASSERT_TRUE(newPin.SetPinText(QStringLiteral("13579")));
    line->holdAnswers = true;
    ASSERT_TRUE(session.writeBlock(0, newPin));
    ASSERT_TRUE(runUntil([&] { return model->memory().PinText() == QStringLiteral("13579"); }));
    unplug();
    ASSERT_TRUE(reaches(State::Lost, 5000));
    line->holdAnswers = false;
    line->takeWritten();
    plugIn();
    ASSERT_TRUE(settled());
    EXPECT_EQ(session.failureCode(), 0) << qPrintable(session.errorString());
    EXPECT_TRUE(session.accessGranted());
    EXPECT_EQ(model->memory().PinText(), QStringLiteral("13579"));
}

// Another receiver plugged in meanwhile, with a PIN of its own: the worker
// gets through its PIN check before the session's next tick, and still not
// one queued request reaches it.
TEST_F(SessionQueue, SwappedReceiverGetsNoneOfTheQueue)
{
    connectAndRead(withPin("24680"), QStringLiteral("24680"));
    line->holdAnswers = true;
    ASSERT_TRUE(session.writeRemote(1, remoteOf(0x0A0B0C0D)));
    ASSERT_TRUE(session.writeRemote(2, remoteOf(0x11223344)));
    ASSERT_TRUE(session.writeBlock(60, withBlockChanged(model->memory(), 60)));
    run(300);
    unplug();
    ASSERT_TRUE(reaches(State::Lost, 5000));

    ReceiverModel& swapped = swapReceiver(withPin("11111"), ReceiverModel::RandomMemory(9));
    const ReceiverImage untouched = swapped.memory();
    line->holdAnswers = false;
    plugIn();
    for (int t = 0; t < 1000; t += StepMs) {
        link.PollStep();
        clock.advance(StepMs);
    }
    ASSERT_TRUE(reaches(State::Failed));
    EXPECT_EQ(session.failureCode(), ReceiverSession::FailurePin) << qPrintable(session.errorString());
    EXPECT_EQ(dropped, (std::vector<int>{3}));
    EXPECT_EQ(swapped.memory(), untouched);
}

// A line that goes silent long enough makes the link reconnect by itself
// (the port reopens at once); whichever receiver answers then is not the
// one whose memory the session knew.
TEST_F(SessionQueue, SilentReconnectionForgetsTheKnownImage)
{
    connectAndRead({});
    line->holdAnswers = true;
    ASSERT_TRUE(runUntil([&] { return !link.Version().known(); }, 20000));
    swapReceiver({}, ReceiverModel::RandomMemory(9));
    line->holdAnswers = false;
    ASSERT_TRUE(runUntil([&] { return session.state() == State::Ready && link.PinCheckDone(); }));
    EXPECT_FALSE(session.knownImageValid());
}

// Closing drops what is still queued, says how much, and forgets the
// receiver; without a connection nothing is queued.
TEST_F(SessionQueue, CloseDropsTheQueue)
{
    connectAndRead({});
    line->holdAnswers = true;
    ASSERT_TRUE(session.writeRemote(1, remoteOf(0x0A0B0C0D)));
    ASSERT_TRUE(session.readRemote(2));
    ASSERT_TRUE(session.writeBlock(60, withBlockChanged(model->memory(), 60)));
    run(300);
    session.close();
    EXPECT_EQ(dropped, (std::vector<int>{3}));
    EXPECT_EQ(session.queuedRequests(), 0);
    EXPECT_EQ(session.state(), State::Disconnected);
    EXPECT_FALSE(session.knownImageValid());
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(session.writeRemote(1, remoteOf(0x0A0B0C0D)));
    EXPECT_EQ(session.queuedRequests(), 0);
}
