// "Zapisz do pliku", "Ładuj z pliku", the start-up load of the default file
// and the command-line load.
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>

#include "core/link/ReceiverModel.h"
#include "core/sheet/QelFileReader.h"
#include "core/sheet/QelFileWriter.h"
#include "core/sheet/SerialWord.h"
#include "core/shell/Cp1250.h"
#include "gui/app/DataOperationsPanel.h"
#include "gui/app/FileCommands.h"
#include "gui/app/LanguageCommands.h"
#include "gui/app/MainLayout.h"
#include "gui/widgets/MainStatusBar.h"
#include "test_main_form_harness.h"

#include <sys/stat.h>

namespace {

// Both the title of a window with no file loaded and the caption of its message boxes, so the
// tests compare either one with this value.
const QString Caption = QStringLiteral("Corvald USB");

// A sheet with one remote in slot 5, a named channel and an identifier.
SettingsSheet sampleSheet()
{
    SettingsSheet s;
    // Clearing first gives the slots not set below a known content. verifySampleLoaded compares
    // whole arrays of remotes and channels, so the untouched slots have to match as well.
    s.ClearSheet(true, true);
    RemoteRecord& r = s.Remotes[5];
    r.SerialWord = SerialWord::make(123456, true);
    r.Counter = 77;
    r.ButtonChannels = {1, 2, 4, 9};
    r.CopyLock = 0;
    r.Description.assign(u"Brama wjazdowa");
    s.Channels[2].Time = 0;
    s.Channels[2].Description.assign(u"Furtka");
    s.Identifier.assign(u"Osiedle Zielone");
    return s;
}

// A failed write only prints a warning and the path is returned all the same, so the test goes on
// and fails later, at its load.
QString writeSample(const QString& folder, const QString& name = QStringLiteral("sample.qel"))
{
    const QString path = folder + u'/' + name;
    QString error;
    if (!QelFileWriter::write(path, sampleSheet(), &error))
        qWarning("%s", qPrintable(error));
    return path;
}

// Puts raw bytes on disk without going through QelFileWriter, for files the writer would not
// produce. The QFile closes, and so flushes, when the function returns; the caller can load the
// path at once.
QString writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

// Compares the document with a freshly built sampleSheet(), then the identifier through the
// window's edit and the file name through the title. A failing QCOMPARE leaves only this helper:
// the calling test is marked as failed but carries on with its next line.
void verifySampleLoaded(MainFormHarness& h, const QString& path)
{
    TMainForm* m = h.main;
    const SettingsSheet expected = sampleSheet();
    QCOMPARE(h.document().sheet().Remotes, expected.Remotes);
    QCOMPARE(h.document().sheet().Channels, expected.Channels);
    QCOMPARE(h.document().fileName(), path);
    QCOMPARE(m->findChild<QLineEdit*>("IdMemorySheetEdit")->text(), QStringLiteral("Osiedle Zielone"));
    QCOMPARE(m->windowTitle(), QStringLiteral("Corvald USB [%1]").arg(QFileInfo(path).fileName()));
}

} // namespace

// Tests that need a window build their own MainFormHarness and queue the answers to the dialogs
// before they trigger a command. The order matters, because a click runs the command, its dialogs
// included, before it returns.
class TestMainFormFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fileNameRules();
    void fileMenuAndKeysLoadAndSave();
    void saveWritesTheSheet_data();
    void saveWritesTheSheet();
    void failedSaveSaysWhyAndKeepsTheFlags();
    void loadAsksItsQuestionsInOrder();
    void loadReplacesTheSheet();
    void newerVersionIsLoadedWithAMessage();
    void damagedFileIsReported();
    void defaultFileIsLoadedAtStartUp();
    void missingDefaultFileIsReportedAtStartUp();
    void commandLineLoadsAnAbsolutePathOnly();
    void unreadableCommandLineFileIsReportedOverTheShownWindow();
    void commandLinePipeIsRefusedWithoutWaiting();
    void settingsThatAreNoFileGiveDefaultsAndStayAsTheyAre();
};

