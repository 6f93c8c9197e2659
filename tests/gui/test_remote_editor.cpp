// The remote editor: learning a remote from three presses (through the
// dispatcher on an in-memory line, and through the simulator on a pty), the
// refusals (their delay on a fake clock), chaining to the next empty slot, multi-edit with greyed boxes,
// the Multi box, and what OK does to the sheet, the history and the receiver.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <memory>

#include "core/link/ReceiverModel.h"
#include "core/link/ReceiverSession.h"
#include "core/remote/RemoteLearner.h"
#include "core/sheet/HistoryPayload.h"
#include "core/sheet/SerialWord.h"
#include "gui/app/MainLayout.h"
#include "gui/dialogs/MessageForm.h"
#include "gui/link/ReceiverDispatcher.h"
#include "gui/sheet/RemoteEditing.h"
#include "gui/sheet/SheetPage.h"
#include "gui/sheet/TEditRemoteForm.h"
#include "gui/sheet/TRemoteScanForm.h"
#include "gui/widgets/MainStatusBar.h"
#include "gui/widgets/OlvinCheckButton.h"
#include "support/FakeClock.h"
#include "support/SimProcess.h"
#include "test_main_form_harness.h"
#include "unit/support_link_MemoryLine.h"

namespace {

// Upper bound in milliseconds for the waits. They end as soon as their condition holds, so the
// large value costs time only when a test is about to fail.
constexpr int Ceiling = 60000;
// One mask per button, with bit 0 for channel 1: button 1 drives channel 1, button 2 channel 2
// (mask 2), button 3 channel 3 (mask 4) and button 4 channel 4 (mask 8).
const std::array<std::uint16_t, 4> Diagonal = {1, 2, 4, 8};

// Fields not set here, such as Counter and CopyLock, keep the defaults of RemoteRecord. The
// multi-edit and autosave tests count on that: they expect the copy lock to start out on and turn
// it off with one click.
RemoteRecord remote(std::uint32_t serialWord, std::array<std::uint16_t, 4> buttons,
                    const QString& description, bool marked = false)
{
    RemoteRecord r;
    r.SerialWord = serialWord;
    r.ButtonChannels = buttons;
    r.Description.assign(description);
    r.Marked = marked ? 1 : 0;
    return r;
}

// Slots count from 0 here and in the document, while the window's texts count from 1: slot 3 shows
// as remote 4. The current row decides which slot OpenForCurrentRow edits.
void setCurrentSlot(TMainForm* m, int slot)
{
    QTableView* grid = m->ui()->sheetPage->StringGridRemote;
    grid->setCurrentIndex(grid->model()->index(slot, 1));
}

// Writes the mark of every slot, not just the listed ones, so a new call replaces the earlier
// marking: {7, 8} after {1, 2, 5} leaves only 7 and 8 marked.
void mark(SheetDocument& document, const QList<int>& slots)
{
    for (int slot = 0; slot < SettingsSheet::RemoteCount; ++slot) {
        RemoteRecord r = document.remote(slot);
        r.Marked = slots.contains(slot) ? 1 : 0;
        document.setRemote(slot, r);
    }
}

// The learner's time moves on by ms, and the editor's timer ticks.
void advance(FakeClock& clock, TEditRemoteForm* editor, std::int64_t ms)
{
    // The clock has to move before the tick, because the tick judges what is due by the time it
    // reads then. Calling the timer's handler directly keeps the delays independent of real time.
    clock.advance(ms);
    editor->TimerTimer();
}

QString topStep(const SheetDocument& document)
{
    return document.history().UndoText();
}

// Remote signals of one kind seen by the window; waits for the next one.
struct Presses
{
    // A spy records only what is emitted after it is built, so create this before the first press.
    // A remote that is only in the sheet still arrives as unknown: known is for those the receiver
    // itself holds.
    explicit Presses(TMainForm* m)
        : unknown(m->dispatcher(), &ReceiverDispatcher::unknownRemote),
          known(m->dispatcher(), &ReceiverDispatcher::knownRemote)
    {
    }
    QSignalSpy unknown;
    QSignalSpy known;
};

} // namespace

// Qt Test runs the private slots in the order of their declaration. Each case builds its own
// harness, model and line, so no sheet, history or receiver memory carries over from one to the
// next.
class TestRemoteEditor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void learningTakesThreePressesOfOneRemoteInARow();
    void remoteInTheSheetOrInTheReceiverIsRefused();
    void addNextChainsToTheNextEmptySlotWithTheTicks();
    void multiEditChangesOnlyWhatTheUserChanged();
    void multiBoxFollowsTheReceiverAndKeepsTheRemotesFlag();
    void autosaveWritesOnlyTheEditedRemotes();
    void learningAndWritingThroughTheSimulator();

