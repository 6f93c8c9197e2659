// The search's windows: the criteria, the folder list kept in the settings
// store, the results list and the replace question.
#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include "core/search/FileSearch.h"
#include "core/search/ScanCriteria.h"
#include "core/sheet/QelFileWriter.h"
#include "core/sheet/SettingsSheet.h"
#include "core/shell/SettingsFile.h"
#include "gui/dialogs/MessageBoxFlags.h"
#include "gui/search/ScanResultsModel.h"
#include "gui/search/TFileBrowserForm.h"
#include "gui/search/TReplaceForm.h"
#include "gui/search/TScanResultsForm.h"
#include "gui/search/TScanSettingsForm.h"
#include "support/ScriptedDialogs.h"

namespace {

// The section the folder list is read from and written to, under numbered keys. Removed and
// Covered further down are parts of the messages that the scripted answers are matched against.
const QString Section = QStringLiteral("WyszukiwanePliki");
const QString Dane = QStringLiteral("/home/ala/Dane");
const QString Stare = QStringLiteral("/home/ala/Dane/Stare");
// Begins with the same text as Dane but is not below it. A test for nesting that compared bare
// prefixes, without the separator, would take it for a subfolder and drop it.
const QString Dane2 = QStringLiteral("/home/ala/Dane2");
const QString Removed = QStringLiteral("Usunięto niektóre katalogi z listy");
const QString Covered = QStringLiteral("Wybrany katalog będzie przeszukiwany");

// Gives "key=value" strings in the order the section's keys are returned, so one comparison covers
// the numbering, the order and any key left over.
QStringList storedList(const SettingsFile& settings)
{
    QStringList values;
    for (const QString& key : settings.sectionKeys(Section))
        values << key + QLatin1Char('=') + settings.readString(Section, key);
    return values;
}

// Creates an empty file, or empties one already there. A failed QVERIFY leaves only this helper:
// the test is marked as failed, but its caller runs on.
void touch(const QString& path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

} // namespace

// The tests share one temporary home folder, and QtTest runs them in the order of declaration. The
// tree test counts the entries it finds in that home, so a test that leaves visible files or
// folders there has to come after it.
class TestSearchDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void criteriaStartAtTheDefaultsAndReadEachBox();
    void criteriaEscapeCancels();
    void folderListLoadReducesNestedEntries();
    void folderListAddDeleteClearAndOk();
    void folderListOkStoresTheListInOrder();
    void folderListCancelKeepsTheStoredList();
    void folderTreeShowsFoldersAndSettingsFiles();
    void folderListOffersTheBackupsAndTheSearchWalksThem();
    void resultsShowScoresAndSelectTheFirstRow();
    void resultsEnterTakesTheSelectedRow();
    void replaceAnswers_data();
    void replaceAnswers();
    void replaceFitsItsQuestion();

private:
    // Lives as long as the test object and deletes the folder with it. What one test puts there is
    // still present for the next.
    QTemporaryDir m_home;
};

void TestSearchDialogs::initTestCase()
{
    // The folder tree opens at the user's home: a known one.
    QVERIFY(m_home.isValid());
    // Set before any form exists, so that every later question for the home folder, by the tests
    // or by the forms, gets the temporary one.
    qputenv("HOME", QFile::encodeName(m_home.path()));
    // With this variable set, user data would go to the place it names. Without it the data folder
    // falls back to .local/share under HOME, where the backup test looks.
    qunsetenv("XDG_DATA_HOME");
#ifndef Q_OS_WIN
    // Windows takes the home folder from the user's profile, not from HOME.
    QCOMPARE(QDir::homePath(), QDir::cleanPath(m_home.path()));
#endif
}

