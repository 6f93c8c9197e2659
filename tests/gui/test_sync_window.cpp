// The sheet and the receiver kept in step, as a new user meets it with the
// default options (connect and read at start, autosave on) against the
// simulator on a pty: after each step the simulator's memory is read back,
// and the receiver holds exactly what the user asked for.
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <memory>

#include "core/edit/SheetEdits.h"
#include "core/link/ImageSheetCopy.h"
#include "core/link/ReceiverSession.h"
#include "core/sheet/QelFileWriter.h"
#include "gui/app/DataOperationsPanel.h"
#include "gui/app/FileCommands.h"
#include "gui/app/MainLayout.h"
#include "gui/app/MainMenus.h"
#include "gui/link/TLoadingProgressForm.h"
#include "gui/link/TransferCommands.h"
#include "gui/sheet/SyncStateBar.h"
#include "gui/widgets/ElidedLabel.h"
#include "gui/widgets/MainStatusBar.h"
#include "support/SimProcess.h"
#include "test_main_form_harness.h"

namespace {

// In milliseconds, an upper limit and not a delay: each wait ends as soon as its condition holds.
constexpr int Ceiling = 60000;
const QString Ask = QStringLiteral("Zapisać to również w podłączonym odbiorniku?");
const QString StopQuestion = QStringLiteral("Na pewno chcesz przerwać bieżącą operację");

// Keeps the event loop turning while a progress dialog is up, so the transfer behind it can go on.
// It fits answerExec() directly and also ends the longer handlers below.
void waitUntilClosed(QDialog* shown)
{
    QTRY_VERIFY_WITH_TIMEOUT(!shown->isVisible(), Ceiling);
}

// A record with everything but the serial fixed, so that records made here differ from one another
// only by serial.
RemoteRecord remote(std::uint32_t serial)
{
    RemoteRecord r;
    r.SerialWord = serial;
    r.ButtonChannels = {1, 2, 4, 8};
    r.CopyLock = 0;
    return r;
}

// Compares slot by slot through sameInReceiver() and stops at the first difference. Channels are
// not looked at, so tests that care about them check the times separately.
bool sameRemotes(const ReceiverImage& a, const ReceiverImage& b)
{
    for (int slot = 0; slot < ReceiverImage::SlotCount; ++slot)
        if (!sameInReceiver(a.GetRemote(slot), b.GetRemote(slot)))
            return false;
    return true;
}

} // namespace

// Each test brings up its own window and simulator through start(), then usually takes a snapshot
// with held(), acts, lets the program settle and takes another. What the program believes, its
// sync state, is checked apart from what the simulator's memory really holds, so a wrong belief
// cannot hide a wrong write.
class TestSyncWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void aDeclinedLoadThenADescriptionLeavesTheReceiver();
    void anUndoAcrossADeclinedReadThenAChannelLeavesTheReceiver();
    void theWipeAfterNieEmptiesTheReceiver();
    void stoppingAWholeWriteHoldsItAndWarns();
    void nieToTheStopQuestionGoesOn();
    void aWriteThatEndsDuringTheStopQuestionSaysSo();
    void aReconnectionLeavesASheetThatDiffers();

private:
    // The window connected to the simulator, its start-up read done.
    TMainForm* start(MainFormHarness& h, SimProcess& sim, const QStringList& simOptions = {});
    // A settings file unlike the receiver: three remotes of its own, channel 2 at 7.7 s.
    QString writeFile(MainFormHarness& h);
    // The file loaded, "Nie" to writing it into the receiver.
    bool loadDeclined(MainFormHarness& h);
    ReceiverImage held(SimProcess& sim);

    // Shared by all tests of the class and removed with the test object.
    QTemporaryDir m_data;
};

// Qt Test runs this before each test, so the variable is set before any harness exists and the
// program's data files land in the temporary folder instead of the user's own.
void TestSyncWindow::init()
{
    qputenv("XDG_DATA_HOME", m_data.path().toLocal8Bit());
}