private:
    // The window connected to a simulated receiver on an in-memory line.
    TMainForm* connectTo(MainFormHarness& h, ReceiverModel& model, std::shared_ptr<MemoryLine>& line,
                         bool autosave = false);
    // The remote pressed n times; waits until the window has seen each press.
    void press(const std::shared_ptr<MemoryLine>& line, ReceiverModel& model, QSignalSpy& seen,
               std::uint32_t serialWord, int times = 1);

    // Until seen has count signals. The window takes answers on its timer's
    // tick, a third of a second apart: ticked here until they arrive.
    void waitSeen(QSignalSpy& seen, qsizetype count);

    // waitSeen ticks the dispatcher of this window, so it must be set before the first press.
    // connectTo sets it; the simulator test, which connects by itself, has to do so too.
    TMainForm* m_window = nullptr; // the window under test
};

// Gives back nullptr when connecting or settling takes longer than Ceiling, because QVERIFY
// returns without a value and cannot be used in a function with a result. Callers check the
// pointer. The line keeps a bare pointer to the model, so the model must outlive it: the tests
// declare the model first.
TMainForm* TestRemoteEditor::connectTo(MainFormHarness& h, ReceiverModel& model,
                                       std::shared_ptr<MemoryLine>& line, bool autosave)
{
    line = std::make_shared<MemoryLine>();
    line->model = &model;
    TMainForm* m = h.start();
    // The options are changed before the connection is made, so that they already hold for
    // whatever the window does on connecting.
    OptionValues values = h.context->options().values();
    values.loadEepromAfterConnect = false;
    values.autoSave = autosave;
    values.eventSound = -1; // the events list stays silent: only the editor's beeps count here
    h.context->options().setValues(values);
    if (!h.connectOnMemoryLine(line, Ceiling))
        return nullptr;
    m_window = m;
    // The settings block after the version leaves the window idle.
    if (!QTest::qWaitFor([&] { return h.context->session().state() == ReceiverSession::State::Ready; },
                         Ceiling))
        return nullptr;
    return m;
}

// The count is taken before the bytes go out, so signals left from earlier presses do not satisfy
// the wait. Pass the spy for the signal this remote will cause; with the other one the wait runs
// to its limit.
void TestRemoteEditor::press(const std::shared_ptr<MemoryLine>& line, ReceiverModel& model, QSignalSpy& seen,
                             std::uint32_t serialWord, int times)
{
    for (int i = 0; i < times; ++i) {
        const qsizetype before = seen.count();
        line->push(model.press(serialWord, 1));
        waitSeen(seen, before + 1);
    }
}

// A failed check in here returns only from this helper: Qt Test records the failure, but the
// caller runs on with its next statement.
void TestRemoteEditor::waitSeen(QSignalSpy& seen, qsizetype count)
{
    // qWaitFor evaluates the condition again and again while it processes events, so each round
    // also gives the dispatcher one tick.
    QVERIFY(QTest::qWaitFor(
        [&] {
            m_window->dispatcher()->TimerQelTimer();
            return seen.count() >= count;
        },
        Ceiling));
    // The wait accepts more signals than asked for; this check does not. A single press that was
    // reported twice fails here.
    QCOMPARE(seen.count(), count);
}

