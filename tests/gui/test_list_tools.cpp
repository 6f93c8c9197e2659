// The technician's tools from the main window: a spreadsheet list out and
// back in through its preview, a remote found across the archive and its
// file opened, the journal of writes filtered and copied, and the grid
// filtered from the find bar with marks only on the rows it shows.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

#include "core/events/WriteJournal.h"
#include "core/link/ReceiverModel.h"
#include "core/sheet/QelFileWriter.h"
#include "core/sheet/SerialWord.h"
#include "core/sheet/SheetDocument.h"
#include "gui/app/ListTools.h"
#include "gui/app/MainLayout.h"
#include "gui/app/MainMenus.h"
#include "gui/lists/TCsvImportForm.h"
#include "gui/lists/TFindRemoteForm.h"
#include "gui/lists/TJournalForm.h"
#include "gui/search/TFileBrowserForm.h"
#include "gui/sheet/RemoteFindBar.h"
#include "gui/sheet/SheetPage.h"
#include "gui/widgets/MainStatusBar.h"
#include "gui/widgets/RadioGroup.h"
#include "test_main_form_harness.h"

namespace {

// Runs the main window's list tools end to end and checks both what the dialogs show and what
// reaches the sheet, the file or the journal. Each test builds its own MainFormHarness, so no
// sheet or setting passes from one test to the next. Where a dialog is expected, its answer is
// queued in h.dialogs before the action that opens it, because that action does not return until
// the dialog has ended. The lambda given to answerExec works the shown form from inside, and a
// pending() count of 0 afterwards proves that the dialog really came up. A failed check inside
// such a lambda leaves only the lambda, though Qt Test still records the failure.
constexpr int Ceiling = 60000;

// Builds a record with two channels set and two left at 0, which the CSV export writes as empty
// fields. The description goes through fromUtf8 because the tests use Polish letters.
RemoteRecord remote(std::uint32_t serial, const char* description)
{
    RemoteRecord r;
    r.SerialWord = serial;
    r.ButtonChannels = {1, 2, 0, 0};
    r.CopyLock = 0;
    r.Description.assign(QString::fromUtf8(description));
    return r;
}

// Looks the action up by object name. findChild gives null for an unknown name and the callers use
// the result directly, so the names here must match those set in the menus.
QAction* menuItem(TMainForm* main, const char* name)
{
    return main->findChild<QAction*>(QLatin1String(name));
}

} // namespace

class TestListTools : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void csvOutAndBackInThroughThePreview();
    void findsARemoteAcrossTheArchiveAndOpensItsFile();
    void journalShowsNewestFirstFilteredAndCopies();
    void filteredGridMarksOnlyWhatItShows();
    void everyWriteOfTheWindowsSessionIsJournalled();
    void theLastUnknownRemoteIsLookedForFromTheStatusLine();
};