void TestMainFormFiles::fileMenuAndKeysLoadAndSave()
{
    MainFormHarness h;
    TMainForm* m = h.start();
    // The key presses below reach the actions as shortcuts, and Qt matches those only in an active
    // window.
    QVERIFY(QTest::qWaitForWindowActive(m));
    DataOperationsPanel* data = m->ui()->dataOperations;
    // "Plik": the panel's own two commands, the lists, the backups and the journal, then Opcje and Koniec.
    QStringList items;
    // Separators become "-", so the one comparison covers the grouping of the menu as well as its
    // texts and their order.
    for (QAction* a : h.find<QMenu>("MainMenuFile")->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(items,
             QStringList({"Ładuj z pliku", "Zapisz do pliku", "-", "Eksportuj do CSV...", "Importuj z CSV...",
                          "-", "Kopie zapasowe...", "Dziennik zapisów...", "-", "Opcje", "-", "Koniec"}));
    QCOMPARE(data->loadFile->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    QCOMPARE(data->saveFile->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));

    // Each key press has one cancelled dialog waiting for it. Two requests in total and no answer
    // left over show that both shortcuts worked and that each ran its command once.
    h.dialogs.cancelOpenFile();
    QTest::keyClick(m, Qt::Key_O, Qt::ControlModifier);
    h.dialogs.cancelSaveFile();
    QTest::keyClick(m, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(h.dialogs.fileRequests().size(), 2);
    QCOMPARE(h.dialogs.pending(), 0);

    // A language file renames them with the panel's buttons.
    QVERIFY(m->language()->LoadLanguageFile(QStringLiteral(CORVALD_BIN_DIR "/English.lng")));
    // The texts are compared with the buttons' and not with fixed English words, so a new wording
    // in the language file does not break the test. The check against the Polish text below rules
    // out that nothing was renamed at all.
    QCOMPARE(data->loadFile->text(), data->ToolBtnLoadFile->text());
    QCOMPARE(data->saveFile->text(), data->ToolBtnSaveFile->text());
    QVERIFY(data->loadFile->text() != QStringLiteral("Ładuj z pliku"));
    QVERIFY(m->language()->LoadLanguageFile(QStringLiteral(CORVALD_BIN_DIR "/Polski.lng")));
}

// These rules are static functions, so no window is needed. The date case has one-digit parts on
// purpose: 3:04:09 on 7 May must come out padded, as 05-07_03_04_09.
void TestMainFormFiles::fileNameRules()
{
    QCOMPARE(FileCommands::defaultFileName(QDateTime(QDate(2024, 5, 7), QTime(3, 4, 9))),
             QStringLiteral("2024-05-07_03_04_09.qel"));
    // The second argument is the position of the chosen filter in the save dialog, counted from 1:
    // 1 is "*.qel", 2 is all files. Only the first adds an extension.
    QCOMPARE(FileCommands::withQelExtension("/a/b", 1), QStringLiteral("/a/b.qel"));
    // The extension is recognised whatever its case and is kept as typed, so no second one is
    // added.
    QCOMPARE(FileCommands::withQelExtension("/a/b.QEL", 1), QStringLiteral("/a/b.QEL"));
    // A different extension is not replaced: .qel goes after it, so b.txt becomes b.txt.qel.
    QCOMPARE(FileCommands::withQelExtension("/a/b.txt", 1), QStringLiteral("/a/b.txt.qel"));
    // The dot belongs to the folder's name and does not count as an extension of b.
    QCOMPARE(FileCommands::withQelExtension("/a.d/b", 1), QStringLiteral("/a.d/b.qel"));
    QCOMPARE(FileCommands::withQelExtension("/a/b", 2), QStringLiteral("/a/b"));
    QCOMPARE(FileCommands::withQelExtension("/a/b.txt", 2), QStringLiteral("/a/b.txt"));
}

// Qt Test calls this by its _data suffix and runs saveWritesTheSheet once for each row. "chosen"
// is the name given in the dialog, "filter" the position of the filter counted from 1, and
// "written" the name the file must have on disk.
void TestMainFormFiles::saveWritesTheSheet_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("written");
    QTest::newRow("no extension") << "a" << 1 << "a.qel";
    QTest::newRow("capitals kept") << "b.QEL" << 1 << "b.QEL";
    QTest::newRow("txt gets qel") << "c.txt" << 1 << "c.txt.qel";
    QTest::newRow("all files: as typed") << "d" << 2 << "d";
}

void TestMainFormFiles::saveWritesTheSheet()
{
    QFETCH(QString, chosen);
    QFETCH(int, filter);
    QFETCH(QString, written);

    MainFormHarness h;
    TMainForm* m = h.start();
    QTemporaryDir folder;
    h.document().setSavedToDisk(false);
    // Both flags start as unsaved, so the end of the test can show that a save to disk sets the
    // disk flag alone and that the status panel goes on reporting the EEPROM.
    h.document().setSavedToReceiver(false);
    // The name goes in through the window's edit, not the document. Reading it back from the file
    // therefore covers the whole way from the edit through the sheet to the disk.
    m->findChild<QLineEdit*>("IdMemorySheetEdit")->setText(QStringLiteral("Zapisany"));
    h.dialogs.answerSaveFile(folder.filePath(chosen), filter);
    m->findChild<QPushButton*>("ToolBtnSaveFile")->click();

    // The dialog offered the date-time name, the .qel filter and the stored folder.
    const FileDialogRequest& asked = h.dialogs.fileRequests().first();
    // Only the shape of the name is checked, since the time in it comes from the running clock.
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d_\\d\\d_\\d\\d_\\d\\d\\.qel$"))
                .match(asked.fileName)
                .hasMatch());
    // Labels and patterns alternate, divided by bars, which gives the two filters that the rows
    // number 1 and 2.
    QCOMPARE(asked.filter, QStringLiteral("Pliki nastaw (*.qel)|*.qel|Wszystkie pliki (*.*)|*.*"));

    const QString path = folder.filePath(written);
    // The identifier adds one byte per character to an otherwise empty sheet: "Zapisany" has 8
    // letters, hence the 8.
    QCOMPARE(QFileInfo(path).size(), QelFileWriter::EmptySheetSize + 8);
    SettingsSheet back;
    QVERIFY(QelFileReader().read(path, back));
    QCOMPARE(back.Identifier.toString(), QStringLiteral("Zapisany"));
    QCOMPARE(h.document().fileName(), path);
    QCOMPARE(m->windowTitle(), QStringLiteral("Corvald USB [%1]").arg(written));
    QVERIFY(h.document().savedToDisk());
    QVERIFY(!h.document().savedToReceiver());
    QCOMPARE(m->status()->panelText(3), QStringLiteral("Zmiany nie zapisane na EEPROM"));
    // Saving stores its folder under ZapisQel, loading under OdczytQel, so each dialog returns to
    // its own last folder.
    QCOMPARE(h.context->settings().readString("Katalogi", "ZapisQel"), folder.path());

    // The next save proposes the current file, in the folder last used.
    h.dialogs.cancelSaveFile();
    m->findChild<QPushButton*>("ToolBtnSaveFile")->click();
    // Once the document has a file name, its full path takes the place of the date-time name.
    QCOMPARE(h.dialogs.fileRequests().last().fileName, path);
    QCOMPARE(h.dialogs.fileRequests().last().initialFolder, folder.path());
}