void TestRemoteEditor::learningTakesThreePressesOfOneRemoteInARow()
{
    ReceiverModel model;
    std::shared_ptr<MemoryLine> line;
    FakeClock clock;
    MainFormHarness h;
    TMainForm* m = connectTo(h, model, line);
    QVERIFY(m);
    auto* editor = h.forms->form<TEditRemoteForm>();
    editor->setClock(&clock);
    auto* scan = h.forms->form<TRemoteScanForm>();
    QVERIFY(editor && scan && editor->scanForm() == scan);
    Presses presses(m);
    // Two different remotes, so that a press of the second can break the run of the first.
    const std::uint32_t a = 0x0123456;
    const std::uint32_t b = 0x0654321;
    setCurrentSlot(m, 3);

    bool scanned = false;
    // Answers are used in the order in which windows open: the editor comes first, the scan window
    // second. Both must be queued before OpenForCurrentRow, which does not return until the editor
    // has closed.
    h.dialogs.answerExec([&](QDialog* shown) {
        QCOMPARE(shown, editor);
        QCOMPARE(editor->windowTitle(), QStringLiteral("Wpisywanie pilota..."));
        QCOMPARE(editor->RemoteNoEdit->text(), QStringLiteral("4"));
        QCOMPARE(editor->ButtonScanRemote->text(), QStringLiteral("Odczytaj dane pilota"));
        QVERIFY(!editor->ButtonOk->isEnabled());
        // This receiver takes no Multi remotes.
        QVERIFY(!editor->CheckBoxMulti->isEnabled() && !editor->CheckBoxMulti->isChecked());
        // This wait runs the event loop inside the editor's answer. The scan window opens in that
        // loop and the second answer plays the presses, setting scanned at its end.
        QTRY_VERIFY_WITH_TIMEOUT(scanned, Ceiling);
        QCOMPARE(editor->RemoteIdEdit->text(), QString::number(b));
        QVERIFY(editor->ButtonOk->isEnabled());
        QVERIFY(!editor->learning());
        QTest::keyClicks(editor->DescriptionEdit, QStringLiteral("Brama wjazdowa"));
        editor->ButtonOk->click();
    });
    h.dialogs.answerExec([&](QDialog* shown) {
        QCOMPARE(shown, scan);
        QCOMPARE(scan->LabelHint->text(), QStringLiteral("Aby dodać pilota wciśnij przycisk trzykrotnie"));
        press(line, model, presses.unknown, a);
        QCOMPARE(scan->LabelRemote->text(), QStringLiteral("Wykryto pilota o numerze %1").arg(a));
        QCOMPARE(scan->LabelHint->text(), QStringLiteral("Wciśnij przycisk jeszcze dwa razy"));
        press(line, model, presses.unknown, a);
        QCOMPARE(scan->LabelHint->text(), QStringLiteral("Wciśnij przycisk jeszcze raz"));
        // Another remote starts the count again.
        press(line, model, presses.unknown, b);
        QCOMPARE(scan->LabelRemote->text(), QStringLiteral("Wykryto pilota o numerze %1").arg(b));
        QCOMPARE(scan->LabelHint->text(), QStringLiteral("Wciśnij przycisk jeszcze dwa razy"));
        // The press above was the first for b, so these two make three in a row. The third closes
        // the scan window without a click.
        press(line, model, presses.unknown, b, 2);
        QVERIFY(!scan->isVisible());
        scanned = true;
    });
    m->remoteEditing()->OpenForCurrentRow(false);
    QVERIFY2(h.dialogs.failures().isEmpty(), qPrintable(h.dialogs.failures().join(u'\n')));

    const RemoteRecord& r = h.document().remote(3);
    QCOMPARE(r.SerialWord, b);
    // The second argument of the signal is the remote's counter. The record must hold the one from
    // the last press, not from the first of the three.
    QCOMPARE(r.Counter, presses.unknown.last().at(1).value<std::uint16_t>());
    QVERIFY(r.Counter != 0);
    // Nobody touched the channel boxes, so this is what a newly learned remote gets by default,
    // along with the copy lock below.
    QCOMPARE(r.ButtonChannels, Diagonal);
    QCOMPARE(r.CopyLock, 1);
    QCOMPARE(r.Description.toString(), QStringLiteral("Brama wjazdowa"));
    QCOMPARE(topStep(h.document()), QStringLiteral("Wpisanie pilota"));
    // Without autosave the connected receiver did not take it.
    QCOMPARE(m->status()->panelText(MainStatusBar::ChangeState),
             QStringLiteral("Arkusz różni się od odbiornika, zmiany nie zapisane na dysk"));
    // A beep for each counted press, three short high ones for the learned
    // remote, which go on after the editor closed.
    QCOMPARE(h.sound.beeps.size(), 5);
    // Each gap that passes brings one more of the high beeps, so two ticks take the list from 5 to
    // 7.
    advance(clock, editor, RemoteLearner::LearnedBeepGapMs);
    advance(clock, editor, RemoteLearner::LearnedBeepGapMs);
    const RecordingSound::Beep press700{700, 100};
    const RecordingSound::Beep learned1100{1100, 50};
    QCOMPARE(h.sound.beeps, (QList<RecordingSound::Beep>{press700, press700, press700, press700, learned1100,
                                                         learned1100, learned1100}));
}