// Exports two remotes, frees one slot and imports the same file again, so that one run meets both
// an accepted and a refused row. Then it checks a cancelled preview and a file of the wrong shape.
void TestListTools::csvOutAndBackInThroughThePreview()
{
    MainFormHarness h;
    h.start();
    SheetDocument& doc = h.document();
    // The description holds the separator, quotes and Polish letters, so this row must survive
    // quoting and encoding to be read back as one row with its serial intact.
    doc.setRemote(0, remote(SerialWord::make(2311458, true), "Łódź; klatka \"A\""));
    doc.setRemote(7, remote(555, "Garaż"));
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("lista.csv"));

    h.dialogs.answerSaveFile(csv);
    menuItem(h.main, "MainMenuExportCsv")->trigger();
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The comparison is on raw bytes: the UTF-8 byte order mark has to come first, directly before
    // the header. In the row below, slot index 7 is written as 8 and the two zero channels as
    // nothing between the separators.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBFNr p.;Numer seryjny;Opis;"));
    QVERIFY(bytes.contains("8;555;Gara\xC5\xBC;1;2;;;nie;0\r\n"));

    // Back into the same sheet: both rows refused (their serials are there),
    // then into free slots after the sheet lost one of them.
    doc.clearSlot(7);
    // Counted after clearSlot, so the later steps + 1 measures the import alone.
    const int steps = doc.history().count();
    h.dialogs.answerOpenFile(csv);
    h.dialogs.answerExec([](QDialog* shown) {
        auto* form = qobject_cast<TCsvImportForm*>(shown);
        QVERIFY(form);
        QCOMPARE(form->rowsModel()->rowCount(), 1);
        QCOMPARE(form->refusedModel()->rowCount(), 1);
        QCOMPARE(form->refusedModel()->item(0, 0)->text(), QStringLiteral("2"));
        QCOMPARE(form->refusedModel()->item(0, 1)->text(),
                 TCsvImportForm::reasonText(SheetCsvImport::Refusal::SerialInSheet));
        QCOMPARE(form->rowsModel()->item(0, 1)->text(), QStringLiteral("8"));
        // Changing the place moves the accepted row at once. It was planned for its own slot 8;
        // with index 0 taken, the first free index is 1, shown as 2.
        form->RadioGroupPlace->setItemIndex(1); // into the first free slots: plans again
        QCOMPARE(form->rowsModel()->item(0, 1)->text(), QStringLiteral("2"));
        form->ButtonOk->click();
    });
    menuItem(h.main, "MainMenuImportCsv")->trigger();
    QCOMPARE(h.dialogs.pending(), 0);
    QCOMPARE(doc.remote(1).SerialWord, 555u);
    QCOMPARE(doc.remote(1).Description.toString(), QStringLiteral("Garaż"));
    QVERIFY(doc.remote(7).isEmpty());
    // The import adds a single history step, so one undo takes it back whole.
    QCOMPARE(doc.history().count(), steps + 1);
    QCOMPARE(doc.history().KindAt(doc.history().top()), std::optional(HistoryKind::CsvImport));
    QVERIFY(!doc.savedToDisk());

    // Anuluj in the preview changes nothing.
    doc.clearSlot(1);
    // Slot 1 is empty again and 555 is no longer in the sheet, so the row could be imported.
    // Finding the slot still empty therefore shows that the cancel held.
    h.dialogs.answerOpenFile(csv);
    h.dialogs.answerExec(QDialog::Rejected);
    menuItem(h.main, "MainMenuImportCsv")->trigger();
    QVERIFY(doc.remote(1).isEmpty());

    // A file that is no list says so and changes nothing.
    QFile bad(dir.filePath(QStringLiteral("zly.csv")));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("Opis\nx\n");
    // The file has to be closed before the import reads it, or the text could still sit in the
    // write buffer.
    bad.close();
    h.dialogs.answerOpenFile(bad.fileName());
    h.dialogs.answerMessage(MbResult::Ok, QStringLiteral("zly.csv"));
    menuItem(h.main, "MainMenuImportCsv")->trigger();
    QCOMPARE(h.dialogs.pending(), 0);
}

// Puts a matching file and a file without the serial in a temporary archive, searches it, and
// opens the hit with a double click. The second half gives the form text that holds no serial.
void TestListTools::findsARemoteAcrossTheArchiveAndOpensItsFile()
{
    MainFormHarness h;
    h.start();
    QTemporaryDir archive;
    auto sheet = std::make_unique<SettingsSheet>();
    sheet->Identifier.assign(QStringLiteral("Brama Północ"));
    // Index 41 is shown as slot 42 in the hit list below.
    sheet->Remotes[41] = remote(777, "Nowak");
    const QString path = archive.filePath(QStringLiteral("2026/brama.qel"));
    // The matching file lies one folder down, so finding it shows that the search goes into
    // subfolders.
    QDir().mkpath(QFileInfo(path).path());
    QVERIFY(QelFileWriter::write(path, *sheet));
    QVERIFY(QelFileWriter::write(archive.filePath(QStringLiteral("inny.qel")), SettingsSheet()));
    // The search takes its folders from the file browser's settings. They must be stored before
    // the form opens, because its label already has to count this one.
    h.context->settings().writeString(TFileBrowserForm::Section, QStringLiteral("0"), archive.path());

    h.dialogs.answerExec([&](QDialog* shown) {
        auto* form = qobject_cast<TFindRemoteForm*>(shown);
        QVERIFY(form);
        QVERIFY(form->LabelFolders->text().contains(u'1'));
        // The record was stored under the plain number 777, so the text has to match in spite of
        // its (M) prefix.
        form->EditSerial->setText(QStringLiteral("(M) 777"));
        // The spy is attached before the click so that an early end is not lost. wait() sees only
        // signals that arrive while it runs; the count covers a search that ended inside click().
        QSignalSpy ended(form, &TFindRemoteForm::searchEnded);
        form->ButtonFind->click();
        QVERIFY(ended.wait(Ceiling) || ended.count() == 1);
        QCOMPARE(form->hits().size(), 1);
        QCOMPARE(form->hitsModel()->item(0, 0)->text(), path);
        QCOMPARE(form->hitsModel()->item(0, 1)->text(), QStringLiteral("Brama Północ"));
        QCOMPARE(form->hitsModel()->item(0, 2)->text(), QStringLiteral("42"));
        QCOMPARE(form->hitsModel()->item(0, 4)->text(), QStringLiteral("Nowak"));
        const QModelIndex first = form->GridHits->model()->index(0, 0);
        // Through the window, as the system delivers it.
        QTest::mouseDClick(
            form->windowHandle(), Qt::LeftButton, {},
            form->GridHits->viewport()->mapTo(form, form->GridHits->visualRect(first).center()));
    });
    h.main->lists()->findRemote();
    QCOMPARE(h.dialogs.pending(), 0);
    QCOMPARE(h.document().fileName(), path);
    QCOMPARE(h.document().remote(41).Description.toString(), QStringLiteral("Nowak"));

    // No serial: the user is told, nothing is searched.
    h.dialogs.answerExec([&](QDialog* shown) {
        auto* form = qobject_cast<TFindRemoteForm*>(shown);
        form->EditSerial->setText(QStringLiteral("abc"));
        // Queued from inside the form, just before find() needs it. find() returns false without
        // closing the form, so reject() has to end it.
        h.dialogs.answerMessage(MbResult::Ok);
        QVERIFY(!form->find());
        form->reject();
    });
    h.main->lists()->findRemote();
    QCOMPARE(h.dialogs.pending(), 0);
}

