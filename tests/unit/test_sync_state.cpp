// The sync state of the sheet against the receiver, step by step: a
// receiver read whole at the start (in step), then what the user or the
// line does, and the state, SavedToReceiver and the receiver's memory after
// it. Autosave is on throughout unless a case turns it off.
#include <QTemporaryDir>

#include <functional>
#include <optional>

#include "core/edit/AutosavePolicy.h"
#include "core/edit/SheetEdits.h"
#include "core/link/ImageSheetCopy.h"
#include "core/search/SheetMerge.h"
#include "core/sheet/SheetDocument.h"
#include "support_link_RequestCount.h"
#include "support_session_Fixture.h"

namespace {

using State = ReceiverSession::State;

RemoteRecord remoteRecord(std::uint32_t serial)
{
    RemoteRecord record;
    record.SerialWord = serial;
    record.Counter = 0x0101;
    record.ButtonChannels = {1, 2, 4, 8};
    record.CopyLock = 0;
    return record;
}

ReceiverImage startMemory()
{
    ReceiverImage image;
    image.ResetChannels();
    image.SetChannelTime(1, 44);
    for (int slot = 0; slot < 6; ++slot)
        image.PutRemote(slot, 0x00A0B0C0u + std::uint32_t(slot), 7, 0x1248, false);
    // Beyond the 24 requests of a single-request plan, so the wipe is whole.
    for (int slot = 100; slot < 160; ++slot)
        image.PutRemote(slot, 0x00500000u + std::uint32_t(slot), 3, 0x0001, false);
    return image;
}

// What the receiver holds at the end.
enum class Held
{
    Unchanged, // what it held before the case's steps
    Sheet,     // the sheet
    Wiped,     // no remote at all
    Partly,    // neither: a write was cut short
    Any,       // whatever part of the writes got there
};

class SyncBench;
using Action = std::function<void(SyncBench&)>;

struct SyncCase
{
    const char* name;
    std::vector<Action> steps;
    SyncState state;
    bool saved; // SavedToReceiver
    Held held;
};

class SyncBench : public SessionFixture, public ::testing::WithParamInterface<SyncCase>
{
public:
    // The steps below drive the line as the fixture's own tests do.
    using SessionFixture::line;
    using SessionFixture::plugIn;
    using SessionFixture::reaches;
    using SessionFixture::runUntil;
    using SessionFixture::session;
    using SessionFixture::step;
    using SessionFixture::unplug;

    SyncBench()
    {
        policy.setAsk([this] { return answer; });
    }

    void SetUp() override
    {
        useReceiver({}, startMemory());
        session.setSettingsReadOnAccess(true);
        ASSERT_TRUE(connect());
        ASSERT_TRUE(reaches(State::Ready));
        ASSERT_TRUE(session.startReadAll());
        ASSERT_TRUE(reaches(State::Ready));
        edits.takeWholeRead(session.knownImage());
        ASSERT_EQ(edits.syncState(), SyncState::InStep);
        ASSERT_TRUE(document.savedToReceiver());

        SheetDocument file;
        for (int slot = 0; slot < 3; ++slot)
            file.setRemote(slot, remoteRecord(0x00D00000u + std::uint32_t(slot)));
        ChannelRecord channel = file.channel(2);
        channel.Time = 99;
        file.setChannel(2, channel);
        filePath = dir.filePath(QStringLiteral("file.qel"));
        ASSERT_TRUE(file.writeFile(filePath)) << qPrintable(file.errorString());
    }

    void settle()
    {
        ASSERT_TRUE(runUntil([&] {
            return (session.state() == State::Ready || session.state() == State::Disconnected) &&
                   session.queuedRequests() == 0;
        }));
    }

    void apply(const std::optional<ReceiverNeed>& need)
    {
        if (need)
            policy.apply(*need);
        settle();
    }

    ReceiverImage sheetImage() const
    {
        ReceiverImage image = startMemory();
        CopySheetToImage(document.sheet(), image);
        CopySecurityToImage(document.security(), image);
        return image;
    }

