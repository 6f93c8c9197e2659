// Restore points: whatever the steps, a restore that starts from a cached
// restore point gives exactly what the replay from the checkpoint gives.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "core/sheet/History.h"
#include "core/sheet/HistoryPayload.h"

namespace {

class RandomSteps
{
public:
    explicit RandomSteps(unsigned seed) : m_random(seed) {}

    // Gives 0 to n - 1. n must be at least 1, since a distribution whose upper bound is below its
    // lower one is undefined.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }

    RemoteRecord remote()
    {
        RemoteRecord r;
        r.Description.assign(QStringLiteral("Pilot %1").arg(below(1000)));
        r.SerialWord = std::uint32_t(below(4) == 0 ? 0 : 1 + below(5000));
        r.Counter = std::uint16_t(below(65536));
        for (auto& b : r.ButtonChannels)
            b = std::uint16_t(below(16));
        r.CopyLock = below(2);
        r.Marked = below(2);
        return r;
    }

    QList<int> slots()
    {
        QList<int> list;
        // The loop runs down to and including 0, so a draw of 0 gives one slot and a draw of 5
        // gives six: the list is never empty, and a slot may be in it twice.
        for (int i = below(6); i >= 0; --i)
            list.append(below(704));
        return list;
    }

    // A step of any kind, now and then with a damaged payload.
    std::pair<HistoryKind, QByteArray> step()
    {
        const auto kind = HistoryKind(below(HistoryKindCount));
        QByteArray payload = payloadFor(kind);
        // Cuts between one byte and the whole payload: 10 bytes lose 1 to 10. The qMax keeps the
        // bound at 1 for the empty payload of EmptySheet, where below(0) would be undefined;
        // chopping an empty array leaves it empty.
        if (below(20) == 0)
            payload.chop(1 + below(int(qMax<qsizetype>(payload.size(), 1))));
        return {kind, payload};
    }

private:
    QByteArray payloadFor(HistoryKind kind)
    {
        switch (kind) {
        case HistoryKind::EmptySheet:
            return {};
        case HistoryKind::WholeRead:
        case HistoryKind::FileLoad:
        case HistoryKind::DescriptionSearch: {
            auto s = std::make_unique<SheetSnapshot>();
            for (int i = below(20); i > 0; --i)
                s->Remotes[std::size_t(below(704))] = remote();
            s->Channels[std::size_t(below(4))].Time = std::uint16_t(below(100));
            s->Identifier.assign(QStringLiteral("Zestaw %1").arg(below(100)));
            s->AdminCopyLock = below(2);
            s->GlobalCopyLock = !s->AdminCopyLock && below(2);
            s->CurrentFileName = QStringLiteral("/dane/%1.qel").arg(below(100));
            return HistoryPayload::snapshot(*s);
        }
        case HistoryKind::PinChange:
            return HistoryPayload::pinChange(QByteArray::number(10000 + below(90000)), below(2));
        case HistoryKind::GlobalCopyLock:
        case HistoryKind::AdminCopyLock:
            return HistoryPayload::lockState(below(2));
        case HistoryKind::ChannelEdit: {
            ChannelRecord c;
            c.Time = std::uint16_t(below(600));
            c.Transient = below(2);
            c.Description.assign(QStringLiteral("Kanał %1").arg(below(10)));
            return HistoryPayload::channelEdit(below(4), c);
        }
        case HistoryKind::RemoteEntry:
            return HistoryPayload::remoteEntry(below(704), remote());
        case HistoryKind::RemoteEdit:
        case HistoryKind::RemotePaste:
        case HistoryKind::CsvImport: {
            auto records = std::make_unique<std::array<RemoteRecord, 704>>();
            const QList<int> list = slots();
            for (int slot : list)
                (*records)[std::size_t(slot)] = remote();
            return HistoryPayload::remotes(list, *records);
        }
        case HistoryKind::RemoteDelete:
        case HistoryKind::RemoteCut:
            return HistoryPayload::slotList(slots());
        case HistoryKind::RemoteRead:
            return HistoryPayload::remoteRead(below(704), remote());
        case HistoryKind::ClearSheet:
            return HistoryPayload::clearSheet(below(2));
        case HistoryKind::Compaction: {
            auto records = std::make_unique<std::array<RemoteRecord, 704>>();
            for (int i = below(30); i > 0; --i)
                (*records)[std::size_t(i)] = remote();
            return HistoryPayload::allRemotes(*records);
        }
        case HistoryKind::Rename:
            return HistoryPayload::identifier(QStringLiteral("Nazwa %1").arg(below(100)));
        case HistoryKind::RemoteSwap:
            return HistoryPayload::swap(below(704), below(704));
        }
        return {};
    }

