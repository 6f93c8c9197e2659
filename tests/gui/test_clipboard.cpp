// Cut, copy and paste of remotes in the main window through the system
// clipboard: marking, the block and the text, the questions of a paste,
// undoing it, a block from another program, and the whole write under
// autosave.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QMimeData>
#include <QTableView>

#include <memory>

#include "core/link/ReceiverModel.h"
#include "core/link/ReceiverSession.h"
#include "core/sheet/ClipboardBlock.h"
#include "core/sheet/HistoryPayload.h"
#include "core/sheet/LittleEndian.h"
#include "gui/app/MainMenus.h"
#include "gui/sheet/ClipboardCommands.h"
#include "test_main_form_harness.h"
#include "unit/support_link_MemoryLine.h"

namespace {

constexpr int Ceiling = 60000;
const QString Caption = QStringLiteral("Corvald USB");

// The counter of 3 is the third field in the copied text, as in "Brama; 1001; 3;". The button
// channels are left as the record has them, so a test that checks them sets its own.
RemoteRecord remote(std::uint32_t serial, const char16_t* description = u"Pilot")
{
    RemoteRecord r;
    r.Description.assign(QStringView(description));
    r.SerialWord = serial;
    r.Counter = 3;
    r.CopyLock = 0;
    return r;
}

// The edit-menu state enables these while the grid has the focus; here they
// are triggered without it.
TMainForm* startWithEditCommands(MainFormHarness& h)
{
    TMainForm* m = h.start();
    // The Edit menu's commands follow the grid's focus, as for a user.
    m->activateWindow();
    // Only a warning, because the QVERIFY macros return without a value and cannot be used in a
    // function that returns a pointer. If the window or the grid stays inactive, the cause is in
    // the log ahead of the failing check.
    if (!QTest::qWaitForWindowActive(m))
        qWarning("main window not active");
    auto* grid = h.find<QTableView>("StringGridRemote");
    grid->setFocus();
    if (!QTest::qWaitFor([grid] { return grid->hasFocus(); }))
        qWarning("grid without focus");
    return m;
}

// The current row is where a paste begins, and the row that is copied when nothing is marked.
void setCurrentRow(MainFormHarness& h, int row)
{
    auto* grid = h.find<QTableView>("StringGridRemote");
    grid->setCurrentIndex(grid->model()->index(row, 0));
}

// Reads the record, sets the mark and puts it back, so the rest of the remote is kept. No history
// step is recorded, which lets the tests count steps without regard to marks.
void mark(SheetDocument& document, int slot)
{
    RemoteRecord r = document.remote(slot);
    r.Marked = 1;
    document.setRemote(slot, r);
}

// Goes through all 704 slots upwards, so the result is in slot order whatever order they were
// marked in: 7 marked before 3 still gives 3, 7.
QList<int> markedSlots(const SheetDocument& document)
{
    QList<int> slots;
    for (int slot = 0; slot < 704; ++slot)
        if (document.remote(slot).Marked)
            slots.append(slot);
    return slots;
}

// Puts remotes on the clipboard as the program's block.
void putRemotes(const QList<RemoteRecord>& remotes)
{
    ClipboardCommands::putOnClipboard(remotes);
}

// Puts raw bytes under the program's format, so a test can offer a damaged block that
// ClipboardBlock::write would not produce. The clipboard takes ownership of the QMimeData, so it
// is not deleted here.
void putBlock(const QByteArray& block)
{
    auto* data = new QMimeData;
    data->setData(ClipboardBlock::mimeType(), block);
    QGuiApplication::clipboard()->setMimeData(data);
}

} // namespace

class TestClipboard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void copyWithNothingMarkedCopiesTheCurrentRow();
    void copyGivesTheBlockAndTheTextOfTheMarkedRemotes();
    void cutClearsTheMarkedAndCanBeUndone();
    void pasteSkipsOrOverwritesAsAsked();
    void pasteDropsDuplicatesOrStops();
    void pasteThatDoesNotFitChangesNothing();
    void blockFromAnotherProgramGivesOnlyItsWholeRecords();
    void pasteWithAutosaveWritesThePastedRemotesOnly();
};