void TestSearchDialogs::criteriaStartAtTheDefaultsAndReadEachBox()
{
    TScanSettingsForm form;
    QCOMPARE(form.criteria(), ScanCriteria{});

    // Pairs each check box with the criteria field it must drive, through a pointer to member, so
    // that one loop covers them all. A new box needs a row here to be tested.
    const struct
    {
        QCheckBox* box;
        bool ScanCriteria::*field;
    } boxes[] = {
        {form.CheckBoxC1, &ScanCriteria::channelDescriptions},
        {form.CheckBoxC2, &ScanCriteria::channelSettings},
        {form.CheckBoxR1, &ScanCriteria::remoteDescriptions},
        {form.CheckBoxR2, &ScanCriteria::serials},
        {form.CheckBoxR3, &ScanCriteria::counters},
        {form.CheckBoxR4, &ScanCriteria::buttons},
        {form.CheckBoxR5, &ScanCriteria::copyLocks},
        {form.CheckBoxNoEmpty, &ScanCriteria::skipEmpty},
    };
    for (const auto& b : boxes) {
        // The first click flips the box, the second one further down puts it back. Each round
        // therefore differs from the defaults in a single field, and a box wired to the wrong
        // field, or to two, fails the comparison of the whole struct.
        b.box->click();
        ScanCriteria expected;
        expected.*b.field = !(expected.*b.field);
        QVERIFY2(form.criteria() == expected, qPrintable(b.box->objectName()));
        b.box->click();
    }
    QCOMPARE(form.CheckBoxR5->text(), QStringLiteral("Sprawdzaj blokade kopiowania pilota"));
}

void TestSearchDialogs::criteriaEscapeCancels()
{
    ScriptedDialogs dialogs;
    TScanSettingsForm form;
    // Queued before exec(), which returns only once the dialog is closed. The box is clicked
    // before Escape, so the rejected dialog does hold a change.
    dialogs.answerExec([](QDialog* d) {
        static_cast<TScanSettingsForm*>(d)->CheckBoxR3->click();
        QTest::keyClick(d, Qt::Key_Escape);
    });
    QCOMPARE(dialogs.exec(&form), int(QDialog::Rejected));
    // The boxes keep their states for the next search of the run.
    QVERIFY(form.criteria().counters);
}

void TestSearchDialogs::folderListLoadReducesNestedEntries()
{
    SettingsFile settings;
    // The subfolder is stored ahead of its parent, so loading cannot just skip what is already
    // covered: it has to take out an entry it read before.
    settings.writeString(Section, QStringLiteral("0"), Stare);
    settings.writeString(Section, QStringLiteral("1"), Dane);
    ScriptedDialogs dialogs;
    TFileBrowserForm form(settings);
    // The stored list is loaded by show(), which also raises the message, so the answer has to be
    // waiting by then.
    dialogs.answerMessage(MbResult::Ok, Removed);
    form.show();
    QCOMPARE(form.entries(), QStringList{Dane});
    QCOMPARE(dialogs.messages().size(), 1);
    QCOMPARE(dialogs.messages().at(0).text, Removed +
                                                QStringLiteral(", ponieważ zostaną one uwzględnione podczas "
                                                               "przeszukiwania katalogu\n") +
                                                Dane);
    QCOMPARE(dialogs.messages().at(0).caption, QStringLiteral("Corvald"));
    QCOMPARE(dialogs.messages().at(0).flags, unsigned(Mb::Ok | Mb::IconWarning));
    QVERIFY(form.ButtonOk->isEnabled());
    // Nothing is stored until OK.
    QCOMPARE(settings.sectionKeys(Section).size(), 2);
}