// Writes three entries with rising dates and reads them through the form, narrowing the list from
// 3 rows to 2 and then to 1 before copying.
void TestListTools::journalShowsNewestFirstFilteredAndCopies()
{
    MainFormHarness h;
    h.start();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("journal.txt"));
    WriteJournal journal(path);
    for (int day = 1; day <= 3; ++day) {
        JournalEntry e;
        e.when = QDateTime(QDate(2027, 1, day), QTime(10, 0));
        // The entries become "Brama 1", "Garaż" and "Brama 3", with the last one of another kind.
        // They are appended oldest first, so "Brama 3" in row 0 proves that the form turns the
        // order round.
        e.identifier = day == 2 ? QStringLiteral("Garaż") : QStringLiteral("Brama %1").arg(day);
        e.kind = day == 3 ? JournalEntry::Kind::Security : JournalEntry::Kind::Remotes;
        e.written = QStringLiteral("slot %1").arg(day);
        QVERIFY(journal.append(e));
    }
    // The form is pointed at the test's own file before the menu action shows it; otherwise it
    // would not list these entries.
    h.forms->form<TJournalForm>()->setPath(path);
    h.dialogs.answerExec([](QDialog* shown) {
        auto* form = qobject_cast<TJournalForm*>(shown);
        QCOMPARE(form->model()->rowCount(), 3);
        QCOMPARE(form->model()->item(0, 2)->text(), QStringLiteral("Brama 3"));
        QCOMPARE(form->model()->item(0, 4)->text(), TJournalForm::kindText(JournalEntry::Kind::Security));
        // Lower case still matches "Brama 1" and "Brama 3". The date limit of 2 January then drops
        // the first of them.
        form->EditIdentifier->setText(QStringLiteral("brama"));
        QCOMPARE(form->model()->rowCount(), 2);
        form->CheckBoxSince->setChecked(true);
        form->DateSince->setDate(QDate(2027, 1, 2));
        QCOMPARE(form->model()->rowCount(), 1);
        form->ButtonCopy->click();
        const QString copied = QApplication::clipboard()->text();
        QVERIFY(copied.startsWith(QStringLiteral("2027-01-03T10:00:00")));
        QVERIFY(copied.contains(QStringLiteral("\tBrama 3\t")));
        // The copy takes the filtered rows only. It starts with the timestamp and holds one line
        // break, so there is no heading line.
        QCOMPARE(copied.count(u'\n'), 1);
        form->ButtonClose->click();
    });
    menuItem(h.main, "MainMenuJournal")->trigger();
    QCOMPARE(h.dialogs.pending(), 0);
}