    SheetDocument document;
    SheetEdits edits{document};
    AutosavePolicy policy{edits, session};
    QTemporaryDir dir;
    QString filePath;
    bool answer = false;
};

bool agree(const ReceiverImage& a, const ReceiverImage& b)
{
    for (int slot = 0; slot < ReceiverImage::SlotCount; ++slot)
        if (!sameInReceiver(a.GetRemote(slot), b.GetRemote(slot)))
            return false;
    return std::ranges::equal(a.block(0), b.block(0));
}

// --- The steps ---

void answerYes(SyncBench& b)
{
    b.answer = true;
}

void autosaveOff(SyncBench& b)
{
    b.policy.setAutosave(false);
}

void load(SyncBench& b)
{
    ReceiverNeed need;
    QString error;
    ASSERT_TRUE(b.edits.loadFile(b.filePath, &need, nullptr, &error)) << qPrintable(error);
    b.apply(need);
}

void editSlot4(SyncBench& b)
{
    b.apply(b.edits.setRemote(4, remoteRecord(0x00123456), false));
}

void describeSlot1(SyncBench& b)
{
    RemoteRecord record = b.document.remote(1);
    record.Description.assign(u"Mieszkanie 12");
    b.apply(b.edits.setRemote(1, record, false));
}

void editChannel0(SyncBench& b)
{
    ChannelRecord channel = b.document.channel(0);
    channel.Time = 31;
    b.apply(b.edits.setChannel(0, channel));
}

void undo(SyncBench& b)
{
    b.apply(b.edits.undo(nullptr));
}

void redo(SyncBench& b)
{
    b.apply(b.edits.redo(nullptr));
}

void merge(SyncBench& b)
{
    auto file = std::make_unique<SettingsSheet>();
    file->Remotes[300] = remoteRecord(0x00E00300);
    const MergeAsker asker{[](const QString&) { return ReplaceAnswer::YesAll; }, [](const QString&) {}};
    b.apply(b.edits.mergeFile(b.filePath, *file, QelRecordsHeld::whole(), asker));
}

void readWhole(SyncBench& b)
{
    ASSERT_TRUE(b.session.startReadAll());
    ASSERT_TRUE(b.reaches(State::Ready));
    b.edits.takeWholeRead(b.session.knownImage());
}

void writeWhole(SyncBench& b)
{
    ASSERT_TRUE(b.session.startWriteAll(b.policy.target()));
    ASSERT_TRUE(b.reaches(State::Ready));
}

// A whole write of the sheet (after a declined load) stopped halfway.
void writeWholeCancelled(SyncBench& b)
{
    ASSERT_TRUE(b.session.startWriteAll(b.policy.target()));
    ASSERT_TRUE(b.runUntil([&] { return b.session.transferPercent() >= 40; }));
    b.session.cancelOperation();
    b.settle();
}

void writeWholeFailed(SyncBench& b)
{
    ASSERT_TRUE(b.session.startWriteAll(b.policy.target()));
    ASSERT_TRUE(b.runUntil([&] { return b.session.transferPercent() >= 40; }));
    b.session.abort(ReceiverSession::FailureLink, QStringLiteral("the programmer is gone"));
}

// Single writes queued, and the connection closed before they are answered.
void editThenClose(SyncBench& b)
{
    b.policy.apply(b.edits.setRemote(4, remoteRecord(0x00123456), false));
    b.policy.apply(b.edits.setRemote(5, remoteRecord(0x00123457), false));
    b.step();
    b.session.close();
}

// The programmer pulled out while single writes are out, and plugged back.
void editThenReconnect(SyncBench& b)
{
    b.line->holdAnswers = true;
    b.policy.apply(b.edits.setRemote(4, remoteRecord(0x00123456), false));
    b.step();
    b.unplug();
    ASSERT_TRUE(b.reaches(State::Lost));
    b.line->holdAnswers = false;
    b.plugIn();
    b.settle();
}

void disconnect(SyncBench& b)
{
    b.session.close();
}

void disconnectAndEmpty(SyncBench& b)
{
    b.session.close();
    b.edits.resetToEmpty();
}

void wipe(SyncBench& b, bool factory)
{
    b.edits.clearSheet(factory);
    ASSERT_TRUE(b.policy.wipeReceiver(factory));
    b.settle();
}

} // namespace