void TestMainFormFiles::failedSaveSaysWhyAndKeepsTheFlags()
{
    MainFormHarness h;
    TMainForm* m = h.start();
    QTemporaryDir folder;
    const QString target = folder.filePath("taken.qel");
    QVERIFY(QDir().mkdir(target)); // a folder stands where the file would go
    h.document().setSavedToDisk(false);
    // The answers are queued in the order the command needs them: first the file dialog, then the
    // message about the failure.
    h.dialogs.answerSaveFile(target).answerMessage(MbResult::Ok, QStringLiteral("Nazwa pliku: ") + target);
    m->findChild<QPushButton*>("ToolBtnSaveFile")->click();
    QCOMPARE(h.dialogs.messages().last().caption, Caption);
    // The mask cuts the button bits off, so only the icon is compared.
    QCOMPARE(h.dialogs.messages().last().flags & Mb::IconMask, unsigned(Mb::IconError));
    QVERIFY(!h.document().savedToDisk());
    // The target of a failed save does not become the current file, so the title stays bare as
    // well.
    QVERIFY(h.document().fileName().isEmpty());
    QCOMPARE(m->windowTitle(), Caption);
    QVERIFY(QFileInfo(target).isDir());

    // A name too long for any folder is told as a bad name, with the path.
    const QString tooLong = folder.filePath(QString(256, u'x'));
    // Filter 2 keeps the name as typed. With filter 1 the path in the message would end in .qel
    // and the check below would not match. 256 characters are one more than the 255 that common
    // file systems allow for a name.
    h.dialogs.answerSaveFile(tooLong, 2)
        .answerMessage(MbResult::Ok, QStringLiteral("Nieprawidłowa nazwa pliku.\r\nOpis błędu: "));
    m->findChild<QPushButton*>("ToolBtnSaveFile")->click();
    QVERIFY(h.dialogs.messages().last().text.endsWith(QStringLiteral("Nazwa pliku: ") + tooLong));
    QVERIFY(!h.document().savedToDisk());
}