void TestSearchDialogs::folderListAddDeleteClearAndOk()
{
    SettingsFile settings;
    ScriptedDialogs dialogs;
    TFileBrowserForm form(settings);
    form.show();
    QVERIFY(!form.ButtonOk->isEnabled());

    // Added against the sorted order on purpose; the comparison below expects Dane ahead of Dane2.
    form.AddFolder(Dane2);
    form.AddFolder(Dane);
    QVERIFY(form.ButtonOk->isEnabled());
    form.AddFolder(Dane); // the same folder again: no message
    QCOMPARE(dialogs.messages().size(), 0);
    // Dane already covers Stare, so the folder is refused with a message and the list stays as it
    // was. Adding Dane itself twice is passed over silently.
    dialogs.answerMessage(MbResult::Ok, Covered);
    form.AddFolder(Stare);
    QCOMPARE(dialogs.messages().last().text,
             QStringLiteral("Wybrany katalog będzie przeszukiwany podczas przeszukiwania podkatalogów w "
                            "katalogu ") +
                 Dane);
    // Sorted by text, each with its full path.
    QCOMPARE(form.entries(), (QStringList{Dane, Dane2}));

    // Row 0 is Dane because the list is sorted, although it was added second.
    form.ListBoxFiles->item(0)->setSelected(true);
    form.ButtonDel->click();
    QCOMPARE(form.entries(), QStringList{Dane2});
    // Once gone, a folder below it may be listed.
    form.AddFolder(Stare);
    // The comparison goes by characters: after "/home/ala/Dane" comes "/" in one path and "2" in
    // the other, and "/" sorts first.
    QCOMPARE(form.entries(), (QStringList{Stare, Dane2}));

    form.ButtonClear->click();
    QVERIFY(form.entries().isEmpty());
    QVERIFY(!form.ButtonOk->isEnabled());
    // Emptying the list through a selection and ButtonDel has to disable OK just as ButtonClear
    // does, so the list is filled once more.
    form.AddFolder(Dane);
    form.ListBoxFiles->selectAll();
    form.ButtonDel->click();
    QVERIFY(!form.ButtonOk->isEnabled());
}

void TestSearchDialogs::folderListOkStoresTheListInOrder()
{
    SettingsFile settings;
    settings.writeString(Section, QStringLiteral("0"), Dane2);
    // Stands after a gap in the numbering, as keys 1 to 6 are absent. It is not taken into the
    // list, and OK removes it from the store: afterwards the section holds exactly the keys 0 to
    // 2.
    settings.writeString(Section, QStringLiteral("7"), QStringLiteral("/stale"));
    ScriptedDialogs dialogs;
    TFileBrowserForm form(settings);
    dialogs.answerExec([](QDialog* d) {
        auto* f = static_cast<TFileBrowserForm*>(d);
        f->AddFolder(QStringLiteral("/srv/b"));
        f->AddFolder(Dane);
        f->ButtonOk->click();
    });
    QCOMPARE(dialogs.exec(&form), int(QDialog::Accepted));
    QCOMPARE(storedList(settings), (QStringList{QStringLiteral("0=") + Dane, QStringLiteral("1=") + Dane2,
                                                QStringLiteral("2=/srv/b")}));
    QCOMPARE(form.entries(), (QStringList{Dane, Dane2, QStringLiteral("/srv/b")}));
}

void TestSearchDialogs::folderListCancelKeepsTheStoredList()
{
    SettingsFile settings;
    settings.writeString(Section, QStringLiteral("0"), Dane);
    ScriptedDialogs dialogs;
    TFileBrowserForm form(settings);
    dialogs.answerExec([](QDialog* d) {
        auto* f = static_cast<TFileBrowserForm*>(d);
        // The list is cleared and refilled before Escape, so both kinds of change are shown to
        // stay in the form and out of the store.
        f->ButtonClear->click();
        f->AddFolder(Dane2);
        QTest::keyClick(d, Qt::Key_Escape);
    });
    QCOMPARE(dialogs.exec(&form), int(QDialog::Rejected));
    QCOMPARE(storedList(settings), QStringList{QStringLiteral("0=") + Dane});
    // The next showing shows the stored list again.
    dialogs.answerExec([](QDialog* d) {
        QCOMPARE(static_cast<TFileBrowserForm*>(d)->entries(), QStringList{Dane});
        static_cast<TFileBrowserForm*>(d)->ButtonCancel->click();
    });
    QCOMPARE(dialogs.exec(&form), int(QDialog::Rejected));
}