void TestClipboard::init()
{
    // The clipboard outlives each window, so without this a test would start with the remotes of
    // the one before; the first test expects to find none.
    QGuiApplication::clipboard()->clear();
}

void TestClipboard::copyWithNothingMarkedCopiesTheCurrentRow()
{
    MainFormHarness h;
    TMainForm* m = startWithEditCommands(h);
    QVERIFY(!ClipboardCommands::clipboardHoldsRemotes());
    setCurrentRow(h, 3);
    m->menus()->MainMenuCopy->trigger();
    QVERIFY(ClipboardCommands::clipboardHoldsRemotes());
    const QList<RemoteRecord> copied = ClipboardCommands::clipboardRemotes();
    QCOMPARE(copied.size(), 1);
    QVERIFY(copied.first().isEmpty());
    // The block has a fixed size however few remotes it holds: 4 bytes for the count and 704
    // records of 280 bytes make 197124.
    QCOMPARE(QGuiApplication::clipboard()->mimeData()->data(ClipboardBlock::mimeType()).size(), 197124);
    // Description, serial and counter, then one group of four letters for each button, one letter
    // for each channel. An empty remote has no description, two zeros and N throughout.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("; 0; 0; NNNN NNNN NNNN NNNN \r\n"));
    QCOMPARE(markedSlots(h.document()), QList<int>{3}); // the mark stays
    QCOMPARE(h.document().history().count(), 1);        // marking is no step
}

void TestClipboard::copyGivesTheBlockAndTheTextOfTheMarkedRemotes()
{
    MainFormHarness h;
    TMainForm* m = startWithEditCommands(h);
    SheetDocument& document = h.document();
    RemoteRecord third = remote(1001, u"Brama");
    // The lowest bit is the first letter: 1 on the first button gives TNNN, and 0x5 on the second
    // button below, bits 0 and 2, gives TNTN.
    third.ButtonChannels = {1, 0, 0, 0};
    RemoteRecord seventh = remote(0x40000002, u"Furtka ogrodowa");
    seventh.ButtonChannels = {0, 0x5, 0, 0};
    document.setRemote(3, third);
    document.setRemote(7, seventh);
    mark(document, 7);
    mark(document, 3);
    // An empty, unmarked row is made current to show that marks win over it; only the two marked
    // remotes may be copied.
    setCurrentRow(h, 100);
    m->menus()->MainMenuCopy->trigger();

    const QList<RemoteRecord> copied = ClipboardCommands::clipboardRemotes();
    // Slot 3 comes first although slot 7 was marked before it: the block follows the order of the
    // sheet.
    QCOMPARE(copied.size(), 2);
    QCOMPARE(copied[0].SerialWord, 1001u);
    QCOMPARE(copied[1].Description.toString(), QStringLiteral("Furtka ogrodowa"));
    QCOMPARE(copied[1].Marked, 1);
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("Brama; 1001; 3; TNNN NNNN NNNN NNNN \r\n"
                            "Furtka ogrodowa; 1073741826; 3; NNNN TNTN NNNN NNNN \r\n"));
    QCOMPARE(markedSlots(document), (QList<int>{3, 7}));
}

void TestClipboard::cutClearsTheMarkedAndCanBeUndone()
{
    MainFormHarness h;
    TMainForm* m = startWithEditCommands(h);
    SheetDocument& document = h.document();
    for (int slot : {2, 5, 6}) {
        document.setRemote(slot, remote(std::uint32_t(slot * 11)));
        // Each remote is also recorded as a step, so the history knows them as well as the sheet
        // does. The undo further down must bring back the serials 22 and 66, slot times 11.
        document.recordStep(HistoryKind::RemoteRead, HistoryPayload::remoteRead(slot, document.remote(slot)));
    }
    mark(document, 2);
    mark(document, 6);
    // Starts from a state that counts as saved in both places, so the check after the cut shows
    // that the cut itself cleared both flags.
    document.setChangeState(true, true);
    m->menus()->MainMenuCut->trigger();

    QCOMPARE(ClipboardCommands::clipboardRemotes().size(), 2);
    QVERIFY(document.remote(2).isEmpty() && document.remote(6).isEmpty());
    QCOMPARE(document.remote(5).SerialWord, 55u);
    QCOMPARE(h.context->session().receiverRemote(2).SerialWord, 0u);
    QVERIFY(!document.savedToDisk() && !document.savedToReceiver());
    QCOMPARE(m->menus()->MenuUndo->text(), QStringLiteral("Cofnij: Wycięty pilot z arkusza"));

    m->menus()->MenuUndo->trigger();
    QCOMPARE(document.remote(2).SerialWord, 22u);
    QCOMPARE(document.remote(6).SerialWord, 66u);
    m->menus()->MenuRedo->trigger();
    QVERIFY(document.remote(2).isEmpty() && document.remote(6).isEmpty());
    QCOMPARE(document.remote(5).SerialWord, 55u);
}