void TestRemoteEditor::remoteInTheSheetOrInTheReceiverIsRefused()
{
    const std::uint32_t inSheet = 0x0111111;
    const std::uint32_t inReceiver = 0x0222222;
    ReceiverImage memory;
    // Slot 5 counts from 0, and the refusal below names it as position 6. Likewise slot 10 of the
    // sheet is named as position 11.
    memory.PutRemote(5, inReceiver, 3, 0x0001, false);
    ReceiverModel model({}, memory);
    std::shared_ptr<MemoryLine> line;
    FakeClock clock;
    MainFormHarness h;
    TMainForm* m = connectTo(h, model, line);
    QVERIFY(m);
    h.document().setRemote(10, remote(inSheet, Diagonal, QStringLiteral("Furtka")));
    // Taken after the sheet has been prepared, so the comparison at the end sees only what the
    // editor did.
    const int steps = h.document().history().count();
    auto* editor = h.forms->form<TEditRemoteForm>();
    editor->setClock(&clock);
    auto* scan = h.forms->form<TRemoteScanForm>();
    Presses presses(m);
    setCurrentSlot(m, 0);

    bool scanned = false;
    h.dialogs.answerExec([&](QDialog*) {
        QTRY_VERIFY_WITH_TIMEOUT(scanned, Ceiling);
        // Cancelled learning: the button is up and nothing was learned.
        QVERIFY(!editor->learning());
        QVERIFY(editor->RemoteIdEdit->text().isEmpty());
        QVERIFY(!editor->ButtonOk->isEnabled());
        editor->ButtonCancel->click();
    });
    h.dialogs.answerExec([&](QDialog*) {
        const QString refusedInSheet = QStringLiteral("Ten pilot jest już zapisany w arkuszu na pozycji 11");
        press(line, model, presses.unknown, inSheet);
        // The refusal is due once the delay has passed on the fake clock, so moving it by exactly
        // that delay must be enough to show the text.
        advance(clock, editor, RemoteLearner::RefusalDelayMs);
        QCOMPARE(scan->LabelRemote->text(), refusedInSheet);
        QVERIFY(scan->LabelHint->text().isEmpty());
        // However often it is pressed.
        press(line, model, presses.unknown, inSheet, 3);
        advance(clock, editor, 2 * RemoteLearner::RefusalDelayMs);
        QCOMPARE(scan->LabelRemote->text(), refusedInSheet);
        QVERIFY(editor->RemoteIdEdit->text().isEmpty());

        // This remote is in the receiver but not in the sheet, so it arrives through the other
        // signal and its refusal names the EEPROM.
        press(line, model, presses.known, inReceiver);
        advance(clock, editor, RemoteLearner::RefusalDelayMs);
        QCOMPARE(scan->LabelRemote->text(),
                 QStringLiteral("Ten pilot jest już zapisany w pamięci EEPROM na pozycji 6"));
        // The longest prompt shows whole.
        QTRY_VERIFY(scan->LabelRemote->width() >= scan->LabelRemote->sizeHint().width());
        // A refusal does not end the learning: the user may still press another remote. Here it is
        // the Cancel button of the scan window that ends it.
        QVERIFY(editor->learning());
        scan->ButtonCancel->click();
        // Set only after the cancel, because the editor's answer goes on to check that learning
        // has stopped.
        scanned = true;
    });
    m->remoteEditing()->OpenForCurrentRow(false);
    QVERIFY2(h.dialogs.failures().isEmpty(), qPrintable(h.dialogs.failures().join(u'\n')));
    QVERIFY(h.document().remote(0).isEmpty());
    QCOMPARE(h.document().history().count(), steps);
    // Beeps belong to counted and learned presses. Refused ones stay silent.
    QVERIFY(h.sound.beeps.isEmpty());
    // Closed, the editor ignores remotes; the scan window does not come back.
    press(line, model, presses.unknown, 0x0333333);
    advance(clock, editor, 2 * RemoteLearner::RefusalDelayMs);
    QVERIFY(!scan->isVisible());
}