// Returns null as soon as a stage fails, which the callers check with QVERIFY before going on. The
// simulator comes first because its link path is the port to connect to.
TMainForm* TestSyncWindow::start(MainFormHarness& h, SimProcess& sim, const QStringList& simOptions)
{
    if (!sim.start(QStringList{QStringLiteral("--random"), QStringLiteral("7")} + simOptions))
        return nullptr;
    TMainForm* m = h.start();
    // Set after the window is up but before connecting, as the read at connection depends on them.
    // The tests thus do not lean on whatever the defaults are.
    OptionValues values = h.context->options().values();
    values.loadEepromAfterConnect = true;
    values.searchAfterLoad = false;
    values.autoSave = true;
    h.context->options().setValues(values);
    if (!h.connectToPort(sim.linkPath(), Ceiling))
        return nullptr;
    // A Ready session alone is not enough: the start-up read must also have delivered a valid
    // image and the sheet must count as saved to the receiver. Otherwise a test could begin its
    // edits in the middle of the read.
    if (!QTest::qWaitFor(
            [&h] {
                return h.context->session().knownImageValid() && h.document().savedToReceiver() &&
                       h.context->session().state() == ReceiverSession::State::Ready;
            },
            Ceiling))
        return nullptr;
    return m;
}

// Gives back an empty path when the file could not be written, which loadDeclined() turns into a
// failure. The slots get serials 0x0AB0000 to 0x0AB0002.
QString TestSyncWindow::writeFile(MainFormHarness& h)
{
    auto file = std::make_unique<SettingsSheet>();
    for (int slot = 0; slot < 3; ++slot)
        file->Remotes[std::size_t(slot)] = remote(0x0AB0000u + std::uint32_t(slot));
    // Index 1 is channel 2, and times are in tenths of a second, so 77 is 7.7 s. The tests later
    // look for this figure to tell the file's channels from the receiver's.
    file->Channels[1].Time = 77;
    const QString path = h.home.filePath(QStringLiteral("obiekt.qel"));
    return QelFileWriter::write(path, *file) ? path : QString();
}

// Leaves the sheet and the receiver apart, the starting point of most tests here. The answer is
// queued first because LoadFile() asks its question before it returns. True only if the file was
// written, loaded and the state is Differs afterwards.
bool TestSyncWindow::loadDeclined(MainFormHarness& h)
{
    const QString path = writeFile(h);
    h.dialogs.answerMessage(MbResult::No, Ask);
    return !path.isEmpty() && h.main->fileCommands()->LoadFile(path) &&
           h.context->edits().syncState() == SyncState::Differs;
}

// Reads the simulator's memory directly rather than the image the session remembers, so a write
// the program does not know about is noticed too.
ReceiverImage TestSyncWindow::held(SimProcess& sim)
{
    ReceiverImage image;
    if (!sim.dump(&image))
        qWarning("the simulator's memory could not be read");
    return image;
}

void TestSyncWindow::aDeclinedLoadThenADescriptionLeavesTheReceiver()
{
    MainFormHarness h;
    SimProcess sim;
    TMainForm* m = start(h, sim);
    QVERIFY(m);
    QVERIFY(!m->syncBar()->isVisible());
    const ReceiverImage before = held(sim);

    QVERIFY(loadDeclined(h));
    // The bar and the change state say so.
    QVERIFY(m->syncBar()->isVisible());
    QCOMPARE(m->syncBar()->text()->fullText(),
             QStringLiteral("Arkusz różni się od odbiornika — autozapis wstrzymany"));
    QCOMPARE(m->status()->panelText(MainStatusBar::ChangeState),
             QStringLiteral("Arkusz różni się od odbiornika"));
    QVERIFY(m->syncBar()->writeButton()->isEnabled() && m->syncBar()->readButton()->isEnabled());
    // Its compare is there, as in the Edit menu.
    QVERIFY(m->syncBar()->compareButton()->isVisible() && m->syncBar()->compareButton()->isEnabled());
    QVERIFY(!m->syncBar()->writeButton()->accessibleName().isEmpty());
    // The bar's write asks first, "Nie" the default.
    h.dialogs.answerMessage(MbResult::No, Ask);
    m->syncBar()->writeButton()->click();
    // Both flags and outcome matter: with the second button as default, a stray Enter means "Nie",
    // and nothing may be on its way to the receiver after that answer.
    QCOMPARE(h.dialogs.messages().last().flags, unsigned(Mb::YesNo | Mb::IconQuestion | Mb::DefButton2));
    QVERIFY(!h.context->session().transferRunning());

    // Only the description of the file's first remote: the receiver keeps its own.
    RemoteRecord first = h.document().remote(0);
    first.Description.assign(u"Lokal 3");
    // Goes through autosave as an edit in the window would. If autosave were still active, this
    // small change could carry the file's remote into the receiver's slot.
    h.context->autosave().apply(h.context->edits().setRemote(0, first, false));
    QVERIFY(h.settle());
    QCOMPARE(held(sim), before);
    QVERIFY2(h.dialogs.failures().isEmpty(), qPrintable(h.dialogs.failures().join(u'\n')));
}