void TestClipboard::pasteSkipsOrOverwritesAsAsked()
{
    MainFormHarness h;
    TMainForm* m = startWithEditCommands(h);
    SheetDocument& document = h.document();
    putRemotes({remote(901, u"A"), remote(902, u"B"), remote(903, u"C")});
    // Slots 11 and 12 get their own slot number as serial, so the checks can tell a remote that
    // was left alone from a pasted one. The steps are recorded for the undo, which has to restore
    // them.
    const auto occupy = [&] {
        for (int slot : {11, 12}) {
            document.setRemote(slot, remote(std::uint32_t(slot)));
            document.recordStep(HistoryKind::RemoteRead,
                                HistoryPayload::remoteRead(slot, document.remote(slot)));
        }
    };
    occupy();
    mark(document, 11);
    setCurrentRow(h, 10);
    const QString question = QStringLiteral("Czy ominąć wpisy istniejących pilotów?");

    // "Tak" steps over occupied slots. From row 10 the first remote lands in 10, slots 11 and 12
    // are passed by, and the other two go to 13 and 14.
    h.dialogs.answerMessage(MbResult::Yes, question);
    m->menus()->MainMenuPaste->trigger();
    // The third button, Cancel, is the default, so pressing Enter without reading the question
    // changes nothing.
    QCOMPARE(h.dialogs.messages().last().flags,
             unsigned(Mb::YesNoCancel | Mb::IconQuestion | Mb::DefButton3));
    QCOMPARE(h.dialogs.messages().last().caption, Caption);
    QCOMPARE(document.remote(10).SerialWord, 901u);
    QCOMPARE(document.remote(11).SerialWord, 11u);
    QCOMPARE(document.remote(13).SerialWord, 902u);
    QCOMPARE(document.remote(14).SerialWord, 903u);
    QVERIFY(markedSlots(document).isEmpty());
    QVERIFY(!document.savedToDisk() && !document.savedToReceiver());
    QCOMPARE(m->menus()->MenuUndo->text(), QStringLiteral("Cofnij: Wklejony pilot do arkusza"));

    // Takes the sheet back to the state before the paste, so the other answer is tried on the same
    // two occupied slots.
    m->menus()->MenuUndo->trigger();
    QVERIFY(document.remote(10).isEmpty() && document.remote(13).isEmpty());

    // "Nie" overwrites: the three remotes go into 10, 11 and 12 one after another, and slot 13
    // stays empty.
    h.dialogs.answerMessage(MbResult::No, question);
    m->menus()->MainMenuPaste->trigger();
    QCOMPARE(document.remote(10).SerialWord, 901u);
    QCOMPARE(document.remote(11).SerialWord, 902u);
    QCOMPARE(document.remote(12).SerialWord, 903u);
    QVERIFY(document.remote(13).isEmpty());

    // Undoing brings back what was overwritten; redoing pastes unmarked.
    m->menus()->MenuUndo->trigger();
    QCOMPARE(document.remote(11).SerialWord, 11u);
    QCOMPARE(document.remote(12).SerialWord, 12u);
    QVERIFY(document.remote(10).isEmpty());
    m->menus()->MenuRedo->trigger();
    QCOMPARE(document.remote(12).SerialWord, 903u);
    QVERIFY(markedSlots(document).isEmpty());

    // Cancel changes nothing.
    m->menus()->MenuUndo->trigger();
    // Counted after the undo, so a step recorded by the cancelled paste would show as a
    // difference.
    const int steps = document.history().count();
    h.dialogs.answerMessage(MbResult::Cancel, question);
    m->menus()->MainMenuPaste->trigger();
    QVERIFY(document.remote(10).isEmpty());
    QCOMPARE(document.history().count(), steps);
}