void TestRemoteEditor::addNextChainsToTheNextEmptySlotWithTheTicks()
{
    ReceiverModel model;
    std::shared_ptr<MemoryLine> line;
    MainFormHarness h;
    TMainForm* m = connectTo(h, model, line);
    QVERIFY(m);
    // With slots 11 and 12 taken, the next empty slot after 10 is 13, which the editor shows as
    // 14.
    h.document().setRemote(11, remote(0x0000011, Diagonal, QStringLiteral("zajęty")));
    h.document().setRemote(12, remote(0x0000012, Diagonal, QStringLiteral("zajęty")));
    auto* editor = h.forms->form<TEditRemoteForm>();
    Presses presses(m);
    const std::uint32_t first = 0x0A0A0A0;
    const std::uint32_t second = 0x0B0B0B0;
    setCurrentSlot(m, 10);

    // Builds the answer for one scan window. serialWord is captured by value because the answer
    // runs long after learn has returned; the rest are locals of the test, which are still alive
    // then.
    auto learn = [&](std::uint32_t serialWord) {
        return [&, serialWord](QDialog* scan) {
            press(line, model, presses.unknown, serialWord, 3);
            QVERIFY(!scan->isVisible());
        };
    };
    // Four answers are queued for a single call of OpenForCurrentRow: editor, scan window, editor,
    // scan window. Their order has to follow the chain.
    h.dialogs.answerExec([&](QDialog*) {
        QVERIFY(editor->CheckBoxdodajKolejnyPilot->isEnabled());
        QVERIFY(editor->addNext());
        QTRY_COMPARE_WITH_TIMEOUT(editor->RemoteIdEdit->text(), QString::number(first), Ceiling);
        // Button 1 starts with mask 1. This click clears bit 0 and the next sets bit 2, which
        // leaves 4.
        editor->ChannelBoxes[0][0]->click(); // button 1: channel 3 instead of 1
        editor->ChannelBoxes[0][2]->click();
        editor->ButtonOk->click();
    });
    h.dialogs.answerExec(learn(first));
    h.dialogs.answerExec([&](QDialog*) {
        QCOMPARE(editor->RemoteNoEdit->text(), QStringLiteral("14"));
        // The second round starts learning on its own, without a click on the scan button, and
        // takes over the ticks as the user left them in the first.
        QVERIFY(editor->learning());
        QVERIFY(!editor->ChannelBoxes[0][0]->isChecked());
        QVERIFY(editor->ChannelBoxes[0][2]->isChecked());
        QVERIFY(editor->ChannelBoxes[3][3]->isChecked());
        QTRY_COMPARE_WITH_TIMEOUT(editor->RemoteIdEdit->text(), QString::number(second), Ceiling);
        // Unticked before OK, because with the tick still on OK would go on to another empty slot,
        // for which no answer is queued.
        editor->CheckBoxdodajKolejnyPilot->click(); // the last one
        editor->ButtonOk->click();
    });
    h.dialogs.answerExec(learn(second));
    m->remoteEditing()->OpenForCurrentRow(true);
    QVERIFY2(h.dialogs.failures().isEmpty(), qPrintable(h.dialogs.failures().join(u'\n')));

    const std::array<std::uint16_t, 4> ticks = {4, 2, 4, 8};
    QCOMPARE(h.document().remote(10).SerialWord, first);
    QCOMPARE(h.document().remote(10).ButtonChannels, ticks);
    QCOMPARE(h.document().remote(13).SerialWord, second);
    QCOMPARE(h.document().remote(13).ButtonChannels, ticks);
    // The grid's current row moves along with the chain and stays on the last slot entered.
    QCOMPARE(m->ui()->sheetPage->StringGridRemote->currentIndex().row(), 13);
    QCOMPARE(h.document().history().count(), 3);
    QCOMPARE(topStep(h.document()), QStringLiteral("Wpisanie pilota"));
}