void TestSearchDialogs::folderTreeShowsFoldersAndSettingsFiles()
{
    const QString home = QDir::homePath();
    QVERIFY(QDir(home).mkpath(QStringLiteral("Dane")));
    QVERIFY(QDir(home).mkpath(QStringLiteral(".ukryty")));
    // Two names that must pass the filter, one of them in capitals, and two that must not:
    // "d.qel.bak" contains the extension but does not end in it.
    for (const char* name : {"a.qel", "B.QEL", "c.txt", "d.qel.bak"})
        touch(home + QLatin1Char('/') + QLatin1String(name));

    SettingsFile settings;
    ScriptedDialogs dialogs;
    TFileBrowserForm form(settings);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QFileSystemModel* model = form.treeModel();
    const QModelIndex homeIndex = model->index(home);
    QCOMPARE(form.ShellTreeView->currentIndex(), homeIndex);
    QVERIFY(form.ShellTreeView->isExpanded(homeIndex));
    // QFileSystemModel reads folders in a thread of its own, so the rows turn up some time after
    // the form is shown. Three are expected: the folder Dane and the two settings files, without
    // the hidden folder.
    QTRY_COMPARE_WITH_TIMEOUT(model->rowCount(homeIndex), 3, 10000);
    QStringList names;
    for (int row = 0; row < 3; ++row)
        names << model->fileName(model->index(row, 0, homeIndex));
    // Sorted here so that the comparison does not depend on the model's own order. QString sorts
    // by code, capitals first, hence "B.QEL", "Dane", "a.qel".
    names.sort();
    QCOMPARE(names, (QStringList{QStringLiteral("B.QEL"), QStringLiteral("Dane"), QStringLiteral("a.qel")}));

    // A right click selects, and the arrow adds what is selected.
    const QModelIndex file = model->index(home + QStringLiteral("/B.QEL"));
    // The click goes to a position in the viewport, so the row has to be scrolled into view before
    // its rectangle is used.
    form.ShellTreeView->scrollTo(file);
    QTest::mouseClick(form.ShellTreeView->viewport(), Qt::RightButton, {},
                      form.ShellTreeView->visualRect(file).center());
    QCOMPARE(form.ShellTreeView->currentIndex(), file);
    form.ButtonAdd->click();
    QCOMPARE(form.entries(), QStringList{QDir::toNativeSeparators(home + QStringLiteral("/B.QEL"))});
    // The home folder contains the B.QEL just listed, so adding it removes that entry and says so.
    // This is the opposite case to a subfolder being refused.
    form.ShellTreeView->setCurrentIndex(homeIndex);
    dialogs.answerMessage(MbResult::Ok, Removed);
    form.ButtonAdd->click();
    QCOMPARE(form.entries(), QStringList{QDir::toNativeSeparators(home)});
}

void TestSearchDialogs::resultsShowScoresAndSelectTheFirstRow()
{
    TScanResultsForm form;
    // Watches the model for the rest of the test and reports broken index or row signals as test
    // failures. Declared after the form, it is destroyed before the model it watches.
    QAbstractItemModelTester tester(form.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    form.show();
    // No results, no selection: −1 is what a caller has to expect before it uses the value as an
    // index.
    QCOMPARE(form.selectedResult(), -1);
    form.hide();

    form.setResults({{QStringLiteral("/a/pełny.qel"), 100.0},
                     {QStringLiteral("/b/x.qel"), 5.0},
                     {QStringLiteral("/c/y.qel"), 0.0}});
    const QAbstractItemModel* model = form.StringGridScans->model();
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("L.p."));
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Zgodność"));
    QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Nazwa pliku"));
    QCOMPARE(model->index(1, 0).data().toString(), QStringLiteral("2"));
    QCOMPARE(model->index(0, 1).data().toString(), QStringLiteral("100.00 %"));
    // Scores are padded to five characters before the percent sign, so "5.00" gets one leading
    // space; "100.00" is longer and stays as it is.
    QCOMPARE(model->index(1, 1).data().toString(), QStringLiteral(" 5.00 %"));
    QCOMPARE(model->index(0, 2).data().toString(), QStringLiteral("/a/pełny.qel"));

    form.show();
    QCOMPARE(form.selectedResult(), 0);
    form.StringGridScans->selectRow(2);
    QCOMPARE(form.selectedResult(), 2);
    // Hiding and showing again must bring the selection back from row 2 to row 0, since one form
    // serves several searches.
    form.hide();
    form.show();
    QCOMPARE(form.selectedResult(), 0);
    // The path's column takes the spare width.
    QVERIFY(form.StringGridScans->columnWidth(2) >= 300);
}