void TestClipboard::pasteDropsDuplicatesOrStops()
{
    MainFormHarness h;
    TMainForm* m = startWithEditCommands(h);
    SheetDocument& document = h.document();
    // Two empty slots, 400 and 401; one of the three pasted remotes is in the sheet.
    document.changeWhole([](SettingsSheet& sheet) {
        for (int slot = 0; slot < 704; ++slot)
            if (slot != 400 && slot != 401)
                sheet.Remotes[std::size_t(slot)] = remote(std::uint32_t(5000 + slot));
    });
    // Serial 5017 is already in slot 17. Three remotes would not fit into the two free slots, but
    // the two left without the duplicate do, so duplicates have to be dropped before the places
    // are counted.
    putRemotes({remote(1), remote(5000 + 17), remote(2)});
    setCurrentRow(h, 400);
    const QString duplicates =
        QStringLiteral("W schowku są piloty z numerami takimi samymi jak piloty w arkuszu.\n"
                       "Kontynuować kopiowanie do arkusza z pominięciem duplikatów?");

    h.dialogs.answerMessage(MbResult::No, duplicates);
    m->menus()->MainMenuPaste->trigger();
    // Compares the complete text, line break included, as the other tests pass only a part of the
    // message to answerMessage.
    QCOMPARE(h.dialogs.messages().last().text, duplicates);
    QCOMPARE(h.dialogs.messages().last().flags, unsigned(Mb::YesNo | Mb::IconQuestion | Mb::DefButton2));
    QVERIFY(document.remote(400).isEmpty());

    h.dialogs.answerMessage(MbResult::Yes, duplicates);
    m->menus()->MainMenuPaste->trigger();
    QCOMPARE(document.remote(400).SerialWord, 1u);
    QCOMPARE(document.remote(401).SerialWord, 2u);
    // The 702 remotes already there and the two pasted ones fill the sheet; nothing was
    // overwritten or entered twice.
    QCOMPARE(document.sheet().countOccupied(), 704);
}

void TestClipboard::pasteThatDoesNotFitChangesNothing()
{
    MainFormHarness h;
    TMainForm* m = startWithEditCommands(h);
    SheetDocument& document = h.document();
    putRemotes({remote(1), remote(2), remote(3), remote(4)});
    // From row 702 only 702 and 703 are left for four remotes, while the sheet above is empty. The
    // message therefore advises a higher place instead of saying there is no room.
    setCurrentRow(h, 702);
    h.dialogs.answerMessage(MbResult::Ok, QStringLiteral("Aby zmieściły się wszystkie piloty ze schowka, "
                                                         "musisz umieścić je wyżej w arkuszu"));
    m->menus()->MainMenuPaste->trigger();
    QCOMPARE(h.dialogs.messages().last().flags, unsigned(Mb::Ok));
    QCOMPARE(document.sheet().countOccupied(), 0);

    document.changeWhole([](SettingsSheet& sheet) {
        // Leaves only slots 0 to 2 free. Four remotes do not fit wherever the paste begins, which
        // brings the other message.
        for (int slot = 3; slot < 704; ++slot)
            sheet.Remotes[std::size_t(slot)] = remote(std::uint32_t(100 + slot));
    });
    mark(document, 5);
    setCurrentRow(h, 0);
    h.dialogs.answerMessage(MbResult::Ok,
                            QStringLiteral("W schowku jest więcej pilotów niż miejsca w arkuszu"));
    m->menus()->MainMenuPaste->trigger();
    QCOMPARE(h.dialogs.messages().last().flags, unsigned(Mb::Ok));
    QVERIFY(document.remote(0).isEmpty());
    QVERIFY(markedSlots(document).isEmpty()); // the marks go before the checks
    // Still the one step of a new document: neither the two refused pastes nor changeWhole() added
    // any.
    QCOMPARE(document.history().count(), 1);
}

