// The settings-file search from the main window: the change-state questions,
// the walk in its progress window, the results, the merge's questions and
// what the sheet is afterwards; the search a start-up read ends in.
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

#include "core/link/ReceiverSession.h"
#include "core/sheet/QelFileWriter.h"
#include "core/sheet/SheetDocument.h"
#include "gui/app/DataOperationsPanel.h"
#include "gui/app/MainLayout.h"
#include "gui/search/SettingsSearch.h"
#include "gui/search/TFileBrowserForm.h"
#include "gui/search/TReplaceForm.h"
#include "gui/search/TScanProgressForm.h"
#include "gui/search/TScanResultsForm.h"
#include "gui/sheet/IdentifierPanel.h"
#include "support/SimProcess.h"
#include "test_main_form_harness.h"

namespace {

// Upper limit in milliseconds for the waits below. They end as soon as their condition holds, so a
// high value costs time only when a test fails.
constexpr int Ceiling = 60000;

// Records made here have the same buttons and copy lock and differ only in serial and description.
// A test that needs any other difference has to set it itself, as with slot 3 of the archived
// sheet.
RemoteRecord remote(std::uint32_t serial, const char* description = "")
{
    RemoteRecord r;
    r.SerialWord = serial;
    r.ButtonChannels = {1, 2, 0, 0};
    r.CopyLock = 1;
    r.Description.assign(QString::fromUtf8(description));
    return r;
}

// Keeps events running while it waits, so the work behind the window can go on and close it. On a
// timeout the failure is recorded and the script goes on to its next answer.
void waitUntilClosed(QDialog* shown)
{
    QTRY_VERIFY_WITH_TIMEOUT(!shown->isVisible(), Ceiling);
}

void clickOk(QDialog* shown)
{
    shown->findChild<QPushButton*>(QStringLiteral("ButtonOk"))->click();
}

} // namespace

// Each test fills the archive folder, starts the main window, queues the answers in the order the
// questions will come and sets off the search as a user would. What follows is checked on the
// document and on the record of the dialogs.
class TestSearchWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void findsTheArchiveAndBringsTheDescriptionsBack();
    void cancelledWalkChangesNothing();
    void nothingReadableSaysSo();
    void startUpReadEndsInTheSearch();

private:
    // The sheet as a receiver read leaves it: numbers, no descriptions.
    void readSheet(SheetDocument& document);
    void writeFile(const QString& name, const SettingsSheet& sheet);
    void listFolder(MainFormHarness& h);

    // One folder for all tests, emptied by init() before each of them.
    QTemporaryDir m_archive;
};

void TestSearchWindow::init()
{
    // This removes the folder itself along with its contents, hence the mkpath() after it. A file
    // left from an earlier test would show up as another result or another error.
    QDir(m_archive.path()).removeRecursively();
    QDir().mkpath(m_archive.path());
}

void TestSearchWindow::readSheet(SheetDocument& document)
{
    document.setRemote(0, remote(1001));
    document.setRemote(1, remote(1002));
    document.setRemote(2, remote(1003));
    // Not saved to disk, but equal to the receiver. It comes last so that the three changes above
    // do not decide the state, which determines the question the search opens with.
    document.setChangeState(false, true);
}

void TestSearchWindow::writeFile(const QString& name, const SettingsSheet& sheet)
{
    const QString path = m_archive.filePath(name);
    // The name may carry a subfolder, as "2024/zielona.qel" does, and writing needs it to exist.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString error;
    QVERIFY2(QelFileWriter::write(path, sheet, &error), qPrintable(error));
}

void TestSearchWindow::listFolder(MainFormHarness& h)
{
    // Erased first, so that the archive is the only folder listed, whatever the settings held
    // before.
    h.context->settings().eraseSection(QStringLiteral("WyszukiwanePliki"));
    h.context->settings().writeString(QStringLiteral("WyszukiwanePliki"), QStringLiteral("0"),
                                      m_archive.path());
}