// The order is the disk question, the receiver question, then the open dialog. Cancel at the first
// one must stop all that follows.
void TestMainFormFiles::loadAsksItsQuestionsInOrder()
{
    QTemporaryDir folder;
    const QString sample = writeSample(folder.path());
    {
        // Cancel on the first question ends the command.
        MainFormHarness h;
        TMainForm* m = h.start();
        h.document().setSavedToDisk(false);
        h.document().setSavedToReceiver(false);
        h.dialogs.answerMessage(MbResult::Cancel, QStringLiteral("Nie zapisano zmian na dysk."));
        m->findChild<QPushButton*>("ToolBtnLoadFile")->click();
        // No file dialog of either kind was shown, neither the save nor the open one.
        QVERIFY(h.dialogs.fileRequests().isEmpty());
    }
    {
        // Disk: yes (the save dialog first), receiver: yes (the receiver write), then the open dialog.
        // Made first, gone last: the window signs off through it when it closes.
        ReceiverModel model{ReceiverOptions(), ReceiverImage()};
        MainFormHarness h;
        std::shared_ptr<MemoryLine> line;
        TMainForm* m = h.startOnMemoryLine(model, line, false);
        QVERIFY(m);
        // Counts the panel's own receiver command, to show that a "yes" to the EEPROM question
        // runs that same action. The spy has to exist before the click.
        QSignalSpy receiverWrites(m->ui()->dataOperations->saveChip, &QAction::triggered);
        h.document().setSavedToDisk(false);
        h.document().setSavedToReceiver(false);
        // This chain follows the order of the command. The progress window is answered only if it
        // appears, and its handler just waits, up to 60 seconds, for the window to close by
        // itself. The sample is opened last, after the old sheet is on disk and in the receiver.
        h.dialogs.answerMessage(MbResult::Yes, QStringLiteral("Nie zapisano zmian na dysk."))
            .answerSaveFile(folder.filePath("before.qel"))
            .answerMessage(MbResult::Yes, QStringLiteral("EEPROM"))
            .answerExecIfShown(QStringLiteral("LoadingProgressForm"),
                               [](QDialog* shown) { QTRY_VERIFY_WITH_TIMEOUT(!shown->isVisible(), 60000); })
            .answerOpenFile(sample);
        m->findChild<QPushButton*>("ToolBtnLoadFile")->click();
        QCOMPARE(receiverWrites.count(), 1);
        QVERIFY(QFileInfo::exists(folder.filePath("before.qel")));
        verifySampleLoaded(h, sample);
        for (const auto& message : h.dialogs.messages()) {
            QCOMPARE(message.caption, Caption);
            // Both questions look alike: the third button, Cancel, is the default, so a hasty
            // Enter loses no changes.
            QCOMPARE(message.flags, unsigned(Mb::YesNoCancel | Mb::IconWarning | Mb::DefButton3));
        }
    }
}