    std::mt19937 m_random;
};

void expectSameState(const History& fast, const History& plain, int step)
{
    const auto a = std::make_unique<History::Restored>(fast.stateAt(step));
    const auto b = std::make_unique<History::Restored>(plain.stateAt(step));
    EXPECT_TRUE(a->sheet == b->sheet) << "step " << step;
    EXPECT_EQ(a->pin, b->pin) << "step " << step;
}

// Records, undoes, redoes and restores at random on two histories, one
// taking restore points every few steps and one replaying from the
// checkpoint only, and compares the states they restore.
TEST(HistoryRestorePoints, GiveWhatTheReplayFromTheCheckpointGives)
{
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        RandomSteps random(seed);
        History fast;
        History plain;
        fast.setRestorePointSpacing(8192);
        // A spacing of 0 turns restore points off for plain, which the count of 0 at the end
        // confirms; that makes it the reference the cached restores are measured against.
        plain.setRestorePointSpacing(0);
        for (History* h : {&fast, &plain})
            h->Start(HistoryKind::EmptySheet, historyDescription(HistoryKind::EmptySheet));
        int pointsSeen = 0;
        for (int op = 0; op < 200; ++op) {
            // Out of ten draws six record, two undo, one redoes and one restores, so the histories
            // grow while their tails are dropped now and then.
            const int choice = random.below(10);
            if (choice < 6) {
                const auto [kind, payload] = random.step();
                for (History* h : {&fast, &plain})
                    h->Record(kind, historyDescription(kind), payload);
            } else if (choice < 8) {
                // Undo a few steps, so the next record drops the ones after them.
                for (int i = random.below(8); i >= 0; --i)
                    EXPECT_EQ(fast.Undo(), plain.Undo());
            } else if (choice < 9) {
                EXPECT_EQ(fast.Redo(), plain.Redo());
            } else {
                // n may lie before or after the current top, and the bound taken from fast serves
                // plain too, because the counts are asserted equal after each operation.
                const int n = random.below(fast.count());
                const auto a = std::make_unique<History::Restored>(fast.restoreTo(n));
                const auto b = std::make_unique<History::Restored>(plain.restoreTo(n));
                EXPECT_TRUE(a->sheet == b->sheet);
                EXPECT_EQ(a->pin, b->pin);
                EXPECT_EQ(fast.top(), plain.top());
            }
            // These two stop the test, since a step number means the same step only while both
            // histories agree.
            ASSERT_EQ(fast.count(), plain.count());
            ASSERT_EQ(fast.top(), plain.top());
            expectSameState(fast, plain, fast.top());
            // Keeps the peak, as a record made after an undo drops points and the count at the end
            // could be low.
            pointsSeen = qMax(pointsSeen, fast.restorePointCount());
        }
        for (int n = 0; n < fast.count(); ++n)
            expectSameState(fast, plain, n);
        EXPECT_GE(pointsSeen, 3); // the points were there to be used
        EXPECT_EQ(plain.restorePointCount(), 0);
    }
}

// A restore point holds the state reached by a line of steps; if it outlived them, a later restore
// would bring back what they did.
TEST(HistoryRestorePoints, GoWithTheStepsTheyFollow)
{
    History h;
    h.setRestorePointSpacing(1000);
    h.Start(HistoryKind::EmptySheet, historyDescription(HistoryKind::EmptySheet));
    RemoteRecord r;
    r.SerialWord = 5;
    for (int i = 0; i < 40; ++i)
        h.Record(HistoryKind::RemoteEntry, historyDescription(HistoryKind::RemoteEntry),
                 HistoryPayload::remoteEntry(i, r));
    const int points = h.restorePointCount();
    ASSERT_GE(points, 10);

    // Step 0 is the empty sheet and step k fills slot k - 1, so at step 3 slots 0 to 2 are filled.
    // The rename then becomes step 4 and drops the old steps 4 to 40.
    h.MoveTo(3);
    h.Record(HistoryKind::Rename, historyDescription(HistoryKind::Rename),
             HistoryPayload::identifier(QStringLiteral("A")));
    // Integer division: with 10 points the bound is 2, so at most one may be left.
    EXPECT_LT(h.restorePointCount(), points / 4);
    // A point left over from the old steps would show here as a filled slot 3.
    const auto state = std::make_unique<History::Restored>(h.restoreTo(4));
    EXPECT_EQ(state->sheet.Remotes[2].SerialWord, 5u);
    EXPECT_TRUE(state->sheet.Remotes[3].isEmpty()); // dropped with its step
    EXPECT_EQ(state->sheet.Identifier.toString(), QStringLiteral("A"));

    h.Start(HistoryKind::EmptySheet, historyDescription(HistoryKind::EmptySheet));
    EXPECT_EQ(h.restorePointCount(), 0);
}

} // namespace
