// The undo/redo history over a long session: 10,000 delta steps after one
// checkpoint (single-remote edits, then a mix of every delta kind), each
// undo and redo timed through the window's own commands (target <= 5 ms for
// the slowest), and the memory the history takes for 10,000 single-remote
// edits (target <= 16 MB).
#include <QAction>
#include <QApplication>
#include <QTemporaryDir>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "core/sheet/History.h"
#include "core/sheet/HistoryPayload.h"
#include "gui/app/AppContext.h"
#include "gui/app/FormRegistry.h"
#include "gui/app/MainForm.h"
#include "gui/app/MainMenus.h"
#include "gui/options/OptionValues.h"

namespace {

// 10,000 steps over 704 slots pass over the sheet about 14 times, so later edits land on slots
// that earlier ones have already changed.
constexpr int Steps = 10000;
constexpr double RestoreTargetMs = 5.0;
constexpr double MemoryTargetMb = 16.0;

// The number goes into the description, the serial and the counter, so two passes over one slot
// write different records: 0 and 704 both go to slot 0, with serials 100000 and 100704. Numbers up
// to 10,000 fit the 16-bit counter uncut.
RemoteRecord remote(int i)
{
    RemoteRecord r;
    r.Description.assign(QStringLiteral("Pilot mieszkania numer %1").arg(i));
    r.SerialWord = std::uint32_t(100000 + i);
    r.Counter = std::uint16_t(i);
    r.ButtonChannels = {1, 2, 4, 8};
    r.CopyLock = 0;
    return r;
}

// A full sheet: every slot occupied, so clears and copies touch everything.
std::unique_ptr<SheetSnapshot> fullSheet()
{
    // Kept on the heap, since the snapshot holds its 704 remote records in place; the caller owns
    // the result.
    auto s = std::make_unique<SheetSnapshot>();
    for (int i = 0; i < 704; ++i)
        s->Remotes[std::size_t(i)] = remote(i);
    s->Identifier.assign(QStringLiteral("Osiedle"));
    s->CurrentFileName = QStringLiteral("/dane/osiedle.qel");
    return s;
}

// Every kind of delta step, the heavy ones (compaction, clearing, pasting
// many) included.
std::pair<HistoryKind, QByteArray> mixedStep(std::mt19937& random,
                                             const std::array<RemoteRecord, 704>& records)
{
    // The distribution includes both ends, hence n - 1: below(704) gives 0 to 703, each a valid
    // slot index. The distribution is made anew on each call, so the sequence follows from the
    // generator alone.
    auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    static const HistoryKind kinds[] = {
        HistoryKind::PinChange,    HistoryKind::GlobalCopyLock, HistoryKind::AdminCopyLock,
        HistoryKind::ChannelEdit,  HistoryKind::RemoteEntry,    HistoryKind::RemoteEdit,
        HistoryKind::RemoteDelete, HistoryKind::RemoteRead,     HistoryKind::RemoteCut,
        HistoryKind::RemotePaste,  HistoryKind::ClearSheet,     HistoryKind::Compaction,
        HistoryKind::Rename,       HistoryKind::RemoteSwap,     HistoryKind::DescriptionSearch};
    // An even pick among 15 kinds, so 10,000 steps hold roughly 667 of each. A kind added to the
    // table also needs a case below, or it gets the whole snapshot of the default branch.
    const HistoryKind kind = kinds[below(int(std::size(kinds)))];
    // Drawn with repetition: among 100 picks from 704 slots about 7 pairs coincide on average, so
    // the payload builders also get lists with duplicate slots. It is drawn before the switch, for
    // kinds that make no use of it too.
    QList<int> many;
    for (int i = 0; i < 100; ++i)
        many.append(below(704));
    switch (kind) {
    case HistoryKind::PinChange:
        return {kind, HistoryPayload::pinChange("12345", below(2))};
    case HistoryKind::GlobalCopyLock:
    case HistoryKind::AdminCopyLock:
        return {kind, HistoryPayload::lockState(below(2))};
    case HistoryKind::ChannelEdit:
        return {kind, HistoryPayload::channelEdit(below(4), ChannelRecord())};
    case HistoryKind::RemoteEntry:
        return {kind, HistoryPayload::remoteEntry(below(704), remote(below(5000)))};
    case HistoryKind::RemoteEdit:
    case HistoryKind::RemotePaste:
        return {kind, HistoryPayload::remotes(many, records)};
    case HistoryKind::RemoteDelete:
    case HistoryKind::RemoteCut:
        return {kind, HistoryPayload::slotList(many)};
    case HistoryKind::RemoteRead:
        return {kind, HistoryPayload::remoteRead(below(704), remote(below(5000)))};
    case HistoryKind::ClearSheet:
        return {kind, HistoryPayload::clearSheet(below(2))};
    case HistoryKind::Compaction:
        return {kind, HistoryPayload::allRemotes(records)};
    case HistoryKind::Rename:
        return {kind, HistoryPayload::identifier(QStringLiteral("Nazwa %1").arg(below(100)))};
    case HistoryKind::RemoteSwap:
        return {kind, HistoryPayload::swap(below(704), below(704))};
    // Of the kinds in the table only DescriptionSearch comes here. Its payload is a snapshot of a
    // complete sheet, not of a few slots.
    default: {
        auto s = fullSheet();
        return {kind, HistoryPayload::snapshot(*s)};
    }
    }
}

// The steady clock never goes backwards, so a change of the system time during a run cannot
// distort a figure.
double milliseconds(const std::function<void()>& run)
{
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

struct Times
{
    std::vector<double> ms;

    double max() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
    // Not const, because nth_element reorders ms; the order in which the moves were timed is lost,
    // which max() does not mind. With an even count it takes the upper of the two middle values:
    // index 5000 of 10,000.
    double median()
    {
        if (ms.empty())
            return 0;
        std::nth_element(ms.begin(), ms.begin() + std::ptrdiff_t(ms.size() / 2), ms.end());
        return ms[ms.size() / 2];
    }
};

// Undo all the way down to the checkpoint and redo all the way up, each
// through the window's commands. The machines are shared: each move is
// timed three times (moving back in between) and its fastest run counts,
// so a time slice lost to another process does not count as restore time.
void timeUndoRedo(TMainForm& main, const History& history, const char* what)
{
    // The history passed in must be the one these commands act on: the loops below watch it to
    // learn when to stop, and move it only through the two actions.
    QAction* undo = main.menus()->MenuUndo;
    QAction* redo = main.menus()->MenuRedo;
    // The net effect is a single move: three times forward and twice back. That is why each pass
    // of the loops below advances by one step. The moves back are not timed.
    const auto timeMove = [](QAction* move, QAction* back) {
        double best = milliseconds([&] { move->trigger(); });
        for (int i = 0; i < 2; ++i) {
            back->trigger();
            best = std::min(best, milliseconds([&] { move->trigger(); }));
        }
        return best;
    };
    // The undo pass has to come first, because it leaves the history at the checkpoint, from where
    // the redo pass climbs up again.
    Times undos;
    Times redos;
    while (history.top() > 1)
        undos.ms.push_back(timeMove(undo, redo));
    while (history.CanRedo())
        redos.ms.push_back(timeMove(redo, undo));
    // Pointers, because median() changes its object and the lists need no copying. The verdict
    // goes by the slowest move; the median is printed for information.
    for (auto [name, times] : {std::pair{"undo", &undos}, std::pair{"redo", &redos}}) {
        const double worst = times->max();
        std::printf("%s, %zu %ss: slowest %.3f ms, median %.3f ms (target <= %.1f ms) %s\n", what,
                    times->ms.size(), name, worst, times->median(), RestoreTargetMs,
                    worst <= RestoreTargetMs ? "OK" : "ABOVE TARGET");
    }
}

// The order is fixed: start, whole-sheet checkpoint, then the deltas. timeUndoRedo() stops at
// position 1, so nothing else may be recorded ahead of the checkpoint.
void recordAfterCheckpoint(SheetDocument& document,
                           const std::function<std::pair<HistoryKind, QByteArray>()>& step)
{
    document.startHistory();
    document.recordStep(HistoryKind::FileLoad, HistoryPayload::snapshot(*fullSheet()));
    for (int i = 0; i < Steps; ++i) {
        // Called exactly once per step, since the callers' functions carry state from call to
        // call: a slot counter or a random generator.
        const auto [kind, payload] = step();
        document.recordStep(kind, payload);
    }
}

std::size_t heapInUse()
{
    // uordblks counts the bytes handed out from the heap, hblkhd those in blocks that malloc
    // mapped separately. Large buffers often go the second way and would be missing from the first
    // figure alone.
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);

    // The memory of 10,000 single-remote edits after a whole-sheet checkpoint,
    // restore points included.
    {
        const auto sheet = fullSheet();
        const QByteArray checkpoint = HistoryPayload::snapshot(*sheet);
        std::vector<QByteArray> payloads;
        payloads.reserve(Steps);
        for (int i = 0; i < Steps; ++i)
            payloads.push_back(HistoryPayload::remoteEntry(i % 704, remote(i)));
        const std::size_t before = heapInUse();
        auto history = std::make_unique<History>();
        history->Start(HistoryKind::EmptySheet, historyDescription(HistoryKind::EmptySheet));
        history->Record(HistoryKind::FileLoad, historyDescription(HistoryKind::FileLoad), checkpoint);
        for (int i = 0; i < Steps; ++i)
            history->Record(
                HistoryKind::RemoteEntry, historyDescription(HistoryKind::RemoteEntry),
                // A copy of its own, as a recorded edit's payload is.
                QByteArray(payloads[std::size_t(i)].constData(), payloads[std::size_t(i)].size()));
        const double mb = double(heapInUse() - before) / (1024.0 * 1024.0);
        std::printf(
            "history of %d single-remote edits: %.2f MB with %d restore points (target <= %.0f MB) %s\n",
            Steps, mb, history->restorePointCount(), MemoryTargetMb,
            mb <= MemoryTargetMb ? "OK" : "ABOVE TARGET");
    }

    // For comparison: the plain replay from the checkpoint, without restore
    // points, for the last of 10,000 single-remote edits (no target).
    {
        auto history = std::make_unique<History>();
        history->setRestorePointSpacing(0);
        history->Start(HistoryKind::EmptySheet, historyDescription(HistoryKind::EmptySheet));
        history->Record(HistoryKind::FileLoad, historyDescription(HistoryKind::FileLoad),
                        HistoryPayload::snapshot(*fullSheet()));
        for (int i = 0; i < Steps; ++i)
            history->Record(HistoryKind::RemoteEntry, historyDescription(HistoryKind::RemoteEntry),
                            HistoryPayload::remoteEntry(i % 704, remote(i)));
        double best = 1e9;
        for (int i = 0; i < 3; ++i)
            best = std::min(best, milliseconds([&] {
                                const auto state =
                                    std::make_unique<History::Restored>(history->stateAt(Steps));
                            }));
        std::printf("(for comparison) replay from the checkpoint alone of %d steps: %.3f ms\n", Steps, best);
    }

    AppContext context;
    FormRegistry forms(context, StartupArguments::parse({QStringLiteral("corvald")}));
    forms.createAll();
    TMainForm* main = forms.mainForm();
    OptionValues values = context.options().values();
    values.autoConnect = false;
    context.options().setValues(values);
    main->show();
    QCoreApplication::processEvents();

    // The steps are recorded straight into the sheet's history, as a fixture
    // (the program itself records them through the edits).
    auto& document = const_cast<SheetDocument&>(context.document());
    int slot = 0;
    recordAfterCheckpoint(document, [&] {
        ++slot;
        return std::pair{HistoryKind::RemoteEntry, HistoryPayload::remoteEntry(slot % 704, remote(slot))};
    });
    timeUndoRedo(*main, context.document().history(), "10,000 single-remote edits");

    std::mt19937 random(7);
    const auto records = fullSheet();
    recordAfterCheckpoint(document, [&] { return mixedStep(random, records->Remotes); });
    timeUndoRedo(*main, context.document().history(), "10,000 mixed delta steps  ");
    return 0;
}