void TestSyncWindow::anUndoAcrossADeclinedReadThenAChannelLeavesTheReceiver()
{
    MainFormHarness h;
    SimProcess sim;
    TMainForm* m = start(h, sim);
    QVERIFY(m);
    const ReceiverImage before = held(sim);

    // Undo takes the sheet back to before the start-up read, which no longer matches the receiver,
    // so the same question comes up as after loading a file.
    h.dialogs.answerMessage(MbResult::No, Ask);
    m->menus()->MenuUndo->trigger();
    QCOMPARE(h.context->edits().syncState(), SyncState::Differs);
    QVERIFY(m->syncBar()->isVisible());

    // Channel 1's description: the receiver's channels 2-4 keep their times.
    ChannelRecord channel = h.document().channel(0);
    channel.Description.assign(u"Brama");
    // Only the description changes, but the rest of the sheet is now older than the receiver. The
    // whole memory is compared below, so a channel time written along with the edit would show.
    h.context->autosave().apply(h.context->edits().setChannel(0, channel));
    QVERIFY(h.settle());
    QCOMPARE(held(sim), before);
    QVERIFY2(h.dialogs.failures().isEmpty(), qPrintable(h.dialogs.failures().join(u'\n')));
}

// A wipe confirmed for both sides must reach the receiver even while autosave is held back by the
// declined load, and it brings the two back into step.
void TestSyncWindow::theWipeAfterNieEmptiesTheReceiver()
{
    MainFormHarness h;
    SimProcess sim;
    TMainForm* m = start(h, sim);
    QVERIFY(m);
    const ReceiverImage before = held(sim);
    QVERIFY(loadDeclined(h));

    // "Tak" to wiping the sheet and the receiver, "Nie" to the factory channels.
    h.dialogs.answerMessage(MbResult::Yes, QStringLiteral("wymazane wszystkie dane z arkusza i odbiornika"))
        .answerMessage(MbResult::No, QStringLiteral("ustawienia fabryczne kanałów"))
        .answerExec(waitUntilClosed);
    // The click runs through all three queued answers in order: the wipe, the factory channels,
    // then the progress window, which is waited out.
    m->ui()->dataOperations->ToolButtonKasuj->click();
    QVERIFY2(h.dialogs.failures().isEmpty(), qPrintable(h.dialogs.failures().join(u'\n')));
    QTRY_VERIFY_WITH_TIMEOUT(h.context->edits().syncState() == SyncState::InStep, Ceiling);
    QVERIFY(h.settle());
    const ReceiverImage after = held(sim);
    // A serial of 0 marks an empty slot; every slot is checked, not just the three the file had
    // filled.
    for (int slot = 0; slot < ReceiverImage::SlotCount; ++slot)
        QCOMPARE(after.GetRemote(slot).SerialWord, 0u);
    // No factory channels asked for: the receiver keeps its own, and the sheet shows them.
    QVERIFY(std::ranges::equal(after.block(0), before.block(0)));
    // The sheet held the file's 77 here until the wipe, so the receiver's own time proves that the
    // sheet took over the receiver's channels.
    QCOMPARE(h.document().channel(1).Time, before.ChannelTime(1));
    QVERIFY(h.document().savedToReceiver());
    QVERIFY(!m->syncBar()->isVisible());
}

