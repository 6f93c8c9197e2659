// The receiver session's rules on the fake clock: the PIN check and access,
// the 10 s no-progress and 30 s lost time-outs, access checked again after a
// reconnection, and the settings write and reset.
#include <algorithm>

#include "core/link/ImageSheetCopy.h"
#include "core/sheet/SettingsSheet.h"
#include "support_session_Fixture.h"

namespace {

using State = ReceiverSession::State;

struct AccessCase
{
    const char* name;
    bool pinRequired;
    std::optional<QString> given;
    State expected;
    int failure;
};

class SessionAccess : public SessionFixture, public ::testing::WithParamInterface<AccessCase>
{
};

} // namespace

TEST_P(SessionAccess, FollowsThePinCheck)
{
    const AccessCase& c = GetParam();
    useReceiver(c.pinRequired ? withPin("24680") : ReceiverOptions());
    ASSERT_TRUE(connect(c.given));
    EXPECT_EQ(session.state(), c.expected);
    EXPECT_EQ(session.failureCode(), c.failure);
    EXPECT_FALSE(session.errorString().contains(QStringLiteral("24680")));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SessionAccess,
    ::testing::Values(AccessCase{"noPin", false, std::nullopt, State::Ready, 0},
                      AccessCase{"noPinNeededButGiven", false, QStringLiteral("11111"), State::Ready, 0},
                      AccessCase{"right", true, QStringLiteral("24680"), State::Ready, 0},
                      AccessCase{"wrong", true, QStringLiteral("11111"), State::Failed, 3},
                      AccessCase{"missing", true, std::nullopt, State::AwaitingPin, 0}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(SessionFixture, AskedPinIsCheckedWhenGiven)
{
    useReceiver(withPin("24680"));
    int asked = 0;
    QObject::connect(&session, &ReceiverSession::pinRequested, [&] { ++asked; });
    ASSERT_TRUE(connect());
    ASSERT_EQ(session.state(), State::AwaitingPin);
    run(60000); // the user takes their time: no time-out while asked
    EXPECT_EQ(session.state(), State::AwaitingPin);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(session.submitPin(QStringLiteral("24680")));
    EXPECT_EQ(session.state(), State::Ready);
}

// The link asks for the settings block once per version answer; a lost
// answer to it is asked for again a second later until the check is through.
TEST_F(SessionFixture, PinCheckIsAskedAgainEverySecond)
{
    useReceiver({});
    ASSERT_TRUE(session.open(QStringLiteral("mem")));
    ASSERT_TRUE(runUntil([&] { return link.Version().known(); }, 2000));
    line->holdAnswers = true; // the settings block does not come
    line->takeWritten();
    run(2500);
    line->holdAnswers = false;
    EXPECT_TRUE(reaches(State::Ready, 1500));
}

TEST_F(SessionFixture, NoAnswerFailsAfterTenSeconds)
{
    ASSERT_TRUE(session.open(QStringLiteral("mem"))); // nothing answers on the line
    const std::int64_t opened = clock.nowMs();
    ASSERT_TRUE(reaches(State::Failed));
    EXPECT_EQ(session.failureCode(), ReceiverSession::FailureLink);
    EXPECT_TRUE(
        session.errorString().startsWith(QStringLiteral("no answer from the receiver on mem within 10 s")))
        << qPrintable(session.errorString());
    EXPECT_GE(failedAt - opened, ReceiverSession::AnswerTimeoutMs);
    EXPECT_LT(failedAt - opened, ReceiverSession::AnswerTimeoutMs + 3000);
}

// A receiver that answers but makes no progress (busy on every block).
TEST_F(SessionFixture, TransferWithoutProgressFailsAfterTenSeconds)
{
    useReceiver({});
    ASSERT_TRUE(connect());
    ReceiverOptions busy;
    busy.BusyProbability = 1.0;
    useReceiver(busy);
    ASSERT_TRUE(session.startReadAll());
    const std::int64_t started = clock.nowMs();
    ASSERT_TRUE(reaches(State::Failed));
    EXPECT_TRUE(session.errorString().contains(QStringLiteral("the receiver's memory")))
        << qPrintable(session.errorString());
    EXPECT_GE(failedAt - started, ReceiverSession::AnswerTimeoutMs);
    EXPECT_LT(failedAt - started, ReceiverSession::AnswerTimeoutMs + 1000);
}

TEST_F(SessionFixture, ReadCompletesWithProgress)
{
    const ReceiverImage memory = ReceiverModel::RandomMemory(4);
    useReceiver({}, memory);
    ASSERT_TRUE(connect());
    std::vector<int> seen;
    int finished = 0;
    QObject::connect(&session, &ReceiverSession::progress, [&](int p) { seen.push_back(p); });
    QObject::connect(&session, &ReceiverSession::operationFinished, [&] { ++finished; });
    ASSERT_TRUE(session.startReadAll());
    ASSERT_TRUE(reaches(State::Ready));
    EXPECT_EQ(finished, 1);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 100);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(link.Image(), memory);
}

// The programmer unplugged during a read: 20 s away do not count against the
// 10 s rule and the read starts again and ends whole; 30 s away fail.
TEST_F(SessionFixture, LostTimeDoesNotCountButThirtySecondsFail)
{
    for (const int awayMs : {20000, 31000}) {
        SCOPED_TRACE(awayMs);
        const ReceiverImage memory = ReceiverModel::RandomMemory(7);
        useReceiver({}, memory);
        ASSERT_TRUE(connect());
        ASSERT_TRUE(session.startReadAll());
        run(300);
        ASSERT_TRUE(link.ReadAllRunning());
        std::int64_t lostAt = -1;
        const auto noteLost = QObject::connect(&session, &ReceiverSession::stateChanged, [&](State s) {
            if (s == State::Lost && lostAt < 0)
                lostAt = clock.nowMs();
        });
        unplug();
        ASSERT_TRUE(reaches(State::Lost, 5000));
        runUntil([&] { return session.state() != State::Lost; }, awayMs);
        if (awayMs > ReceiverSession::LostTimeoutMs) {
            EXPECT_EQ(session.state(), State::Failed);
            EXPECT_EQ(session.failureCode(), ReceiverSession::FailureLink);
            EXPECT_TRUE(session.errorString().contains(QStringLiteral("lost")))
                << qPrintable(session.errorString());
            EXPECT_GE(failedAt - lostAt, ReceiverSession::LostTimeoutMs);
            EXPECT_LT(failedAt - lostAt, ReceiverSession::LostTimeoutMs + 1000);
        } else {
            EXPECT_EQ(session.state(), State::Lost);
            plugIn();
            ASSERT_TRUE(reaches(State::Ready));
            EXPECT_EQ(session.failureCode(), 0) << qPrintable(session.errorString());
            EXPECT_EQ(link.Image(), memory);
        }
        plugIn();
        session.close();
        QObject::disconnect(noteLost);
        failedAt = -1;
    }
}

// A receiver swapped in during an unplug is not written without its own PIN:
// the write stops, the new receiver's PIN is checked, and the session fails.
TEST_F(SessionFixture, SwappedReceiverIsCheckedAgainBeforeTheWriteGoesOn)
{
    useReceiver(withPin("11111"));
    ASSERT_TRUE(connect(QStringLiteral("11111")));
    ASSERT_TRUE(session.readSettingsBlock());
    ASSERT_TRUE(reaches(State::Ready));
    link.WithImage([](ReceiverImage& image) { CopySheetToImage(SettingsSheet(), image); });
    ASSERT_TRUE(session.startWriteAll());
    run(300);

    ASSERT_TRUE(link.WriteAllRunning());

    const ReceiverImage other = ReceiverModel::RandomMemory(9);
    auto swapped = std::make_unique<ReceiverModel>(withPin("22222"), other);
    const ReceiverImage untouched = swapped->memory();
    unplug();
    ASSERT_TRUE(reaches(State::Lost, 5000));
    line->model = swapped.get();
    plugIn();
    // The link's worker runs on its own thread: the reconnection and the new
    // receiver's version answer may all come before the session's next tick.
    for (int t = 0; t < 1000; t += StepMs) {
        link.PollStep();
        clock.advance(StepMs);
    }
    ASSERT_TRUE(reaches(State::Failed));
    EXPECT_EQ(session.failureCode(), ReceiverSession::FailurePin) << qPrintable(session.errorString());
    EXPECT_FALSE(link.WriteAllRunning());
    EXPECT_FALSE(link.WriteAllDone());
    EXPECT_EQ(swapped->memory(), untouched); // not one block of the first receiver's sheet
    line->model = nullptr;
}

// After a reconnection in Ready, the PIN check runs again; a receiver
// needing a PIN where the first needed none is asked for one.
TEST_F(SessionFixture, ReconnectionInReadyChecksThePinAgain)
{
    useReceiver({});
    ASSERT_TRUE(connect());
    auto swapped = std::make_unique<ReceiverModel>(withPin("22222"), ReceiverImage());
    line->holdAnswers = true;
    ASSERT_TRUE(runUntil([&] { return !link.Version().known(); }, 20000));
    line->model = swapped.get();
    line->holdAnswers = false;
    EXPECT_TRUE(reaches(State::AwaitingPin));
    line->model = nullptr;
}

// While held, the press repeats for the button's momentary channels only
// (the first frame carries all of them); nothing follows the release. A
// monitor watching for signals stays up while the receiver answers the
// keep-alive and fails once the receiver goes silent.
TEST_F(SessionFixture, PressHoldsThenReleasesAndIdleWatchFailsADeadMonitor)
{
    ReceiverImage memory;
    memory.SetChannelTransient(0, true); // channel 1 momentary, channel 3 not
    useReceiver({}, memory);
    ASSERT_TRUE(connect());
    ASSERT_TRUE(session.readSettingsBlock());
    ASSERT_TRUE(reaches(State::Ready));
    ASSERT_TRUE(session.press(1, {1, 5, 4, 8}, 600));
    ASSERT_TRUE(reaches(State::Ready));
    EXPECT_EQ(model->lastPressBits(), 1);
    const std::uint64_t frames = model->pressFrames();
    EXPECT_GE(frames, 3u); // 0, 250 and 500 ms
    run(1000);
    EXPECT_EQ(model->pressFrames(), frames);

    session.setWatchIdle(true);
    run(15000);
    EXPECT_EQ(session.state(), State::Ready);
    line->holdAnswers = true;
    const std::int64_t silentAt = clock.nowMs();
    ASSERT_TRUE(reaches(State::Failed, 30000));
    EXPECT_EQ(session.failureCode(), ReceiverSession::FailureLink);
    EXPECT_LE(failedAt - silentAt, ReceiverSession::AnswerTimeoutMs + 5000);
}

TEST_F(SessionFixture, OpenFailureAndRefusedOperations)
{
    EXPECT_FALSE(session.startReadAll());
    EXPECT_FALSE(session.errorString().isEmpty());
    EXPECT_FALSE(session.writeSettingsBlock());
    EXPECT_FALSE(session.resetReceiver());
    line->openFailure = SerialPortError::Kind::Busy;
    EXPECT_FALSE(session.open(QStringLiteral("mem")));
    EXPECT_EQ(session.state(), State::Failed);
    EXPECT_EQ(session.failureCode(), ReceiverSession::FailureLink);
    EXPECT_FALSE(session.errorString().isEmpty());
}

// A port another program holds is tried again a second after each try, on
// the session's own ticks, until it opens; close(), a plain open() or a
// cancel ends the waiting, the cancel keeping the last try's reason.
TEST_F(SessionFixture, OpenRetryingTriesAgainEverySecondUntilItOpensOrIsStopped)
{
    useReceiver(ReceiverOptions());
    const auto opens = [this] {
        std::lock_guard lock(line->mutex);
        return line->opens;
    };
    // A retrying open of the held port, and three more tries, a second apart.
    const auto waitOnHeldPort = [&] {
        line->openFailure = SerialPortError::Kind::Busy;
        const int before = opens();
        EXPECT_FALSE(session.openRetrying(QStringLiteral("mem")));
        EXPECT_TRUE(session.retryingOpen());
        EXPECT_EQ(session.state(), State::Failed);
        EXPECT_TRUE(session.openFailed());
        run(ReceiverSession::OpenRetryMs - 2 * StepMs);
        EXPECT_EQ(opens(), before + 1);
        run(3 * ReceiverSession::OpenRetryMs);
        EXPECT_EQ(opens(), before + 4);
        EXPECT_FALSE(session.isOpen());
        return opens();
    };

    // Freed, the port opens on the next try and no try follows.
    waitOnHeldPort();
    line->openFailure = SerialPortError::Kind::None;
    ASSERT_TRUE(reaches(State::Ready, ReceiverSession::OpenRetryMs + 5000));
    EXPECT_FALSE(session.retryingOpen());
    const int opened = opens();
    run(3 * ReceiverSession::OpenRetryMs);
    EXPECT_EQ(opens(), opened);
    EXPECT_EQ(session.state(), State::Ready);
    session.close();

    struct Stop
    {
        const char* name;
        std::function<void()> stop;
        State after;
        int tries; // by the stop itself
    };
    const Stop stops[] = {
        {"close", [this] { session.close(); }, State::Disconnected, 0},
        {"cancel", [this] { session.cancelOperation(); }, State::Failed, 0},
        {"plain open", [this] { session.open(QStringLiteral("mem")); }, State::Failed, 1},
    };
    for (const Stop& s : stops) {
        SCOPED_TRACE(s.name);
        const int tried = waitOnHeldPort();
        s.stop();
        EXPECT_FALSE(session.retryingOpen());
        EXPECT_EQ(session.state(), s.after);
        if (s.after == State::Failed) {
            EXPECT_EQ(session.failureCode(), ReceiverSession::FailureLink);
            EXPECT_FALSE(session.errorString().isEmpty());
        }
        run(3 * ReceiverSession::OpenRetryMs);
        EXPECT_EQ(opens(), tried + s.tries);
        EXPECT_EQ(session.state(), s.after);
        session.close();
    }
}

// The settings block goes to the receiver and the operation ends on its
// acknowledgement; a new PIN written this way is the session's own from then
// on, so access holds, also after a reconnection.
TEST_F(SessionFixture, SettingsWriteEndsOnTheAcknowledgementAndKeepsAccess)
{
    useReceiver(withPin("24680"), ReceiverModel::RandomMemory(3));
    ASSERT_TRUE(connect(QStringLiteral("24680")));
    ASSERT_TRUE(session.readSettingsBlock());
    ASSERT_TRUE(reaches(State::Ready));
    int finished = 0;
    QObject::connect(&session, &ReceiverSession::operationFinished, [&] { ++finished; });

    ASSERT_TRUE(link.SetPinText(QStringLiteral("13579")));
    link.WithImage([](ReceiverImage& image) { image.SetGlobalCopyLock(true); });
    ASSERT_TRUE(session.writeSettingsBlock());
    EXPECT_EQ(session.state(), State::WritingSettings);
    ASSERT_TRUE(reaches(State::Ready));
    EXPECT_EQ(finished, 1);
    const ReceiverImage held = model->memory();
    EXPECT_TRUE(std::ranges::equal(held.block(0), link.Image().block(0)));
    EXPECT_EQ(held.PinText(), QStringLiteral("13579"));

    unplug();
    ASSERT_TRUE(reaches(State::Lost, 5000));
    plugIn();
    ASSERT_TRUE(runUntil([&] { return session.state() == State::Ready && link.PinCheckDone(); }));
    run(2000);
    EXPECT_EQ(session.state(), State::Ready) << qPrintable(session.errorString());
}

// A receiver that takes the block but never acknowledges it: the block is
// sent again every second, and the no-answer rule ends the session.
TEST_F(SessionFixture, UnacknowledgedSettingsWriteFailsAfterTenSeconds)
{
    useReceiver({});
    ASSERT_TRUE(connect());
    ReceiverOptions deaf;
    deaf.DropProbability = 1.0;
    useReceiver(deaf);
    line->takeWritten();
    ASSERT_TRUE(session.writeSettingsBlock());
    const std::int64_t started = clock.nowMs();
    ASSERT_TRUE(reaches(State::Failed));
    EXPECT_EQ(session.failureCode(), ReceiverSession::FailureLink);
    EXPECT_TRUE(session.errorString().contains(QStringLiteral("settings block")))
        << qPrintable(session.errorString());
    EXPECT_GE(failedAt - started, ReceiverSession::AnswerTimeoutMs);
    EXPECT_LT(failedAt - started, ReceiverSession::AnswerTimeoutMs + 1000);
    const std::vector<std::uint8_t> written = line->takeWritten();
    const std::uint8_t frameStart[] = {'O', 'V', 'S'};
    int writes = 0;
    for (auto at = written.begin();
         (at = std::search(at, written.end(), std::begin(frameStart), std::end(frameStart))) != written.end();
         ++at)
        ++writes;
    EXPECT_GE(writes, 9); // about once a second
    EXPECT_LE(writes, 12);
}

// A receiver swapped in before the acknowledgement never gets the previous
// receiver's settings block.
TEST_F(SessionFixture, SettingsWriteFailsWhenTheReceiverIsReconnected)
{
    useReceiver({});
    ASSERT_TRUE(connect());
    ASSERT_TRUE(session.readSettingsBlock());
    ASSERT_TRUE(reaches(State::Ready));
    line->holdAnswers = true; // the first receiver never acknowledges
    link.WithImage([](ReceiverImage& image) { image.SetGlobalCopyLock(true); });
    ASSERT_TRUE(session.writeSettingsBlock());
    run(300);

    unplug();
    ASSERT_TRUE(reaches(State::Lost, 5000));
    ReceiverModel& swapped = swapReceiver({}, ReceiverModel::RandomMemory(9));
    const ReceiverImage untouched = swapped.memory();
    line->holdAnswers = false;
    plugIn();
    // The worker may get through the reconnection and the whole PIN check
    // before the session's next tick.
    for (int t = 0; t < 1000; t += StepMs) {
        link.PollStep();
        clock.advance(StepMs);
    }
    ASSERT_TRUE(reaches(State::Failed));
    EXPECT_EQ(session.failureCode(), ReceiverSession::FailureLink);
    EXPECT_TRUE(session.errorString().contains(QStringLiteral("reconnected")))
        << qPrintable(session.errorString());
    EXPECT_EQ(swapped.memory(), untouched);
}

// The reset goes out once and ends on the receiver's R; a lost answer is not
// followed by a second reset, and the no-answer rule ends the session.
TEST_F(SessionFixture, ResetEndsOnTheAnswerAndIsNeverRepeated)
{
    useReceiver({});
    ASSERT_TRUE(connect());
    int finished = 0;
    QObject::connect(&session, &ReceiverSession::operationFinished, [&] { ++finished; });
    ASSERT_TRUE(session.resetReceiver());
    EXPECT_EQ(session.state(), State::Resetting);
    ASSERT_TRUE(reaches(State::Ready));
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(model->counters().resets, 1u);

    line->holdAnswers = true;
    ASSERT_TRUE(session.resetReceiver());
    run(1500);
    line->holdAnswers = false;
    ASSERT_TRUE(reaches(State::Failed));
    EXPECT_EQ(model->counters().resets, 2u);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(session.errorString().contains(QStringLiteral("reset"))) << qPrintable(session.errorString());
}
