// The compare window: its model under Qt's model checker, the sheet against
// what the session knows of the receiver and against a fresh read, taking
// the receiver's remote into the sheet (the receiver never written), and
// files chosen through the file chooser.
#include <QAbstractItemModelTester>
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

#include <memory>

#include "core/link/ImageSheetCopy.h"
#include "core/link/ReceiverModel.h"
#include "core/link/ReceiverSession.h"
#include "core/sheet/QelFileWriter.h"
#include "gui/app/MainMenus.h"
#include "gui/compare/CompareCommands.h"
#include "gui/compare/CompareModel.h"
#include "gui/compare/TCompareForm.h"
#include "test_main_form_harness.h"
#include "unit/support_link_MemoryLine.h"

namespace {

// Drives the compare form from outside, by clicks, menu triggers and prepared dialog answers, then
// checks its rows, labels and buttons. Two sheets go into CompareModel and come out as rows of
// differing fields; slotOf leads from a row back to a remote's slot, so that it can be selected
// and taken. The window tests run in a MainFormHarness, with a simulated receiver on a memory line
// where one is needed. A dialog's answer has to be set before the click that opens it.
constexpr int Ceiling = 60000;

// Fixes the buttons and the lock, so two of these remotes differ just by serial number and
// description: remote(222, u"Brama") against remote(222, u"Furtka") gives one row, the
// description's.
RemoteRecord remote(std::uint32_t serial, const char16_t* description = u"")
{
    RemoteRecord r;
    r.SerialWord = serial;
    r.ButtonChannels = {1, 2, 4, 8};
    r.CopyLock = 0;
    r.Description.assign(description);
    return r;
}

QStringList column(const CompareModel& model, int column)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts << model.index(row, column).data().toString();
    return texts;
}

// Selects the rows of the model about slot.
void selectSlot(TCompareForm* form, int slot)
{
    // The Select flag adds to the present selection, so rows left from before have to go first.
    form->GridDifferences->clearSelection();
    for (int row = 0; row < form->model()->rowCount(); ++row)
        if (form->model()->slotOf(row) == slot)
            form->GridDifferences->selectionModel()->select(
                form->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

} // namespace

// QtTest runs each private slot as a test. The class has no fields: every test builds its own
// sheets or harness, and none relies on another having run.
class TestCompareWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void modelPassesTheModelTester();
    void sheetAgainstTheReceiverTakesTheReceiversRemoteIntoTheSheetOnly();
    void aReadStoppedLeavesWhatWasKnown();
    void sheetAgainstAFileAndAFileAgainstAFile();
};

// The expected rows are counted by hand: slot 5 gives three (serial number, counter, description),
// channel 3 gives one, and each slot from 100 up gives one. A remote present on one side only
// makes a single row, not one for each of its fields.
void TestCompareWindow::modelPassesTheModelTester()
{
    CompareModel model;
    // Attached while the model is still empty, so that the changes made by compare and clear are
    // checked too, not just the final contents.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    auto a = std::make_shared<SettingsSheet>();
    auto b = std::make_shared<SettingsSheet>();
    a->Remotes[5] = remote(111, u"Brama");
    b->Remotes[5] = remote(112, u"Furtka");
    b->Remotes[5].Counter = 9;
    b->Channels[3].Time = 0;
    // Every slot differs: the whole sheet's rows.
    for (int s = 100; s < SettingsSheet::RemoteCount; ++s)
        b->Remotes[std::size_t(s)] = remote(std::uint32_t(1000 + s));
    model.compare(ComparisonSide::fromFile(a), ComparisonSide::fromFile(b), QStringLiteral("a.qel"),
                  QStringLiteral("b.qel"));
    // Remotes come before channels: row 0 belongs to slot 5, shown counted from one as "Pilot 6",
    // and the last row to channel 3.
    QCOMPARE(model.rowCount(), 3 + 1 + (SettingsSheet::RemoteCount - 100));
    QCOMPARE(model.headerData(CompareModel::FirstColumn, Qt::Horizontal).toString(), QStringLiteral("a.qel"));
    QCOMPARE(model.headerData(CompareModel::PositionColumn, Qt::Horizontal).toString(),
             QStringLiteral("Pozycja"));
    QCOMPARE(model.index(0, CompareModel::PositionColumn).data().toString(), QStringLiteral("Pilot 6"));
    QCOMPARE(model.index(0, CompareModel::FieldColumn).data().toString(), QStringLiteral("Numer seryjny"));
    QCOMPARE(model.index(0, CompareModel::FirstColumn).data().toString(), QStringLiteral("111"));
    QCOMPARE(model.index(0, CompareModel::SecondColumn).data().toString(), QStringLiteral("112"));
    QCOMPARE(model.index(1, CompareModel::FieldColumn).data().toString(), QStringLiteral("Licznik"));
    QCOMPARE(model.index(2, CompareModel::SecondColumn).data().toString(), QStringLiteral("Furtka"));
    QCOMPARE(model.slotOf(0), 5);
    QCOMPARE(model.slotOf(model.rowCount() - 1), -1); // the channel's row
    QCOMPARE(model.slotOf(model.rowCount()), -1);
    model.clear();
    QCOMPARE(model.rowCount(), 0);
}

