// Autosave over the user's edits: a connected receiver read whole at the
// start, each edit made through SheetEdits and its need applied, then what
// went to the receiver, what was asked, and what the receiver holds.
#include <QTemporaryDir>
#include <algorithm>

#include <functional>
#include <optional>

#include "core/edit/AutosavePolicy.h"
#include "core/edit/SheetEdits.h"
#include "core/link/ImageSheetCopy.h"
#include "core/sheet/SheetDocument.h"
#include "support_session_Fixture.h"

namespace {

using State = ReceiverSession::State;

RemoteRecord remoteRecord(std::uint32_t serial)
{
    RemoteRecord record;
    record.SerialWord = serial;
    record.Counter = 0x1234;
    record.ButtonChannels = {1, 2, 4, 8};
    record.CopyLock = 0;
    return record;
}

// What the receiver holds before the test: a few remotes, its channels, a
// PIN it does not ask for.
ReceiverImage startMemory()
{
    ReceiverImage image;
    image.ResetChannels();
    image.SetChannelTime(0, 12);
    image.SetChannelTransient(0, true);
    image.SetChannelTime(3, 30);
    image.SetPinText(QStringLiteral("24680"));
    for (int slot = 0; slot < 4; ++slot)
        image.PutRemote(slot, 0x00A0B0C0u + std::uint32_t(slot), 7, 0x1248, slot % 2 == 0);
    image.PutRemote(200, 0x00C0FFEEu, 3, 0x0001, false);
    return image;
}

// What the receiver should hold at the end.
enum class Held
{
    Sheet,          // the sheet (and its security) written over the start
    Unchanged,      // what it held before the edit
    UnchangedSlot5, // the same but slot 5, which is the sheet's
};

class AutosaveTable;
using Step = std::function<std::optional<ReceiverNeed>(AutosaveTable&)>;

struct AutosaveCase
{
    const char* name;
    bool autosave;
    bool answer;  // to the question before a rewrite
    Step prepare; // applied with autosave on and settled first; may be empty
    Step edit;
    int singles;
    int blocks;
    int wholes;
    int asked;
    bool saved; // SavedToReceiver at the end
    Held held;
};

class AutosaveTable : public SessionFixture, public ::testing::WithParamInterface<AutosaveCase>
{
public:
    AutosaveTable()
    {
        policy.setAsk([this] {
            ++asked;
            return answer;
        });
        // The owner of the whole write marks the sheet saved when it ends, as the window does.
        policy.setWholeWrite([this](const ReceiverImage& image) {
            ++wholes;
            wholeRunning = session.startWriteAll(image);
            return wholeRunning;
        });
        QObject::connect(&session, &ReceiverSession::operationFinished, [this] {
            if (wholeRunning)
                document.setSavedToReceiver(policy.receiverAgrees());
            wholeRunning = false;
        });
        QObject::connect(&session, &ReceiverSession::remoteWritten, [this] { ++singles; });
        QObject::connect(&session, &ReceiverSession::blockWritten, [this] { ++blocks; });
    }

    void SetUp() override
    {
        useReceiver({}, startMemory());
        ASSERT_TRUE(connect());
        ASSERT_TRUE(session.startReadAll());
        ASSERT_TRUE(reaches(State::Ready));
        edits.takeWholeRead(session.knownImage());
        ASSERT_TRUE(document.savedToReceiver());

        SheetDocument file;
        for (int slot = 10; slot < 13; ++slot)
            file.setRemote(slot, remoteRecord(0x00D00000u + std::uint32_t(slot)));
        filePath = dir.filePath(QStringLiteral("three.qel"));
        ASSERT_TRUE(file.writeFile(filePath)) << qPrintable(file.errorString());
    }

    void applyAndSettle(const Step& step)
    {
        if (!step)
            return;
        if (const std::optional<ReceiverNeed> need = step(*this))
            policy.apply(*need);
        ASSERT_TRUE(
            runUntil([&] { return session.state() == State::Ready && session.queuedRequests() == 0; }));
    }

    std::optional<ReceiverNeed> load()
    {
        ReceiverNeed need;
        QString error;
        EXPECT_TRUE(edits.loadFile(filePath, &need, nullptr, &error)) << qPrintable(error);
        return need;
    }