void TestSearchDialogs::resultsEnterTakesTheSelectedRow()
{
    ScriptedDialogs dialogs;
    TScanResultsForm form;
    form.setResults({{QStringLiteral("/a.qel"), 90.0}, {QStringLiteral("/b.qel"), 80.0}});
    dialogs.answerExec([](QDialog* d) {
        auto* f = static_cast<TScanResultsForm*>(d);
        QCOMPARE(f->focusWidget(), f->StringGridScans);
        // Showing the form selects row 0, so one step down makes it row 1, which selectedResult()
        // must still give after the dialog has closed.
        QTest::keyClick(f->StringGridScans, Qt::Key_Down);
        QTest::keyClick(f->StringGridScans, Qt::Key_Return);
    });
    QCOMPARE(dialogs.exec(&form), int(QDialog::Accepted));
    QCOMPARE(form.selectedResult(), 1);

    dialogs.answerExec([](QDialog* d) {
        auto* f = static_cast<TScanResultsForm*>(d);
        // Sent to the grid, which has the focus, and not to the dialog: the test is that the grid
        // lets the key through to cancel.
        QTest::keyClick(f->StringGridScans, Qt::Key_Escape);
    });
    QCOMPARE(dialogs.exec(&form), int(QDialog::Rejected));
}

// The first column holds object names, which replaceAnswers() looks up with findChild(); renaming
// a button in the form means changing its row here.
void TestSearchDialogs::replaceAnswers_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("answer");
    QTest::newRow("Tak") << QStringLiteral("ButtonYes") << int(ReplaceAnswer::Yes);
    QTest::newRow("Tak, wszystkie") << QStringLiteral("ButtonYesAll") << int(ReplaceAnswer::YesAll);
    QTest::newRow("Nie") << QStringLiteral("ButtonNo") << int(ReplaceAnswer::No);
    QTest::newRow("Nie, wszystkie") << QStringLiteral("ButtonNoAll") << int(ReplaceAnswer::NoAll);
    QTest::newRow("close box") << QString() << int(ReplaceAnswer::Closed);
}

void TestSearchDialogs::replaceAnswers()
{
    QFETCH(QString, button);
    QFETCH(int, answer);
    ScriptedDialogs dialogs;
    TReplaceForm form;
    // A question answered before: the new one starts unanswered.
    dialogs.answerExec([](QDialog* d) { static_cast<TReplaceForm*>(d)->ButtonYesAll->click(); });
    // The same form is used for both questions. An answer kept from this one would come back as
    // YesAll in the "close box" row, where Closed is expected.
    QCOMPARE(form.ask(QStringLiteral("Pierwsze?")), ReplaceAnswer::YesAll);

    const QString question = QStringLiteral("Czy chcesz zastąpić nastawy kanału w arkuszu 2?");
    dialogs.answerExec([button, question](QDialog* d) {
        auto* f = static_cast<TReplaceForm*>(d);
        QCOMPARE(f->Label->text(), question);
        // The focus has to be on ButtonNo each time, so that a hasty Enter replaces nothing, even
        // after the question before was answered with ButtonYesAll.
        QCOMPARE(f->focusWidget(), f->ButtonNo);
        if (button.isEmpty())
            d->close();
        else
            f->findChild<QPushButton*>(button)->click();
    });
    QCOMPARE(int(form.ask(question)), answer);
}