// Takes one window through its states in order: no connection, sheet equal to the receiver,
// receiver changed, one remote taken. Each step starts from what the step before it left.
void TestCompareWindow::sheetAgainstTheReceiverTakesTheReceiversRemoteIntoTheSheetOnly()
{
    // Declared before the line and the harness, and so destroyed after them, because the line
    // holds a plain pointer to this model.
    ReceiverModel receiver(ReceiverOptions(), ReceiverModel::RandomMemory(4));
    std::shared_ptr<MemoryLine> line;
    MainFormHarness h;
    TMainForm* m = h.start();
    auto* form = h.forms->form<TCompareForm>();
    QVERIFY(form);
    // The Edit menu's command opens it; with no receiver it says so.
    QVERIFY(m->compareCommands());
    QCOMPARE(m->compareCommands()->compareAction(), m->menus()->MainMenuCompare);
    m->menus()->MainMenuCompare->trigger();
    QVERIFY(form->isVisible());
    QCOMPARE(form->mode(), TCompareForm::Mode::SheetReceiver);
    QCOMPARE(form->LabelCounts->text(), QStringLiteral("Brak połączenia z odbiornikiem."));
    QVERIFY(!form->ButtonReadReceiver->isEnabled());

    // Connected and read whole: the sheet is the receiver.
    line = std::make_shared<MemoryLine>();
    line->model = &receiver;
    OptionValues values = h.context->options().values();
    values.loadEepromAfterConnect = true;
    values.searchAfterLoad = false;
    // With automatic saving on, the checks at the end show that taking a remote starts no write
    // even under this option.
    values.autoSave = true;
    h.context->options().setValues(values);
    QVERIFY(h.connectOnMemoryLine(line, Ceiling));
    QVERIFY(QTest::qWaitFor(
        [&h] { return h.context->session().knownImageValid() && h.document().savedToReceiver(); }, Ceiling));
    QTRY_COMPARE_WITH_TIMEOUT(form->LabelCounts->text(), QStringLiteral("Brak różnic"), Ceiling);
    QCOMPARE(form->model()->rowCount(), 0);

    // Someone changes the receiver behind the window's back; a fresh read shows it.
    ReceiverImage changed = receiver.memory();
    const int slot = 17;
    const DeviceRemote before = changed.GetRemote(slot);
    changed.PutRemote(slot, 0x0123456, 3, 0x4321, true);
    changed.SetChannelTime(1, 0);
    // The change bypasses the session, which keeps its old image until the next read.
    receiver.setMemory(changed);
    const RemoteRecord sheetBefore = h.document().remote(slot);
    QTRY_VERIFY_WITH_TIMEOUT(form->ButtonReadReceiver->isEnabled(), Ceiling);
    QSignalSpy readAfresh(form, &TCompareForm::receiverReadAfresh);
    QTest::mouseClick(form->ButtonReadReceiver, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(readAfresh.size(), 1, Ceiling);
    QCOMPARE(readAfresh.first().first().toBool(), false);
    QVERIFY(form->model()->rowCount() > 0);
    QVERIFY(!form->ProgressRead->isVisible());
    // The number of rows depends on what the random memory held in slot 17: an empty slot against
    // a stored remote gives one row, two stored remotes give seven here.
    QCOMPARE(column(*form->model(), CompareModel::PositionColumn).count(QStringLiteral("Pilot 18")),
             before.SerialWord == 0 ? 1 : 7);
    QVERIFY(column(*form->model(), CompareModel::PositionColumn).contains(QStringLiteral("Kanał 2")));
    // The label counts positions, not rows: seven rows about slot 17 are still one remote.
    QCOMPARE(form->LabelCounts->text(), QStringLiteral("Różnice: 1 pilot, 1 kanał"));
    QCOMPARE(form->model()->headerData(CompareModel::SecondColumn, Qt::Horizontal).toString(),
             QStringLiteral("Odbiornik"));
    // The read went into what the session knows, never into the sheet.
    QVERIFY(h.document().remote(slot) == sheetBefore);

    // The receiver's remote into the sheet: the slot's rows go; the receiver is not written.
    QVERIFY(!form->ButtonTakeReceiver->isEnabled());
    selectSlot(form, slot);
    QVERIFY(form->ButtonTakeReceiver->isEnabled());
    QTest::mouseClick(form->ButtonTakeReceiver, Qt::LeftButton);
    // The sheet's remote is compared in the receiver's form. The description is checked apart,
    // because it stays the sheet's own when the rest is taken.
    QCOMPARE(ToDeviceRemote(h.document().remote(slot)), changed.GetRemote(slot));
    QCOMPARE(h.document().remote(slot).Description, sheetBefore.Description);
    QCOMPARE(form->LabelCounts->text(), QStringLiteral("Różnice: 1 kanał"));
    // A channel's row has nothing to take.
    form->GridDifferences->selectAll();
    QVERIFY(!form->ButtonTakeReceiver->isEnabled());
    QVERIFY(h.settle());
    // A write caused by the take would show as a waiting request or as memory that differs from
    // changed, so both are checked once things have settled.
    QCOMPARE(h.context->session().queuedRequests(), 0);
    QCOMPARE(receiver.memory(), changed);
    QVERIFY2(h.dialogs.failures().isEmpty(), qPrintable(h.dialogs.failures().join(u'\n')));
}

// A partial image must count for nothing: after the stop the session still knows no image, the
// sheet is still empty, and another read can be started.
void TestCompareWindow::aReadStoppedLeavesWhatWasKnown()
{
    // Slow answers: the read is still running when it is stopped.
    ReceiverOptions slow;
    slow.LateProbability = 1;
    slow.LateMs = 40;
    ReceiverModel receiver(slow, ReceiverModel::RandomMemory(6));
    std::shared_ptr<MemoryLine> line;
    MainFormHarness h;
    QVERIFY(h.startOnMemoryLine(receiver, line, false, Ceiling));
    auto* form = h.forms->form<TCompareForm>();
    h.main->compareCommands()->showCompare();
    // Connected without a read: what the receiver holds is not known yet.
    QCOMPARE(form->LabelCounts->text(),
             QStringLiteral("Nie wiadomo, co zawiera odbiornik. Odczytaj go, aby go porównać."));
    QVERIFY(form->ButtonReadReceiver->isEnabled());
    QTest::mouseClick(form->ButtonReadReceiver, Qt::LeftButton);
    QVERIFY(form->ProgressRead->isVisible());
    QVERIFY(form->ButtonCancelRead->isVisible());
    QVERIFY(!form->ButtonReadReceiver->isEnabled());
    // Waiting for some progress makes sure the cancel meets a transfer that has begun.
    QTRY_VERIFY_WITH_TIMEOUT(h.context->session().transferPercent() > 0, Ceiling);
    QTest::mouseClick(form->ButtonCancelRead, Qt::LeftButton);
    QCOMPARE(form->LabelCounts->text(), QStringLiteral("Odczyt odbiornika przerwany."));
    QVERIFY(!form->ProgressRead->isVisible());
    QVERIFY(!h.context->session().knownImageValid());
    QCOMPARE(h.document().sheet().countOccupied(), 0);
    QVERIFY(h.settle());
    QVERIFY(form->ButtonReadReceiver->isEnabled());
    QVERIFY2(h.dialogs.failures().isEmpty(), qPrintable(h.dialogs.failures().join(u'\n')));
}

// The sheet and obiekt.qel share serial number 222 in slot 2 under different descriptions, and
// slot 9 is filled in the file only. inny.qel differs from obiekt.qel by its identifier alone.
void TestCompareWindow::sheetAgainstAFileAndAFileAgainstAFile()
{
    MainFormHarness h;
    h.start();
    auto* form = h.forms->form<TCompareForm>();
    QVERIFY(form);
    h.context->edits().setRemote(2, remote(222, u"Brama"), true);

    auto file = std::make_unique<SettingsSheet>();
    file->Remotes[2] = remote(222, u"Furtka");
    file->Remotes[9] = remote(999);
    const QString path = h.home.filePath(QStringLiteral("obiekt.qel"));
    QVERIFY(QelFileWriter::write(path, *file));
    const QString other = h.home.filePath(QStringLiteral("inny.qel"));
    file->Identifier.assign(u"Inny");
    QVERIFY(QelFileWriter::write(other, *file));
    const QString junk = h.home.filePath(QStringLiteral("zly.qel"));
    QFile bad(junk);
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("nie");
    bad.close();

    h.main->compareCommands()->showCompare();
    QTest::mouseClick(form->RadioButtonFile, Qt::LeftButton);
    QCOMPARE(form->mode(), TCompareForm::Mode::SheetFile);
    QVERIFY(!form->ButtonTakeReceiver->isVisible());
    QVERIFY(form->EditFirstFile->isVisible());
    QVERIFY(!form->EditSecondFile->isVisible());
    QCOMPARE(form->LabelCounts->text(), QStringLiteral("Wybierz plik nastaw do porównania."));

    // The click returns with the chooser answered and the file already compared, so the checks
    // after it need no waiting.
    h.dialogs.answerOpenFile(path);
    QTest::mouseClick(form->ButtonBrowseFirst, Qt::LeftButton);
    QCOMPARE(h.dialogs.fileRequests().last().title, QStringLiteral("Wybierz plik nastaw do porównania"));
    QCOMPARE(form->EditFirstFile->text(), path);
    // Slot 2 gives the description's row. Slot 9, empty in the sheet, gives the serial number's
    // row with "(pusty)" on the sheet's side.
    QCOMPARE(column(*form->model(), CompareModel::FieldColumn),
             (QStringList{QStringLiteral("Opis"), QStringLiteral("Numer seryjny")}));
    QCOMPARE(column(*form->model(), CompareModel::FirstColumn),
             (QStringList{QStringLiteral("Brama"), QStringLiteral("(pusty)")}));
    QCOMPARE(form->model()->headerData(CompareModel::SecondColumn, Qt::Horizontal).toString(),
             QStringLiteral("obiekt.qel"));
    QCOMPARE(form->LabelCounts->text(), QStringLiteral("Różnice: 2 piloty"));

    // The sheet edited while the window shows: it compares again by itself.
    h.context->edits().setRemote(9, remote(999), true);
    // With the file's remote now in slot 9 of the sheet, only slot 2 differs. QTRY_COMPARE keeps
    // the event loop running, so the new comparison may come a little after the edit.
    QTRY_COMPARE(form->LabelCounts->text(), QStringLiteral("Różnice: 1 pilot"));

    // A file the reader rejects is named, and the one chosen before stays.
    h.dialogs.answerOpenFile(junk).answerMessage(MbResult::Ok);
    QTest::mouseClick(form->ButtonBrowseFirst, Qt::LeftButton);
    QCOMPARE(h.dialogs.messages().size(), 1);
    QCOMPARE(form->EditFirstFile->text(), path);
    QCOMPARE(form->LabelCounts->text(), QStringLiteral("Różnice: 1 pilot"));

    QTest::mouseClick(form->RadioButtonFiles, Qt::LeftButton);
    QVERIFY(form->EditSecondFile->isVisible());
    QCOMPARE(form->LabelCounts->text(), QStringLiteral("Wybierz plik nastaw do porównania."));
    h.dialogs.answerOpenFile(other);
    QTest::mouseClick(form->ButtonBrowseSecond, Qt::LeftButton);
    // Only the second file was chosen in this mode, so the first side is still obiekt.qel. Against
    // the sheet, the description in slot 2 would differ as well.
    QCOMPARE(column(*form->model(), CompareModel::PositionColumn),
             QStringList{QStringLiteral("Identyfikator")});
    QCOMPARE(column(*form->model(), CompareModel::SecondColumn), QStringList{QStringLiteral("Inny")});
    QCOMPARE(form->LabelCounts->text(), QStringLiteral("Różnice: identyfikator"));
    QVERIFY2(h.dialogs.failures().isEmpty(), qPrintable(h.dialogs.failures().join(u'\n')));
}

// The class is declared in a .cpp file, so its moc output is included here, after the full
// declaration.
QTEST_MAIN(TestCompareWindow)
#include "test_compare_window.moc"