void TestClipboard::blockFromAnotherProgramGivesOnlyItsWholeRecords()
{
    MainFormHarness h;
    TMainForm* m = startWithEditCommands(h);
    SheetDocument& document = h.document();
    // Says 5000 remotes, holds two and a half; the first's description has no terminator.
    QByteArray block = ClipboardBlock::write({remote(71), remote(72), remote(73)});
    // The count is the first four bytes of the block. 5000 is more than the sheet has slots and
    // far more than the block holds, so the reader must go by the length it really got.
    LittleEndian::put32(reinterpret_cast<std::uint8_t*>(block.data()), 5000);
    // Bytes 4 to 259 are the first record's description; filled completely, it has no terminating
    // zero. The serial lies outside them and is still 71.
    block.replace(4, 256, QByteArray(256, 'q'));
    // Cuts the block to 704 bytes: the count, two records of 280 bytes and 140 bytes of the third,
    // which must not be pasted.
    putBlock(block.left(4 + 2 * 280 + 140));
    setCurrentRow(h, 20);
    m->menus()->MainMenuPaste->trigger();
    QCOMPARE(document.remote(20).SerialWord, 71u);
    // One byte of the 256 is kept for the terminator, so 255 letters remain.
    QCOMPARE(document.remote(20).Description.bytes(), QByteArray(255, 'q'));
    QCOMPARE(document.remote(21).SerialWord, 72u);
    QVERIFY(document.remote(22).isEmpty());

    // A block too short for its count holds nothing: no paste, no step.
    putBlock(QByteArray("\x01\x00", 2));
    // True even for these two bytes, less than the count alone needs: the answer goes by the
    // format being offered, not by what can be read from it. The paste itself then has to cope
    // with finding no remotes.
    QVERIFY(ClipboardCommands::clipboardHoldsRemotes());
    const int steps = document.history().count();
    m->menus()->MainMenuPaste->trigger();
    QCOMPARE(document.history().count(), steps);
}

void TestClipboard::pasteWithAutosaveWritesThePastedRemotesOnly()
{
    // Answers a little late, as a receiver does: a whole write over the
    // in-memory line is never over before the window looks at it.
    ReceiverOptions options;
    options.LateProbability = 1;
    options.LateMs = 2;
    // Declared before the harness so that it outlives the window; the line only points to it.
    ReceiverModel model(options);
    auto line = std::make_shared<MemoryLine>();
    line->model = &model;
    MainFormHarness h;
    TMainForm* m = startWithEditCommands(h);
    h.setConnectOptions(true);
    QVERIFY(h.connectOnMemoryLine(line, Ceiling));
    QTRY_VERIFY_WITH_TIMEOUT(h.context->session().state() == ReceiverSession::State::Ready, Ceiling);

    // The wait dialog had the focus: back to the grid, as a user clicks it.
    auto* grid = h.find<QTableView>("StringGridRemote");
    m->activateWindow();
    grid->setFocus();
    QTRY_VERIFY(grid->hasFocus());
    putRemotes({remote(0x3333)});
    setCurrentRow(h, 9);
    h.document().setChangeState(true, true);
    // Counted after connecting, which showed a window of its own, so just the paste is measured.
    const qsizetype windows = h.dialogs.executed().size();
    const ReceiverImage before = model.memory();
    m->menus()->MainMenuPaste->trigger();
    // One request for the one remote, without a progress window.
    QCOMPARE(h.dialogs.executed().size(), windows);
    // Checked right after the trigger, before the event loop can run and send the request; the
    // wait below is what lets it go out.
    QCOMPARE(h.context->session().queuedRequests(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(model.memory().GetRemote(9).SerialWord, 0x3333u, Ceiling);
    QTRY_VERIFY_WITH_TIMEOUT(!h.document().savedToDisk() && h.document().savedToReceiver(), Ceiling);
    ReceiverImage expected = before;
    // The expected image is the old one with slot 9 as the model now holds it. Byte equality then
    // proves that nothing outside that slot was written; the serial itself was checked above.
    const DeviceRemote pasted = model.memory().GetRemote(9);
    expected.PutRemote(9, pasted.SerialWord, pasted.Counter, pasted.ChannelMap, pasted.CopyLock);
    QCOMPARE(model.memory().bytes(), expected.bytes());
}

QTEST_MAIN(TestClipboard)
#include "test_clipboard.moc"