void TestRemoteEditor::multiEditChangesOnlyWhatTheUserChanged()
{
    MainFormHarness h;
    TMainForm* m = h.start();
    SheetDocument& document = h.document();
    // Button 1 has mask 1 here and mask 2 in the next remote, so they disagree on channels 1 and
    // 2. Button 2 has mask 4, channel 3, in both. The descriptions differ as well.
    document.setRemote(1, remote(101, {1, 4, 0, 0}, QStringLiteral("Brama"), true));
    document.setRemote(2, remote(102, {2, 4, 0, 0}, QStringLiteral("Garaż"), true));
    auto* editor = h.forms->form<TEditRemoteForm>();
    setCurrentSlot(m, 1);

    h.dialogs.answerExec([&](QDialog*) {
        QCOMPARE(editor->windowTitle(), QStringLiteral("Edycja zaznaczonych pilotów..."));
        QVERIFY(!editor->ButtonScanRemote->isEnabled());
        QCOMPARE(editor->ButtonScanRemote->text(), QStringLiteral("Zmiana danych pilotów niemożliwa"));
        QVERIFY(editor->RemoteNoEdit->text().isEmpty() && editor->RemoteIdEdit->text().isEmpty());
        // In contrast to a new remote, OK is available at once: the remotes already have their
        // serial words and nothing has to be learned.
        QVERIFY(editor->ButtonOk->isEnabled());
        // The descriptions differ: the edit shows it.
        QVERIFY(editor->descriptionMixed());
        QCOMPARE(editor->DescriptionEdit->palette().color(QPalette::Base),
                 QApplication::palette(editor->DescriptionEdit).color(QPalette::Button));
        // Button 1 differs: greyed; button 2 agrees: ticked, two-state only.
        for (QCheckBox* box : {editor->ChannelBoxes[0][0], editor->ChannelBoxes[0][1]})
            QCOMPARE(box->checkState(), Qt::PartiallyChecked);
        QVERIFY(editor->ChannelBoxes[1][2]->isChecked() && !editor->ChannelBoxes[1][2]->isTristate());
        QVERIFY(!editor->ChannelBoxes[0][2]->isChecked() && !editor->ChannelBoxes[0][2]->isTristate());
        QVERIFY(editor->CheckBoxCopyBlock->isChecked());
        // Both remotes have button 4 without channels, so the box starts unticked and one click
        // adds bit 8 to each. The greyed boxes are left alone on purpose.
        editor->ChannelBoxes[3][3]->click();
        editor->CheckBoxCopyBlock->click();
        editor->ButtonOk->click();
    });
    m->remoteEditing()->OpenForCurrentRow(false);
    QVERIFY2(h.dialogs.failures().isEmpty(), qPrintable(h.dialogs.failures().join(u'\n')));
    // Only the last mask changed, from 0 to 8. Button 1 keeps 1 in one remote and 2 in the other,
    // since a box still greyed at OK leaves each remote its own value.
    const std::array<std::uint16_t, 4> first = {1, 4, 0, 8};
    const std::array<std::uint16_t, 4> second = {2, 4, 0, 8};
    QCOMPARE(document.remote(1).ButtonChannels, first);
    QCOMPARE(document.remote(2).ButtonChannels, second);
    QCOMPARE(document.remote(1).CopyLock, 0);
    QCOMPARE(document.remote(2).CopyLock, 0);
    QCOMPARE(document.remote(1).Description.toString(), QStringLiteral("Brama"));
    QCOMPARE(document.remote(2).Description.toString(), QStringLiteral("Garaż"));
    QCOMPARE(document.remote(1).Marked, 1);
    QCOMPARE(topStep(h.document()), QStringLiteral("Edycja pilota"));
    QCOMPARE(m->status()->panelText(MainStatusBar::ChangeState),
             QStringLiteral("Zmiany nie są nigdzie zapisane"));

    // With an empty slot marked too: a typed description goes to the two
    // occupied remotes only, and the step lists all three.
    mark(h.document(), {1, 2, 5});
    h.dialogs.answerExec([&](QDialog*) {
        QVERIFY(editor->descriptionMixed());
        // The first typed text ends the mixed state, and from then on the description counts as
        // changed and is written to the remotes.
        QTest::keyClicks(editor->DescriptionEdit, QStringLiteral("Wspolny"));
        QVERIFY(!editor->descriptionMixed());
        editor->ButtonOk->click();
    });
    m->remoteEditing()->OpenForCurrentRow(false);
    QCOMPARE(document.remote(1).Description.toString(), QStringLiteral("Wspolny"));
    QCOMPARE(document.remote(2).Description.toString(), QStringLiteral("Wspolny"));
    QVERIFY(document.remote(5).isEmpty() && document.remote(5).Description.isEmpty());
    QCOMPARE(document.remote(1).ButtonChannels, first);
    // The step's payload is decoded to see which slots it covers. The empty slot 5 is listed
    // although its content did not change.
    const auto entry = document.history().EntryAt(document.history().top());
    QVERIFY(entry);
    const auto listed = HistoryPayload::decodeRemotes(entry->payload);
    QVERIFY(listed && listed->size() == 3);
    QCOMPARE(listed->at(2).slot, 5);

    // Marked slots that are all empty: no editor.
    mark(h.document(), {7, 8});
    // No answer is queued, as no window may open. The number of windows shown so far must stay the
    // same across the call.
    const qsizetype shown = h.dialogs.executed().size();
    m->remoteEditing()->OpenForCurrentRow(false);
    QCOMPARE(h.dialogs.executed().size(), shown);
}