TEST_P(SyncBench, FollowsTheSheetAndTheReceiver)
{
    const SyncCase& c = GetParam();
    const ReceiverImage before = model->memory();
    for (const Action& step : c.steps) {
        step(*this);
        if (HasFatalFailure())
            return;
    }
    EXPECT_EQ(edits.syncState(), c.state);
    EXPECT_EQ(document.savedToReceiver(), c.saved);
    const ReceiverImage held = model->memory();
    switch (c.held) {
    case Held::Unchanged:
        EXPECT_EQ(held, before);
        break;
    case Held::Sheet:
        EXPECT_TRUE(agree(held, sheetImage()));
        break;
    case Held::Wiped:
        for (int slot = 0; slot < ReceiverImage::SlotCount; ++slot)
            EXPECT_EQ(held.GetRemote(slot).SerialWord, 0u) << slot;
        break;
    case Held::Partly:
        EXPECT_FALSE(agree(held, before));
        EXPECT_FALSE(agree(held, sheetImage()));
        break;
    case Held::Any:
        break;
    }
    // Whatever the state, the session never claims to know a receiver it does not.
    if (session.knownImageValid()) {
        EXPECT_EQ(session.knownImage(), held);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Transitions, SyncBench,
    ::testing::Values(
        SyncCase{"readIsInStep", {}, SyncState::InStep, true, Held::Unchanged},
        SyncCase{"editInStepIsWritten", {editSlot4}, SyncState::InStep, true, Held::Sheet},
        SyncCase{"loadWrittenIsInStep", {answerYes, load}, SyncState::InStep, true, Held::Sheet},
        SyncCase{"loadDeclinedDiffers", {load}, SyncState::Differs, false, Held::Unchanged},
        // The file's remotes never reach the receiver through a later edit,
        // even one of data the receiver does not keep.
        SyncCase{"descriptionAfterADeclinedLoad",
                 {load, describeSlot1},
                 SyncState::Differs,
                 false,
                 Held::Unchanged},
        SyncCase{"editAfterADeclinedLoad",
                 {load, editSlot4, editChannel0},
                 SyncState::Differs,
                 false,
                 Held::Unchanged},
        // Asked again while the sheet differs, Tak writes all of it.
        SyncCase{"loadAgainWritten", {load, answerYes, load}, SyncState::InStep, true, Held::Sheet},
        SyncCase{"undoAcrossTheReadWrittenAfterADeclinedLoad",
                 {load, undo, answerYes, undo},
                 SyncState::InStep,
                 true,
                 Held::Sheet},
        SyncCase{"undoAcrossTheReadDeclinedDiffers", {undo}, SyncState::Differs, false, Held::Unchanged},
        SyncCase{"editAfterTheUndoAcrossTheRead",
                 {undo, editChannel0},
                 SyncState::Differs,
                 false,
                 Held::Unchanged},
        // Back where the receiver is: in step again, nothing written.
        SyncCase{"redoBackToTheRead", {undo, redo}, SyncState::InStep, true, Held::Unchanged},
        SyncCase{"mergeDeclinedDiffers", {merge}, SyncState::Differs, false, Held::Unchanged},
        SyncCase{"mergeWrittenIsInStep", {answerYes, merge}, SyncState::InStep, true, Held::Sheet},
        SyncCase{"descriptionWithAutosaveOffStays",
                 {autosaveOff, describeSlot1},
                 SyncState::InStep,
                 true,
                 Held::Unchanged},
        SyncCase{"editWithAutosaveOffDiffers",
                 {autosaveOff, editSlot4},
                 SyncState::Differs,
                 false,
                 Held::Unchanged},
        SyncCase{"editWhileDisconnectedDiffers",
                 {disconnect, editSlot4},
                 SyncState::Differs,
                 false,
                 Held::Unchanged},
        SyncCase{"wholeReadAfterADeclinedLoad", {load, readWhole}, SyncState::InStep, true, Held::Unchanged},
        SyncCase{"wholeWriteAfterADeclinedLoad", {load, writeWhole}, SyncState::InStep, true, Held::Sheet},
        SyncCase{"wholeWriteCancelledIsUnknown",
                 {load, writeWholeCancelled},
                 SyncState::Unknown,
                 false,
                 Held::Partly},
        SyncCase{"editWhileUnknownStaysInTheSheet",
                 {load, writeWholeCancelled, editSlot4},
                 SyncState::Unknown,
                 false,
                 Held::Partly},
        SyncCase{
            "wholeWriteFailedIsUnknown", {load, writeWholeFailed}, SyncState::Unknown, false, Held::Partly},
        SyncCase{"writesCutByACloseAreUnknown", {editThenClose}, SyncState::Unknown, false, Held::Any},
        SyncCase{
            "reconnectionMidWriteIsUnknown", {editThenReconnect}, SyncState::Unknown, false, Held::Sheet},
        SyncCase{"wholeWriteAfterUnknownIsInStep",
                 {load, writeWholeCancelled, writeWhole},
                 SyncState::InStep,
                 true,
                 Held::Sheet},
        SyncCase{
            "disconnectResetsToInStep", {load, disconnectAndEmpty}, SyncState::InStep, true, Held::Unchanged},
        SyncCase{"wipeInStep", {[](SyncBench& b) { wipe(b, false); }}, SyncState::InStep, true, Held::Wiped},
        SyncCase{"wipeAfterADeclinedLoad",
                 {load, [](SyncBench& b) { wipe(b, true); }},
                 SyncState::InStep,
                 true,
                 Held::Wiped},
        SyncCase{"wipeWhileUnknown",
                 {load, writeWholeCancelled, [](SyncBench& b) { wipe(b, false); }},
                 SyncState::InStep,
                 true,
                 Held::Wiped}),
    [](const auto& param) { return std::string(param.param.name); });

// The state's signal: once per change, never for the same state again.
TEST_F(SessionFixture, SyncStateSignalsEachChangeOnce)
{
    SheetDocument document;
    SheetEdits edits(document);
    std::vector<SyncState> seen;
    QObject::connect(&edits, &SheetEdits::syncStateChanged,
                     [&seen](SyncState state) { seen.push_back(state); });
    edits.setSyncState(SyncState::InStep);
    EXPECT_TRUE(seen.empty());
    edits.setSyncState(SyncState::Differs);
    edits.setSyncState(SyncState::Differs);
    edits.setSyncState(SyncState::Unknown);
    EXPECT_EQ(seen, (std::vector<SyncState>{SyncState::Differs, SyncState::Unknown}));
    // Never saved to the receiver unless in step.
    edits.setSavedToReceiver(true);
    EXPECT_FALSE(document.savedToReceiver());
    edits.setSyncState(SyncState::InStep);
    edits.setSavedToReceiver(true);
    EXPECT_TRUE(document.savedToReceiver());
}

// A reconnection never changes a sheet that differs: the settings block a
// connection reads stays the session's; a sheet in step takes it.
TEST_F(SessionFixture, TheAccessReadReachesOnlyASheetInStep)
{
    ReceiverImage memory = startMemory();
    memory.SetChannelTime(0, 77);
    memory.SetChannelTransient(3, true);
    useReceiver({}, memory);
    session.setSettingsReadOnAccess(true);
    ASSERT_TRUE(connect());
    ASSERT_TRUE(reaches(State::Ready));

    SheetDocument document;
    SheetEdits edits(document);
    ChannelRecord channel = document.channel(0);
    channel.Time = 12;
    edits.setChannel(0, channel);
    edits.setSyncState(SyncState::Differs);
    EXPECT_FALSE(edits.takeReceiverSettings(session.image()));
    EXPECT_EQ(document.channel(0).Time, 12);
    EXPECT_EQ(document.channel(3).Transient, 0);

    edits.setSyncState(SyncState::InStep);
    EXPECT_TRUE(edits.takeReceiverSettings(session.image()));
    EXPECT_EQ(document.channel(0).Time, 77);
    EXPECT_NE(document.channel(3).Transient, 0);
}

// The pause holds a whole write where it is: no block goes out until it is
// resumed, and the write then completes.
TEST_F(SessionFixture, APausedWholeWriteSendsNothingUntilResumed)
{
    useReceiver({}, startMemory());
    ASSERT_TRUE(connect());
    ASSERT_TRUE(reaches(State::Ready));
    ReceiverImage image = startMemory();
    image.ClearRemotes();
    ASSERT_TRUE(session.startWriteAll(image));
    ASSERT_TRUE(runUntil([&] { return session.transferPercent() >= 20; }));
    session.pauseTransfer();
    run(50); // the block out is answered
    line->takeWritten();
    const int percent = session.transferPercent();
    run(ReceiverSession::AnswerTimeoutMs + 5000);
    EXPECT_EQ(RequestCount(line->takeWritten(), 'S'), 0);
    EXPECT_EQ(session.transferPercent(), percent);
    EXPECT_EQ(session.state(), State::Writing);
    session.resumeTransfer();
    EXPECT_FALSE(session.transferPaused());
    ASSERT_TRUE(reaches(State::Ready));
    EXPECT_EQ(model->memory(), image);
}