// Sets three remotes among 704 slots and follows how the filter, the marks and the current row
// change together.
void TestListTools::filteredGridMarksOnlyWhatItShows()
{
    MainFormHarness h;
    h.start();
    SheetDocument& doc = h.document();
    doc.setRemote(0, remote(100, "Kowalski"));
    doc.setRemote(5, remote(200, "Nowak"));
    doc.setRemote(10, remote(300, "Kowalska"));
    SheetPage* page = h.main->ui()->sheetPage;
    RemoteFindBar* bar = page->findBar;
    QTableView* grid = page->StringGridRemote;
    bar->openBar();
    bar->onlyOccupied()->setChecked(true);
    int shown = 0;
    // Adds 1 for each row that is not hidden, over all 704 slots; only the three occupied ones may
    // remain.
    for (int row = 0; row < 704; ++row)
        shown += !grid->isRowHidden(row);
    QCOMPARE(shown, 3);
    bar->edit()->setText(QStringLiteral("kowal"));
    // The text alone is not relied on to hide rows; with this box checked, "Nowak" in row 5 goes
    // and both names with "kowal" stay.
    bar->onlyMatching()->setChecked(true);
    QVERIFY(grid->isRowHidden(5));
    QVERIFY(!grid->isRowHidden(0) && !grid->isRowHidden(10));

    // Marking everything marks only what shows; what a command on the marks
    // would reach is only that.
    doc.setMarks([](int, bool) { return true; });
    QCOMPARE(doc.markedSlots(), (QList<int>{0, 10}));
    // A mark on a row the filter then hides is dropped.
    bar->edit()->setText(QStringLiteral("kowalska"));
    QCOMPARE(doc.markedSlots(), (QList<int>{10}));
    QVERIFY(grid->isRowHidden(0));
    QCOMPARE(grid->currentIndex().row(), 10);

    bar->closeBar();
    // An empty row, one that did not match and the last one are all back. Marks then reach the
    // full 704 slots, empty ones included.
    for (int row : {1, 5, 703})
        QVERIFY(!grid->isRowHidden(row));
    doc.setMarks([](int, bool) { return true; });
    QCOMPARE(doc.markedSlots().size(), 704);
}

// Writes one remote over an in-memory line and checks both ends: the model's memory and the
// journal entry.
void TestListTools::everyWriteOfTheWindowsSessionIsJournalled()
{
    // Made first, gone last: the window signs off through it when it closes.
    ReceiverModel model(ReceiverOptions{}, ReceiverModel::RandomMemory(3));
    MainFormHarness h;
    std::shared_ptr<MemoryLine> line;
    QVERIFY(h.startOnMemoryLine(model, line, false, Ceiling));
    QVERIFY(h.settle());
    SheetDocument& doc = h.document();
    // Set before the write, because the entry has to carry the sheet's name.
    doc.setIdentifier(QStringLiteral("Garaże B"));
    ReceiverSession& session = h.context->session();
    QVERIFY(session.writeRemote(5, DeviceRemote{4242, 0, 0x0001, false}));
    // The write is only started above. The model and the journal can be checked once the line has
    // settled.
    QVERIFY(h.settle());
    QCOMPARE(model.memory().GetRemote(5).SerialWord, 4242u);

    QList<JournalEntry> entries;
    QVERIFY(h.context->journal().read({}, &entries));
    // Exactly one entry also means that connecting and starting up journalled nothing.
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries[0].kind, JournalEntry::Kind::Remotes);
    QCOMPARE(entries[0].outcome, JournalEntry::Outcome::Completed);
    QCOMPARE(entries[0].identifier, QStringLiteral("Garaże B"));
    // Index 5 is journalled as slot 6. The text between the two checked ends is left open, since
    // the slot's earlier content comes from the model's random memory.
    QVERIFY(entries[0].written.startsWith(QStringLiteral("slot 6: ")));
    QVERIFY(entries[0].written.endsWith(QStringLiteral("-> 4242")));
    // The journal lives in the user's data folder, beside the backups.
    QVERIFY(h.context->journal().path().startsWith(h.home.path()));
}

void TestListTools::theLastUnknownRemoteIsLookedForFromTheStatusLine()
{
    MainFormHarness h;
    h.start();
    // A remote the receiver does not know sends a signal.
    Q_EMIT h.context->session().router().unknownRemote(SerialWord::make(2311458, true), 3, 1);
    QCOMPARE(h.main->lists()->lastUnknownRemote(), QStringLiteral("(M) 2311458"));
    auto* status = h.main->findChild<MainStatusBar*>();
    QVERIFY(status->panelText(MainStatusBar::Activity).contains(QStringLiteral("2311458")));

    // Copied out of the form so that it can be compared after the dialog has closed. If the form
    // never opened, it would stay empty and the last check would fail.
    QString filled;
    h.dialogs.answerExec([&](QDialog* shown) {
        filled = qobject_cast<TFindRemoteForm*>(shown)->EditSerial->text();
        shown->reject();
    });
    QLabel* panel = status->panel(MainStatusBar::Activity);
    QTest::mouseDClick(panel, Qt::LeftButton);
    QCOMPARE(h.dialogs.pending(), 0);
    QCOMPARE(filled, QStringLiteral("(M) 2311458"));
}

// The macro supplies main() with a QApplication. The include after it is needed because the
// Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestListTools)
#include "test_list_tools.moc"