void TestMainFormFiles::loadReplacesTheSheet()
{
    QTemporaryDir folder;
    const QString sample = writeSample(folder.path());
    MainFormHarness h;
    TMainForm* m = h.start();
    // Attached before setRemote, so the single step counted below also shows that a direct change
    // of the document records none.
    QSignalSpy history(&h.document(), &SheetDocument::stepRecorded);
    // Slot 700 is empty in the sample. Its serial word of 99 must be 0 after the load, which
    // proves that the sheet is replaced and not merged.
    RemoteRecord replaced = h.document().remote(700);
    replaced.SerialWord = 99;
    h.document().setRemote(700, replaced); // replaced by the load
    h.dialogs.answerOpenFile(sample);
    m->findChild<QPushButton*>("ToolBtnLoadFile")->click();

    verifySampleLoaded(h, sample);
    QCOMPARE(h.document().sheet().Remotes[700].SerialWord, 0u);
    QVERIFY(h.document().savedToDisk());
    // The file is now the saved state, but the receiver does not hold this sheet yet, so its flag
    // drops.
    QVERIFY(!h.document().savedToReceiver());
    QCOMPARE(m->status()->panelText(3), QStringLiteral("Zmiany nie zapisane na EEPROM"));
    QCOMPARE(h.context->settings().readString("Katalogi", "OdczytQel"), folder.path());
    QCOMPARE(h.context->session().receiverRemote(5).SerialWord, 0u); // no receiver: nothing written anywhere
    // The row is the slot number, so row 5 is the sample's only remote; column 2 shows its
    // description.
    QCOMPARE(m->findChild<QTableView*>("StringGridRemote")->model()->index(5, 2).data().toString(),
             QStringLiteral("Brama wjazdowa"));
    // The whole load is one step of the history, however many remotes and channels it changes.
    QCOMPARE(history.count(), 1);
    QCOMPARE(history[0][0].toInt(), 15);
    QCOMPARE(history[0][1].toString(), QStringLiteral("Ładowanie arkusza z pliku"));

    // A second load finds the receiver not written and asks about it; the open dialog starts where the last
    // ended.
    h.dialogs.answerMessage(MbResult::No, QStringLiteral("EEPROM")).cancelOpenFile();
    m->findChild<QPushButton*>("ToolBtnLoadFile")->click();
    QCOMPARE(h.dialogs.fileRequests().last().initialFolder, folder.path());
}

void TestMainFormFiles::newerVersionIsLoadedWithAMessage()
{
    QTemporaryDir folder;
    // A valid sheet with a single byte changed: the rest stays readable, so the content can be
    // checked in full after the message.
    QByteArray bytes = QelFileWriter::toBytes(sampleSheet());
    bytes[4] = 3; // the format version word
    const QString path = writeBytes(folder.filePath("v3.qel"), bytes);
    MainFormHarness h;
    TMainForm* m = h.start();
    h.dialogs.answerOpenFile(path).answerMessage(MbResult::Ok, QStringLiteral("Wersja pliku jest nowsza"));
    m->findChild<QPushButton*>("ToolBtnLoadFile")->click();
    // The message carries the error icon, yet it is the only one and the load goes through.
    QCOMPARE(h.dialogs.messages().size(), 1);
    QCOMPARE(h.dialogs.messages()[0].flags & Mb::IconMask, unsigned(Mb::IconError));
    verifySampleLoaded(h, path);
}