    // The receiver's memory with the sheet written over it.
    ReceiverImage sheetImage(ReceiverImage image) const
    {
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
    bool wholeRunning = false;
    int asked = 0;
    int wholes = 0;
    int singles = 0;
    int blocks = 0;
};

std::optional<ReceiverNeed> setSlot5(AutosaveTable& bench)
{
    return bench.edits.setRemote(5, remoteRecord(0x00123456), true);
}

std::optional<ReceiverNeed> undo(AutosaveTable& bench)
{
    return bench.edits.undo(nullptr);
}

std::optional<ReceiverNeed> load(AutosaveTable& bench)
{
    return bench.load();
}

std::optional<ReceiverNeed> pasteForty(AutosaveTable& bench)
{
    QList<int> slots;
    QList<RemoteRecord> remotes;
    for (int slot = 100; slot < 140; ++slot) {
        slots.append(slot);
        RemoteRecord record = remoteRecord(0x01020304u + std::uint32_t(slot) * 0x01010101u);
        record.CopyLock = 1;
        remotes.append(record);
    }
    return bench.edits.pasteRemotes(slots, remotes);
}

// The receiver holds the same: every slot alike in the receiver's terms (an
// empty slot is empty whatever its other bytes), the settings block equal.
bool agree(const ReceiverImage& a, const ReceiverImage& b)
{
    for (int slot = 0; slot < ReceiverImage::SlotCount; ++slot)
        if (!sameInReceiver(a.GetRemote(slot), b.GetRemote(slot)))
            return false;
    return std::ranges::equal(a.block(0), b.block(0));
}

} // namespace

TEST_P(AutosaveTable, WritesWhatTheEditChanged)
{
    const AutosaveCase& c = GetParam();
    applyAndSettle(c.prepare);
    const ReceiverImage before = model->memory();
    asked = wholes = singles = blocks = 0;
    policy.setAutosave(c.autosave);
    answer = c.answer;

    applyAndSettle(c.edit);

    EXPECT_EQ(session.failureCode(), 0) << qPrintable(session.errorString());
    EXPECT_TRUE(session.accessGranted());
    EXPECT_EQ(singles, c.singles);
    EXPECT_EQ(blocks, c.blocks);
    EXPECT_EQ(wholes, c.wholes);
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(document.savedToReceiver(), c.saved);
    ReceiverImage expected = before;
    switch (c.held) {
    case Held::Sheet:
        expected = sheetImage(startMemory());
        break;
    case Held::Unchanged:
        break;
    case Held::UnchangedSlot5: {
        const DeviceRemote r = ToDeviceRemote(document.remote(5));
        expected.PutRemote(5, r.SerialWord, r.Counter, r.ChannelMap, r.CopyLock);
        break;
    }
    }
    EXPECT_TRUE(agree(model->memory(), expected));
    EXPECT_EQ(session.knownImage(), model->memory());
    EXPECT_EQ(policy.receiverAgrees(), agree(model->memory(), sheetImage(startMemory())));
}

INSTANTIATE_TEST_SUITE_P(
    Edits, AutosaveTable,
    ::testing::Values(
        AutosaveCase{"setOneRemote", true, false, {}, setSlot5, 1, 0, 0, 0, true, Held::Sheet},
        AutosaveCase{
            "setOneRemoteAutosaveOff", false, false, {}, setSlot5, 0, 0, 0, 0, false, Held::Unchanged},
        AutosaveCase{
            "setRemoteTheReceiverHolds",
            true,
            false,
            {},
            [](AutosaveTable& bench) { return bench.edits.setRemote(2, bench.document.remote(2), false); },
            0,
            0,
            0,
            0,
            true,
            Held::Sheet},
        AutosaveCase{"cutTwo",
                     true,
                     false,
                     {},
                     [](AutosaveTable& bench) {
                         return bench.edits.cutRemotes({0, 1});
                     },
                     2,
                     0,
                     0,
                     0,
                     true,
                     Held::Sheet},
        AutosaveCase{"pasteThree",
                     true,
                     false,
                     {},
                     [](AutosaveTable& bench) {
                         return bench.edits.pasteRemotes(
                             {20, 21, 22}, {remoteRecord(0x111), remoteRecord(0x222), remoteRecord(0x333)});
                     },
                     3,
                     0,
                     0,
                     0,
                     true,
                     Held::Sheet},
        // Two block columns in each of the ten planes.
        AutosaveCase{"pasteFortyAsBlocks", true, false, {}, pasteForty, 0, 20, 0, 0, true, Held::Sheet},
        AutosaveCase{"swap",
                     true,
                     false,
                     {},
                     [](AutosaveTable& bench) { return bench.edits.swapRemotes(0, 3); },
                     2,
                     0,
                     0,
                     0,
                     true,
                     Held::Sheet},
        AutosaveCase{"channelEdit",
                     true,
                     false,
                     {},
                     [](AutosaveTable& bench) {
                         ChannelRecord channel = bench.document.channel(1);
                         channel.Time = 77;
                         return bench.edits.setChannel(1, channel);
                     },
                     0,
                     1,
                     0,
                     0,
                     true,
                     Held::Sheet},
        AutosaveCase{"lockToggle",
                     true,
                     false,
                     {},
                     [](AutosaveTable& bench) { return bench.edits.setAdminLock(true); },
                     0,
                     1,
                     0,
                     0,
                     true,
                     Held::Sheet},
        AutosaveCase{
            "pinChange",
            true,
            false,
            {},
            [](AutosaveTable& bench) { return bench.edits.changePin(true, QStringLiteral("13579")); },
            0,
            1,
            0,
            0,
            true,
            Held::Sheet},
        AutosaveCase{"undoRemoteEdit", true, false, setSlot5, undo, 1, 0, 0, 0, true, Held::Sheet},
        // Back to the empty sheet: the receiver's remotes go one by one, and its
        // settings block (locks and PIN as before the read).
        AutosaveCase{"undoAcrossTheReadYes", true, true, {}, undo, 5, 1, 0, 1, true, Held::Sheet},
        AutosaveCase{"undoAcrossTheReadNo", true, false, {}, undo, 0, 0, 0, 1, false, Held::Unchanged},
        AutosaveCase{
            "undoAcrossTheReadAutosaveOff", false, true, {}, undo, 0, 0, 0, 0, false, Held::Unchanged},
        // The file's remotes that differ go one by one, and the settings block.
        AutosaveCase{"loadYes", true, true, {}, load, 8, 1, 0, 1, true, Held::Sheet},
        AutosaveCase{"loadNo", true, false, {}, load, 0, 0, 0, 1, false, Held::Unchanged},
        // The declined file's remotes stay out of the receiver; only the edited slot goes.
        AutosaveCase{"editAfterADeclinedLoad", true, false, load, setSlot5, 0, 0, 0, 0, false,
                     Held::Unchanged}),
    [](const auto& param) { return std::string(param.param.name); });