void TestSearchWindow::findsTheArchiveAndBringsTheDescriptionsBack()
{
    // The customer's file: the same three remotes with their descriptions,
    // the third one's buttons changed since, and a fourth remote the
    // receiver no longer holds in slot 4 but holds in slot 1.
    auto archived = std::make_unique<SettingsSheet>();
    archived->Remotes[0] = remote(1001, "Jan Kowalski");
    archived->Remotes[1] = remote(1002, "Anna Nowak");
    archived->Remotes[2] = remote(1003, "Brama boczna");
    archived->Remotes[2].ButtonChannels = {4, 0, 0, 0};
    archived->Remotes[3] = remote(1001, "Zapasowy");
    archived->Channels[0].Description.assign(u"Brama wjazdowa");
    archived->Identifier.assign(u"Wspólnota Zielona 5");
    writeFile(QStringLiteral("2024/zielona.qel"), *archived);
    // A near miss and a damaged file among them.
    auto other = std::make_unique<SettingsSheet>();
    other->Remotes[0] = remote(1001, "Ktoś inny");
    writeFile(QStringLiteral("inne.QEL"), *other);
    QFile damaged(m_archive.filePath(QStringLiteral("uszkodzony.qel")));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("nie ten plik");
    damaged.close();

    MainFormHarness h;
    TMainForm* m = h.start();
    SheetDocument& document = h.document();
    readSheet(document);
    listFolder(h);
    // Created after readSheet(), so the steps it records are those of the search.
    QSignalSpy steps(&document, &SheetDocument::stepRecorded);

    // Answers are used up in the order they are queued, so the chain is also the expected course
    // of the search. No to this first message means going on without saving; it does not end the
    // search.
    h.dialogs.answerMessage(MbResult::No, QStringLiteral("Nie zapisano zmian na dysk."))
        .answerExec(QDialog::Accepted) // the criteria as they start
        .answerExec([this](QDialog* shown) {
            auto* folders = qobject_cast<TFileBrowserForm*>(shown);
            QVERIFY(folders);
            QCOMPARE(folders->entries(), QStringList{m_archive.path()});
            clickOk(shown);
        })
        .answerExec(waitUntilClosed)
        .answerExec([this](QDialog* shown) {
            auto* results = qobject_cast<TScanResultsForm*>(shown);
            QVERIFY(results);
            QAbstractItemModel* model = results->StringGridScans->model();
            // Two rows for three files: "inne.QEL" is found despite its capitals, and the damaged
            // file is listed among the errors instead.
            QCOMPARE(model->rowCount(), 2);
            // Default criteria: 4 channels and the 4 slots used in either.
            QCOMPARE(model->index(0, 1).data().toString(), QStringLiteral("87.50 %"));
            QCOMPARE(model->index(0, 2).data().toString(),
                     m_archive.filePath(QStringLiteral("2024/zielona.qel")));
            // Here 3 slots are used in either, making 7 items with the 4 channels. Only slot 1
            // matches, so 5 of 7 is 71.43 %. For the first file it is 7 of 8: its slot 4 has no
            // counterpart, while the changed buttons in slot 3 do not count.
            QCOMPARE(model->index(1, 1).data().toString(), QStringLiteral("71.43 %"));
            QVERIFY(results->GroupBoxErrors->isVisible());
            QVERIFY(results->MemoErrors->toPlainText().contains(QStringLiteral("uszkodzony.qel")));
            QCOMPARE(results->selectedResult(), 0);
            clickOk(shown);
        })
        // Slot 3 differs: asked, and taken.
        .answerExec([](QDialog* shown) {
            auto* replace = qobject_cast<TReplaceForm*>(shown);
            QVERIFY(replace);
            QVERIFY(replace->Label->text().startsWith(
                QStringLiteral("Czy chcesz zastąpić nastawy pilota w arkuszu 3 nowymi nastawami z pliku?")));
            replace->ButtonYes->click();
        })
        // Slot 4 holds a remote already in slot 1: skipped with a warning.
        .answerMessage(MbResult::Ok, QStringLiteral("Pomijam pozycję 4, z pliku"));
    // The click returns only when the whole search is over, so the results can be checked right
    // after it. The failures come first, since they say which scripted step went wrong.
    m->ui()->dataOperations->ToolBtnScan->click();
    QVERIFY2(h.dialogs.failures().isEmpty(), qPrintable(h.dialogs.failures().join(u'\n')));
    // Nothing left in the queue proves that every expected question was really asked.
    QCOMPARE(h.dialogs.pending(), 0);

    QCOMPARE(document.remote(0).Description.toString(), QStringLiteral("Jan Kowalski"));
    QCOMPARE(document.remote(1).Description.toString(), QStringLiteral("Anna Nowak"));
    QCOMPARE(document.remote(2).Description.toString(), QStringLiteral("Brama boczna"));
    // Channel 4 comes from the file, in place of the 1 set by remote(), because the question about
    // slot 3 was answered with ButtonYes.
    QCOMPARE(document.remote(2).ButtonChannels[0], std::uint16_t(4));
    QVERIFY(document.remote(3).isEmpty());
    QCOMPARE(document.channel(0).Description.toString(), QStringLiteral("Brama wjazdowa"));
    QCOMPARE(document.identifier(), QStringLiteral("Wspólnota Zielona 5"));
    QCOMPARE(document.fileName(), m_archive.filePath(QStringLiteral("2024/zielona.qel")));
    QCOMPARE(m->ui()->identifier->IdMemorySheetEdit->text(), QStringLiteral("Wspólnota Zielona 5"));
    QVERIFY(m->windowTitle().contains(QStringLiteral("zielona.qel")));
    QCOMPARE(steps.last().at(1).toString(), QStringLiteral("Wyszukiwanie opisu do nastaw"));
    // No receiver took the changed remote: the sheet says it differs now.
    QVERIFY(!document.savedToDisk());
    QVERIFY(!document.savedToReceiver());
    // The results stay available after the merge, including the file that was not chosen.
    QCOMPARE(m->search()->results().size(), 2);
}