// A write cut off in the middle leaves the receiver with a mix. The state must then be Unknown,
// the warning must point to the backup, and autosave must stay off.
void TestSyncWindow::stoppingAWholeWriteHoldsItAndWarns()
{
    MainFormHarness h;
    SimProcess sim;
    TMainForm* m = start(
        h, sim,
        {QStringLiteral("--late"), QStringLiteral("1"), QStringLiteral("--late-ms"), QStringLiteral("15")});
    QVERIFY(m);
    const ReceiverImage before = held(sim);
    QVERIFY(loadDeclined(h));

    // Set inside the handlers and checked after them, because a failing QVERIFY in a lambda leaves
    // only that lambda. If the question were never asked, both would stay false and the test would
    // fail.
    bool paused = false;
    bool stillDuringTheQuestion = false;
    h.dialogs.answerExec([&](QDialog* shown) {
        auto* progress = qobject_cast<TLoadingProgressForm*>(shown);
        QVERIFY(progress);
        // Waits until part of the memory is written, so that stopping really leaves a mix of old
        // and new.
        QTRY_VERIFY_WITH_TIMEOUT(h.context->session().transferPercent() >= 30, Ceiling);
        // While the question is asked, nothing more reaches the receiver.
        h.dialogs.answerMessage(
            [&] {
                QTest::qWait(300); // the block out may still land
                const ReceiverImage asked = held(sim);
                // Long enough for further blocks to arrive if the transfer were not paused; the
                // two dumps around it must be equal.
                QTest::qWait(1500);
                paused = h.context->session().transferPaused();
                stillDuringTheQuestion = held(sim) == asked;
                return int(MbResult::Yes);
            },
            StopQuestion);
        h.dialogs.answerMessage(MbResult::Ok, QStringLiteral("nie został dokończony"));
        progress->CancelButton->click();
        waitUntilClosed(shown);
    });
    m->ui()->dataOperations->saveChip->trigger();
    QVERIFY(paused);
    QVERIFY(stillDuringTheQuestion);
    // Three messages in all: the declined load, the stop question and the warning. The warning may
    // come after trigger() has returned, hence the wait.
    QTRY_VERIFY_WITH_TIMEOUT(h.dialogs.messages().size() >= 3, Ceiling);
    QVERIFY2(h.dialogs.failures().isEmpty(), qPrintable(h.dialogs.failures().join(u'\n')));

    // The warning names the receiver and the way back.
    const QString warning = h.dialogs.messages().last().text;
    QVERIFY2(warning.contains(sim.linkPath()), qPrintable(warning));
    QVERIFY2(warning.contains(m->transfers()->lastBackup()), qPrintable(warning));
    // Not Differs: after a broken write the program cannot tell what the receiver holds.
    QCOMPARE(h.context->edits().syncState(), SyncState::Unknown);
    QCOMPARE(m->syncBar()->text()->fullText(),
             QStringLiteral("Nie wiadomo, co zawiera odbiornik — autozapis wstrzymany"));
    QVERIFY(!h.document().savedToReceiver());
    // Part of the sheet, part of the old memory.
    QVERIFY(h.settle());
    const ReceiverImage after = held(sim);
    // Different from the old memory and, just below, from the intended one, which together show
    // that the write stopped partway.
    QVERIFY(after != before);
    QVERIFY(!sameRemotes(after, h.context->autosave().target()));

    // An edit now stays in the sheet.
    h.context->autosave().apply(h.context->edits().setRemote(600, remote(0x0606060), true));
    QVERIFY(h.settle());
    QCOMPARE(held(sim), after);
}

void TestSyncWindow::nieToTheStopQuestionGoesOn()
{
    MainFormHarness h;
    SimProcess sim;
    TMainForm* m = start(
        h, sim,
        {QStringLiteral("--late"), QStringLiteral("1"), QStringLiteral("--late-ms"), QStringLiteral("15")});
    QVERIFY(m);
    QVERIFY(loadDeclined(h));

    h.dialogs.answerExec([&](QDialog* shown) {
        auto* progress = qobject_cast<TLoadingProgressForm*>(shown);
        QVERIFY(progress);
        QTRY_VERIFY_WITH_TIMEOUT(h.context->session().transferPercent() >= 30, Ceiling);
        h.dialogs.answerMessage(
            [&] {
                // The transfer gets half a second under the open question before "Nie" lets it run
                // on.
                QTest::qWait(500);
                return int(MbResult::No);
            },
            StopQuestion);
        progress->CancelButton->click();
        // click() returns once the question is answered, so by now the pause must have been
        // lifted.
        QVERIFY(!h.context->session().transferPaused());
        waitUntilClosed(shown);
    });
    m->ui()->dataOperations->saveChip->trigger();
    QVERIFY2(h.dialogs.failures().isEmpty(), qPrintable(h.dialogs.failures().join(u'\n')));
    QTRY_VERIFY_WITH_TIMEOUT(h.context->edits().syncState() == SyncState::InStep, Ceiling);
    QVERIFY(h.settle());
    const ReceiverImage after = held(sim);
    QVERIFY(sameRemotes(after, h.context->autosave().target()));
    // Slot 2 holds the file's third remote, 0x0AB0000 + 2, near the end of what the file filled.
    // Together with the 77 below it shows that remotes and channels both arrived.
    QCOMPARE(after.GetRemote(2).SerialWord, 0x0AB0002u);
    QCOMPARE(after.ChannelTime(1), 77);
    QVERIFY(h.document().savedToReceiver());
}