void TestMainFormFiles::damagedFileIsReported()
{
    QTemporaryDir folder;
    const QString path =
        writeBytes(folder.filePath("foreign.qel"), QByteArray("PK\x03\x04\x05\x06 not a sheet"));
    MainFormHarness h;
    TMainForm* m = h.start();
    QSignalSpy history(&h.document(), &SheetDocument::stepRecorded);
    h.dialogs.answerOpenFile(path).answerMessage(MbResult::Ok, QStringLiteral("Nierozpoznana wersja pliku"));
    m->findChild<QPushButton*>("ToolBtnLoadFile")->click();
    QVERIFY(h.dialogs.messages()[0].text.endsWith(QStringLiteral("\r\nNazwa pliku: ") + path));
    QCOMPARE(m->windowTitle(), Caption);
    // A refused file leaves everything as it was: both flags, the title and the history.
    QVERIFY(h.document().savedToDisk() && h.document().savedToReceiver());
    QCOMPARE(history.count(), 0);
}

void TestMainFormFiles::defaultFileIsLoadedAtStartUp()
{
    QTemporaryDir folder;
    // The name holds a letter outside ASCII, which CP1250 stores as one byte and UTF-8 as two. The
    // load succeeds only if the path is decoded with the store's own encoding.
    const QString sample = writeSample(folder.path(), QStringLiteral("domyślny.qel"));
    MainFormHarness h;
    // The store is CP1250: write the path that way.
    h.writeConfig("[Automatyzacja]\r\nNastawyDomyslne=" + Cp1250::encode(sample) +
                  "\r\nLadujNastawyDomyslne=Tak\r\nLadujNastawyEprom=Nie\r\n");
    // create() without show() is enough here: the default file is loaded before the window
    // appears, unlike a file from the command line.
    TMainForm* m = h.create();
    verifySampleLoaded(h, sample);
    // No questions, and the flags are not changed.
    QVERIFY(h.document().savedToDisk() && h.document().savedToReceiver());
    QCOMPARE(m->status()->panelText(3), QStringLiteral("Zmiany zapisane"));
    QCOMPARE(h.context->session().receiverRemote(5).SerialWord, 0u); // the receiver image is not touched
}

void TestMainFormFiles::missingDefaultFileIsReportedAtStartUp()
{
    QTemporaryDir folder;
    const QString missing = folder.filePath("missing.qel");
    MainFormHarness h;
    h.writeConfig("[Automatyzacja]\r\nNastawyDomyslne=" + missing.toLocal8Bit() +
                  "\r\nLadujNastawyDomyslne=Tak\r\n");
    // Queued before start(), because the message comes up while the window is starting.
    h.dialogs.answerMessage(MbResult::Ok, QStringLiteral("Błąd otwierania pliku"));
    TMainForm* m = h.start();
    QCOMPARE(h.dialogs.messages()[0].caption, Caption);
    QCOMPARE(m->windowTitle(), Caption);
}

void TestMainFormFiles::commandLineLoadsAnAbsolutePathOnly()
{
    QTemporaryDir folder;
    const QString sample = writeSample(folder.path());
    {
        MainFormHarness h;
        // The value after --port belongs to the port, so the sample is the only argument left to
        // be a settings file.
        TMainForm* m = h.create({QStringLiteral("--port"), QStringLiteral("/dev/pts/77"), sample});
        QVERIFY(h.document().fileName().isEmpty()); // loaded at the first showing, not before
        m->show();
        QTRY_VERIFY(!h.document().fileName().isEmpty());
        verifySampleLoaded(h, sample);
        // The receiver counts as not written, as after a load through the dialog. The default
        // file, in contrast, leaves both flags set.
        QVERIFY(h.document().savedToDisk() && !h.document().savedToReceiver());
        QCOMPARE(m->arguments().ports, QStringList{"/dev/pts/77"});
    }
    {
        // A relative path is ignored without a word, and so is a port's path.
        QDir::setCurrent(folder.path());
        MainFormHarness h;
        // The current folder holds a real sample.qel, so the name would open if it were tried. The
        // empty document therefore shows a refusal of the relative path, not a missing file.
        TMainForm* m = h.start({QStringLiteral("sample.qel")});
        QCOMPARE(m->windowTitle(), Caption);
        QVERIFY(h.document().fileName().isEmpty());
        QCOMPARE(StartupArguments::parse({"corvald", "--port", sample}).settingsFile, QString());
        // The file is taken only as the last argument: here --port and its value follow it, so
        // there is none.
        QCOMPARE(StartupArguments::parse({"corvald", sample, "--port", "/dev/x"}).settingsFile, QString());
    }
}