void TestSearchWindow::cancelledWalkChangesNothing()
{
    auto archived = std::make_unique<SettingsSheet>();
    archived->Remotes[0] = remote(1001, "Jan Kowalski");
    writeFile(QStringLiteral("a.qel"), *archived);

    MainFormHarness h;
    TMainForm* m = h.start();
    SheetDocument& document = h.document();
    document.setChangeState(true, true);
    listFolder(h);
    // Taken after the state is set, so that any step added by the search would show as a
    // difference.
    const int steps = document.history().count();

    // A saved sheet asks whether to scan at all: No is its default, and ends it.
    h.dialogs.answerMessage(MbResult::No, QStringLiteral("Nie dokonano żadnych zmian od ostatniego zapisu."));
    m->ui()->dataOperations->ToolBtnScan->click();
    QCOMPARE(h.dialogs.messages().last().flags, unsigned(Mb::YesNo | Mb::IconQuestion | Mb::DefButton2));
    QVERIFY(h.dialogs.executed().isEmpty());

    // The same question answered with Yes this time: the criteria and the folders follow, then the
    // walk's window, where the search is broken off.
    h.dialogs.answerMessage(MbResult::Yes, QStringLiteral("Nie dokonano żadnych zmian od ostatniego zapisu."))
        .answerExec(QDialog::Accepted)
        .answerExec(clickOk)
        .answerExec([](QDialog* shown) {
            shown->findChild<QPushButton*>(QStringLiteral("ButtonCancel"))->click();
            // Cancelling need not close the window at once, so the script waits for it instead of
            // leaving while the walk is still on.
            waitUntilClosed(shown);
        });
    m->ui()->dataOperations->ToolBtnScan->click();
    QVERIFY2(h.dialogs.failures().isEmpty(), qPrintable(h.dialogs.failures().join(u'\n')));
    // The progress window being the last one shown means that no results window followed the
    // cancelled walk.
    QCOMPARE(h.dialogs.executed().last(), QStringLiteral("ScanProgressForm"));
    QVERIFY(m->search()->results().isEmpty());
    QVERIFY(document.remote(0).isEmpty());
    QCOMPARE(document.history().count(), steps);
    QVERIFY(document.savedToDisk() && document.savedToReceiver());
}

// With the only file unreadable there is nothing to choose from: a warning that names the file
// takes the place of the results window.
void TestSearchWindow::nothingReadableSaysSo()
{
    QFile damaged(m_archive.filePath(QStringLiteral("zly.qel")));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("x");
    damaged.close();

    MainFormHarness h;
    TMainForm* m = h.start();
    h.document().setChangeState(false, true);
    listFolder(h);
    h.dialogs.answerMessage(MbResult::No, QStringLiteral("Nie zapisano zmian na dysk."))
        .answerExec(QDialog::Accepted)
        .answerExec(clickOk)
        .answerExec(waitUntilClosed)
        .answerMessage(MbResult::Ok, QStringLiteral("Nie zeskanowano żadnego pliku"));
    m->ui()->dataOperations->ToolBtnScan->click();
    QVERIFY2(h.dialogs.failures().isEmpty(), qPrintable(h.dialogs.failures().join(u'\n')));
    const auto& told = h.dialogs.messages().last();
    QVERIFY(told.text.contains(QStringLiteral("zly.qel")));
    QCOMPARE(told.flags, unsigned(Mb::Ok | Mb::IconWarning));
}

void TestSearchWindow::startUpReadEndsInTheSearch()
{
    // Declared before the harness and so destroyed after it: the application is gone before the
    // simulator it talks to.
    SimProcess sim;
    QVERIFY(sim.start({QStringLiteral("--random"), QStringLiteral("3")}));
    MainFormHarness h;
    h.start();
    // The present values are read, two of them changed and the whole set written back, so the
    // other options keep what they had.
    OptionValues values = h.context->options().values();
    values.loadEepromAfterConnect = true;
    values.searchAfterLoad = true;
    h.context->options().setValues(values);
    listFolder(h);
    h.setPorts({sim.linkPath()});
    // The wait, the read's progress (unless the read is over before it is
    // due), then straight to the criteria: no question about the sheet just
    // read.
    h.dialogs.answerExec(waitUntilClosed)
        .answerExecIfShown(QStringLiteral("LoadingProgressForm"), waitUntilClosed)
        .answerExec(QDialog::Rejected);
    h.main->connectCommand()->trigger();
    // The connection and the read carry on through the event loop, so the test waits until the
    // script is used up before it checks anything.
    QTRY_COMPARE_WITH_TIMEOUT(h.dialogs.pending(), 0, Ceiling);
    QCOMPARE(h.dialogs.executed().first(), QStringLiteral("ConnectingForm"));
    QCOMPARE(h.dialogs.executed().last(), QStringLiteral("ScanSettingsForm"));
    // An empty list shows that the search did not ask about unsaved changes here, unlike one
    // started from the button with a sheet not yet on disk.
    QVERIFY(h.dialogs.messages().isEmpty());
    QVERIFY(h.context->session().knownImageValid());
}

QTEST_MAIN(TestSearchWindow)
#include "test_search_window.moc"