void TestRemoteEditor::multiBoxFollowsTheReceiverAndKeepsTheRemotesFlag()
{
    // Without a receiver the box cannot change the flag; the edit keeps it.
    {
        MainFormHarness h;
        TMainForm* m = h.start();
        // The Multi flag is part of the serial word. The editor splits the two: the number field
        // shows plain 123 and the box shows the flag.
        h.document().setRemote(0, remote(SerialWord::withMulti(123), Diagonal, QStringLiteral("Multi")));
        auto* editor = h.forms->form<TEditRemoteForm>();
        setCurrentSlot(m, 0);
        h.dialogs.answerExec([&](QDialog*) {
            QCOMPARE(editor->windowTitle(), QStringLiteral("Edycja pilota..."));
            QCOMPARE(editor->RemoteIdEdit->text(), QStringLiteral("123"));
            QVERIFY(!editor->CheckBoxMulti->isEnabled() && editor->CheckBoxMulti->isChecked());
            // Adding a next remote is offered for an empty slot only; this one is occupied.
            QVERIFY(!editor->CheckBoxdodajKolejnyPilot->isEnabled());
            QVERIFY(editor->ButtonOk->isEnabled());
            editor->DescriptionEdit->setText(QStringLiteral("Multi 2"));
            editor->ButtonOk->click();
        });
        m->remoteEditing()->OpenForCurrentRow(false);
        // The box was disabled but ticked, and OK has to put the flag back into the serial word.
        // Writing the bare number from the field would lose it.
        QCOMPARE(h.document().remote(0).SerialWord, SerialWord::withMulti(123));
        QCOMPARE(h.document().remote(0).Description.toString(), QStringLiteral("Multi 2"));
        QCOMPARE(topStep(h.document()), QStringLiteral("Edycja pilota"));
    }
    // A MULTI receiver: the box is the user's.
    ReceiverOptions options;
    options.Multi = true;
    ReceiverModel model(options);
    std::shared_ptr<MemoryLine> line;
    MainFormHarness h;
    TMainForm* m = connectTo(h, model, line);
    QVERIFY(m);
    // The editor enables the box according to the session, so the session must know that the
    // receiver is a MULTI one before the editor opens.
    QTRY_VERIFY_WITH_TIMEOUT(h.context->session().isMulti(), Ceiling);
    h.document().setRemote(0, remote(123, Diagonal, QStringLiteral("Zwykły")));
    auto* editor = h.forms->form<TEditRemoteForm>();
    setCurrentSlot(m, 0);
    h.dialogs.answerExec([&](QDialog*) {
        QVERIFY(editor->CheckBoxMulti->isEnabled() && !editor->CheckBoxMulti->isChecked());
        editor->CheckBoxMulti->click();
        editor->ButtonOk->click();
    });
    m->remoteEditing()->OpenForCurrentRow(false);
    QCOMPARE(h.document().remote(0).SerialWord, SerialWord::withMulti(123));
}

void TestRemoteEditor::autosaveWritesOnlyTheEditedRemotes()
{
    // Answers a little late, as a real line gives them: a whole write that
    // ended before the window looked would count as never started.
    ReceiverOptions slow;
    slow.LateProbability = 1;
    slow.LateMs = 5;
    ReceiverModel model(slow);
    std::shared_ptr<MemoryLine> line;
    MainFormHarness h;
    TMainForm* m = connectTo(h, model, line, true);
    QVERIFY(m);
    QVERIFY(h.context->autosave().applies());
    SheetDocument& document = h.document();
    document.setRemote(4, remote(0x0444444, Diagonal, QStringLiteral("Cztery")));
    document.setRemote(6, remote(0x0666666, Diagonal, QStringLiteral("Sześć")));
    auto* editor = h.forms->form<TEditRemoteForm>();
    setCurrentSlot(m, 4);

    // One remote: its own write; the sheet stays saved to the receiver.
    h.dialogs.answerExec([&](QDialog*) {
        editor->ChannelBoxes[1][3]->click();
        editor->ButtonOk->click();
    });
    m->remoteEditing()->OpenForCurrentRow(false);
    // Checked without waiting: the request must already be under way when the editor has closed.
    // Slot 4 is named as remote 5.
    QCOMPARE(m->status()->panelText(MainStatusBar::Activity),
             QStringLiteral("Wysyłam żądanie zapisu pilota 5 z 704"));
    QTRY_COMPARE_WITH_TIMEOUT(m->status()->panelText(MainStatusBar::Activity),
                              QStringLiteral("Zapisano pilot w pamięci urządzenia"), Ceiling);
    QCOMPARE(model.memory().GetRemote(4).SerialWord, std::uint32_t(0x0444444));
    // The map packs four bits per button, button 1 lowest. The click added channel 4 to button 2,
    // so 2 became 2 + 8 = 0xA, and 0x8421 became 0x84A1.
    QCOMPARE(model.memory().GetRemote(4).ChannelMap, std::uint16_t(0x84A1));
    // Writing to the receiver does not count as saving to disk; the two states are kept apart.
    QVERIFY(!document.savedToDisk() && document.savedToReceiver());

    // Several: each of them, one request apiece, without a progress window;
    // the editor opens again at once meanwhile.
    mark(h.document(), {4, 6});
    h.dialogs.answerExec([&](QDialog*) {
        editor->CheckBoxCopyBlock->click();
        editor->ButtonOk->click();
    });
    m->remoteEditing()->OpenForCurrentRow(false);
    QVERIFY2(h.dialogs.failures().isEmpty(), qPrintable(h.dialogs.failures().join(u'\n')));
    // Seen right after the editor closes, while the writes are still outstanding. The sheet counts
    // as saved to the receiver again only once they are done, which the wait further down checks.
    QVERIFY(!document.savedToReceiver());
    h.dialogs.answerExec([&](QDialog*) { editor->ButtonCancel->click(); });
    // Opening and cancelling in the middle of the writes must neither fail nor stop them: the wait
    // that follows still sees them finish.
    m->remoteEditing()->OpenForCurrentRow(false);
    QVERIFY2(h.dialogs.failures().isEmpty(), qPrintable(h.dialogs.failures().join(u'\n')));
    QTRY_VERIFY_WITH_TIMEOUT(document.savedToReceiver(), Ceiling);
    // Slot 6 must arrive as a whole record with its serial word, not just with the lock that was
    // changed.
    QCOMPARE(model.memory().GetRemote(6).SerialWord, std::uint32_t(0x0666666));
    QVERIFY(!model.memory().GetRemote(6).CopyLock);
    QVERIFY(!model.memory().GetRemote(4).CopyLock);
}