void TestMainFormFiles::unreadableCommandLineFileIsReportedOverTheShownWindow()
{
    QTemporaryDir folder;
    const QString missing = folder.filePath("missing.qel");
    MainFormHarness h;
    TMainForm* m = h.create({missing});
    h.dialogs.answerMessage(MbResult::Ok, QStringLiteral("Błąd otwierania pliku"));
    m->show();
    // Not while the window is being shown, but once it is on the screen.
    QVERIFY(h.dialogs.messages().isEmpty());
    QVERIFY(QTest::qWaitForWindowExposed(m));
    // The load runs from the event loop after show() has returned, so the test has to wait for the
    // message.
    QTRY_COMPARE(h.dialogs.messages().size(), 1);
    QVERIFY(m->isVisible());
    QCOMPARE(h.dialogs.messages()[0].caption, Caption);
    QVERIFY(h.document().fileName().isEmpty());
    QCOMPARE(m->windowTitle(), Caption);
}

// A pipe named on the command line is refused as the search refuses one:
// opening it would wait for a writer and freeze the window.
void TestMainFormFiles::commandLinePipeIsRefusedWithoutWaiting()
{
#ifndef Q_OS_UNIX
    QSKIP("named pipes in a folder are a POSIX file system's");
#else
    QTemporaryDir folder;
    const QString pipe = folder.filePath("potok.qel");
    // Nobody ever opens this pipe for writing, so a plain open for reading would block for good.
    // That the test gets to its end is the proof that no such open takes place.
    QCOMPARE(::mkfifo(qPrintable(pipe), 0600), 0);
    MainFormHarness h;
    TMainForm* m = h.create({pipe});
    h.dialogs.answerMessage(MbResult::Ok, QStringLiteral("Błąd otwierania pliku.\r\nOpis błędu: :to nie jest "
                                                         "zwykły plik (potok, urządzenie lub gniazdo)."
                                                         "\r\nNazwa pliku: ") +
                                              pipe);
    m->show();
    QTRY_COMPARE(h.dialogs.messages().size(), 1);
    QVERIFY(m->isVisible());
    QVERIFY(h.document().fileName().isEmpty());
#endif
}

// A config.txt that is no settings file (here a link to an endless device)
// is not read: the window starts with the defaults, and closing leaves the
// link as it is and says so.
void TestMainFormFiles::settingsThatAreNoFileGiveDefaultsAndStayAsTheyAre()
{
    MainFormHarness h;
    // The folder must exist before the link can be made in it, and the link before start(), which
    // loads the settings.
    QDir().mkpath(h.settingsFolder());
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), h.configPath()));
    // Reading the device would never come to an end, so returning from start() already shows that
    // the load left it alone.
    TMainForm* m = h.start();
    QVERIFY(m->isVisible());
    QVERIFY(h.context->settings().refusedAtLoad());
    QCOMPARE(h.context->settings().sections(), QStringList());
    // Queued only now, since starting up gives no message: the refusal is told when closing would
    // save the settings.
    h.dialogs.answerMessage(MbResult::Ok, QStringLiteral("Plik ustawień nie jest zwykłym plikiem"));
    // The message does not hold the window back; it closes although the settings were not stored.
    QVERIFY(m->close());
    QCOMPARE(h.dialogs.messages().size(), 1);
    QCOMPARE(QFileInfo(h.configPath()).symLinkTarget(), QStringLiteral("/dev/zero"));
}

// Creates the application object and runs the private slots in the order of their declaration. The
// .moc include has to follow because the Q_OBJECT class is defined in this source file and not in
// a header.
QTEST_MAIN(TestMainFormFiles)
#include "test_main_form_files.moc"