void TestSearchDialogs::replaceFitsItsQuestion()
{
    TReplaceForm form;
    // Masks out the flags under test: the result is empty only if the window has none of the
    // minimise, maximise and help buttons.
    QCOMPARE(form.windowFlags() & (Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint),
             Qt::WindowFlags());
    form.Label->setText(QStringLiteral("Krótkie?"));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(form.width() >= 460);
    // Kept from the short question, to be compared once the long one has widened the form.
    const int shortWidth = form.width();
    const int buttonsLeft = form.ButtonYes->geometry().left();
    QVERIFY(form.ButtonYes->geometry().right() < form.ButtonNo->geometry().left());
    QVERIFY(form.ButtonNoAll->geometry().right() < form.ButtonNo->geometry().left());
    // The form is hidden before its text changes, because the second show() is what has to fit it
    // to the new question.
    form.hide();

    const QString wide = QStringLiteral("Nr seryjny pilota:   123456789   ").repeated(6);
    form.Label->setText(wide + QStringLiteral("\nPlik:\n  Czas:   5.0"));
    form.show();
    // The label must hold the longest line unwrapped; the lines after it are shorter and do not
    // decide the width.
    QVERIFY(form.Label->width() >= form.Label->fontMetrics().horizontalAdvance(wide));
    QVERIFY(form.width() > shortWidth);
    // As the form widens, ButtonYes keeps its distance from the left edge while ButtonNo follows
    // the right one, so the extra room opens up between them.
    QCOMPARE(form.ButtonYes->geometry().left(), buttonsLeft);
    QVERIFY(form.ButtonNo->geometry().right() > form.width() - 20);
}

// The automatic backups live under a hidden folder the tree does not show:
// "Kopie zapasowe" lists it, and the search walks it although its path has
// a dot folder in it, while a dot folder found inside it stays out.
void TestSearchDialogs::folderListOffersTheBackupsAndTheSearchWalksThem()
{
#ifdef Q_OS_WIN
    // Windows keeps them in the local application data, which a test can move.
    qputenv("LOCALAPPDATA", QDir::toNativeSeparators(m_home.path()).toLocal8Bit());
    const QString backups = m_home.filePath(QStringLiteral("Brenik System/Corvald/backups"));
#else
    const QString backups = m_home.filePath(QStringLiteral(".local/share/Brenik System/Corvald/backups"));
#endif
    // Creates the backup folder and the hidden folder inside it in one call, as mkpath() makes
    // every missing parent.
    QVERIFY(QDir().mkpath(backups + QStringLiteral("/.ukryty")));
    const SettingsSheet sheet;
    QVERIFY(QelFileWriter::write(backups + QStringLiteral("/2027-01-04_12-00-00_Osiedle.qel"), sheet));
    // A readable file that would match just as well as the one above; only its dot folder can keep
    // it out of the results.
    QVERIFY(QelFileWriter::write(backups + QStringLiteral("/.ukryty/stary.qel"), sheet));

    SettingsFile settings;
    ScriptedDialogs dialogs;
    TFileBrowserForm form(settings);
    form.show();
    QCOMPARE(form.backupFolder(), backups);
    form.ButtonBackups->click();
    QCOMPARE(form.entries(), QStringList{QDir::toNativeSeparators(backups)});
    QVERIFY(form.ButtonOk->isEnabled());

    // Compares the sheet with files written from that same sheet, so the number of results depends
    // on which folders are walked and not on the contents.
    FileSearch search(sheet, ScanCriteria());
    QVERIFY(search.run(form.entries()));
    QCOMPARE(search.results().size(), 1);
    QCOMPARE(QDir::fromNativeSeparators(search.results().first().path),
             backups + QStringLiteral("/2027-01-04_12-00-00_Osiedle.qel"));
}

QTEST_MAIN(TestSearchDialogs)
#include "test_search_dialogs.moc"