// "Tak" can come too late. The program must then report that the write had already ended and treat
// it as complete, not as broken off.
void TestSyncWindow::aWriteThatEndsDuringTheStopQuestionSaysSo()
{
    MainFormHarness h;
    SimProcess sim;
    TMainForm* m = start(
        h, sim,
        {QStringLiteral("--late"), QStringLiteral("1"), QStringLiteral("--late-ms"), QStringLiteral("15")});
    QVERIFY(m);
    QVERIFY(loadDeclined(h));

    bool ended = false;
    h.dialogs.answerExec([&](QDialog* shown) {
        auto* progress = qobject_cast<TLoadingProgressForm*>(shown);
        QVERIFY(progress);
        QTRY_VERIFY_WITH_TIMEOUT(h.context->session().transferPercent() >= 30, Ceiling);
        h.dialogs.answerMessage(
            [&] {
                // The write finishes while the user still reads the question.
                h.context->session().resumeTransfer();
                ended = QTest::qWaitFor([progress] { return !progress->isVisible(); }, Ceiling);
                return int(MbResult::Yes);
            },
            StopQuestion);
        h.dialogs.answerMessage(MbResult::Ok, QStringLiteral("zakończyła się, zanim została przerwana"));
        progress->CancelButton->click();
        waitUntilClosed(shown);
    });
    m->ui()->dataOperations->saveChip->trigger();
    QVERIFY(ended);
    QVERIFY2(h.dialogs.failures().isEmpty(), qPrintable(h.dialogs.failures().join(u'\n')));
    // InStep and not Unknown, although the user answered "Tak" to stopping.
    QCOMPARE(h.context->edits().syncState(), SyncState::InStep);
    QVERIFY(h.settle());
    QVERIFY(sameRemotes(held(sim), h.context->autosave().target()));
}

// Reading at connection is switched on in start(), so a reconnection could replace the loaded file
// with the receiver's contents. Neither side may overwrite the other while they differ.
void TestSyncWindow::aReconnectionLeavesASheetThatDiffers()
{
    MainFormHarness h;
    SimProcess sim;
    TMainForm* m = start(h, sim);
    QVERIFY(m);
    const ReceiverImage before = held(sim);
    QVERIFY(loadDeclined(h));
    QCOMPARE(h.document().channel(1).Time, 77);

    // The programmer pulled out for six seconds and plugged back.
    QSignalSpy states(&h.context->session(), &ReceiverSession::stateChanged);
    sim.command("unplug 6");
    // Ready alone would hold at once, before the loss is even noticed. The recorded changes must
    // include Lost, and the session must be Ready again after it.
    const auto reconnected = [&states, &h] {
        bool lost = false;
        for (const QList<QVariant>& change : states)
            lost = lost || change.at(0).value<ReceiverSession::State>() == ReceiverSession::State::Lost;
        return lost && h.context->session().state() == ReceiverSession::State::Ready;
    };
    QVERIFY(QTest::qWaitFor(reconnected, Ceiling));
    QVERIFY(h.settle());
    // The sheet is still the file's, channels included; the receiver its own.
    QCOMPARE(h.document().channel(1).Time, 77);
    // The file's first remote; a read of the receiver into the sheet would have replaced it.
    QCOMPARE(h.document().remote(0).SerialWord, 0x0AB0000u);
    QCOMPARE(h.context->edits().syncState(), SyncState::Differs);
    QCOMPARE(held(sim), before);
    QVERIFY2(h.dialogs.failures().isEmpty(), qPrintable(h.dialogs.failures().join(u'\n')));
}

QTEST_MAIN(TestSyncWindow)
#include "test_sync_window.moc"