void TestRemoteEditor::learningAndWritingThroughTheSimulator()
{
    SimProcess sim;
    QVERIFY(sim.start({QStringLiteral("--random"), QStringLiteral("7")}));
    ReceiverImage before;
    QVERIFY(sim.dump(&before));
    // A serial word of 0 means an empty slot. The two searches have no upper bound, so the image
    // must contain at least one occupied and one empty slot; the fixed arguments above are there
    // to provide it.
    int held = 0;
    while (before.GetRemote(held).SerialWord == 0)
        ++held;
    int empty = 0;
    while (before.GetRemote(empty).SerialWord != 0)
        ++empty;

    FakeClock clock;
    MainFormHarness h;
    TMainForm* m = h.start();
    h.setConnectOptions(true);
    QVERIFY(h.connectToPort(sim.linkPath(), Ceiling));
    QTRY_VERIFY_WITH_TIMEOUT(h.context->session().state() == ReceiverSession::State::Ready, Ceiling);

    m_window = m;
    auto* editor = h.forms->form<TEditRemoteForm>();
    editor->setClock(&clock);
    auto* scan = h.forms->form<TRemoteScanForm>();
    Presses presses(m);
    const std::uint32_t fresh = 0x0765432;
    // Counterpart of press for the simulator: it sends a text command, for example "press 7754802
    // 2" for fresh, instead of pushing bytes into a line. The count is again taken first, so the
    // answer cannot be missed.
    auto simPress = [&](QSignalSpy& seen, std::uint32_t serialWord) {
        const qsizetype count = seen.count();
        sim.command(QByteArray("press ") + QByteArray::number(serialWord) + " 2");
        waitSeen(seen, count + 1);
    };
    setCurrentSlot(m, empty);
    bool scanned = false;
    h.dialogs.answerExec([&](QDialog*) {
        QTRY_VERIFY_WITH_TIMEOUT(scanned, Ceiling);
        editor->ButtonOk->click();
    });
    h.dialogs.answerExec([&](QDialog*) {
        // The refused remote comes first, to show that three presses of a new one still succeed in
        // the same scan window afterwards.
        simPress(presses.known, before.GetRemote(held).SerialWord);
        advance(clock, editor, RemoteLearner::RefusalDelayMs);
        QCOMPARE(scan->LabelRemote->text(),
                 QStringLiteral("Ten pilot jest już zapisany w pamięci EEPROM na pozycji %1").arg(held + 1));
        for (int i = 0; i < 3; ++i)
            simPress(presses.unknown, fresh);
        QVERIFY(!scan->isVisible());
        scanned = true;
    });
    m->remoteEditing()->OpenForCurrentRow(false);
    QVERIFY2(h.dialogs.failures().isEmpty(), qPrintable(h.dialogs.failures().join(u'\n')));
    QCOMPARE(h.document().remote(empty).SerialWord, fresh);

    ReceiverImage after;
    // The write runs on after the editor has closed, so the simulator's memory is read repeatedly
    // until the new remote appears. A dump that fails just leads to another try.
    QVERIFY(waitUntil([&] { return sim.dump(&after) && after.GetRemote(empty).SerialWord == fresh; }));
    // The default channels in packed form: masks 1, 2, 4 and 8 from the lowest four bits upwards.
    QCOMPARE(after.GetRemote(empty).ChannelMap, std::uint16_t(0x8421));
    QCOMPARE(after.GetRemote(empty).Counter, h.document().remote(empty).Counter);
}

// The moc output is included below because the class with Q_OBJECT is declared in this source file
// and not in a header.
QTEST_MAIN(TestRemoteEditor)
#include "test_remote_editor.moc"
