// A file handed over by a later start of the program: the running window
// loads it through the usual questions, and waits while it is busy.
#include <QDialog>
#include <QTimer>

#include "core/sheet/QelFileWriter.h"
#include "gui/app/FileCommands.h"
#include "gui/app/HandedFiles.h"
#include "test_main_form_harness.h"

namespace {

// The identifier doubles as the file name, so a test can recognise the sheet both by its path and
// by its content. A failed write only logs a warning, and the path is returned all the same.
QString writeSheet(const QString& folder, const QString& identifier)
{
    SettingsSheet sheet;
    sheet.ClearSheet(true, true);
    sheet.Remotes[3].SerialWord = 0x00123456;
    sheet.Identifier.assign(identifier.toStdU16String());
    const QString path = folder + QStringLiteral("/") + identifier + QStringLiteral(".qel");
    QString error;
    if (!QelFileWriter::write(path, sheet, &error))
        qWarning("%s", qPrintable(error));
    return path;
}

} // namespace

class TestHandedFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loadsTheHandedFile();
    void unsavedChangesAreOfferedFirst();
    void waitsWhileAModalWindowIsOpen();
};

void TestHandedFiles::loadsTheHandedFile()
{
    MainFormHarness h;
    TMainForm* main = h.start();
    QTemporaryDir folder;
    const QString path = writeSheet(folder.path(), QStringLiteral("Osiedle"));
    // Created after the harness, so it is destroyed before the form, the file commands and the
    // session it was given.
    HandedFiles handed(*main, *main->fileCommands(), h.context->session());
    // Minimised first, so that the state check below shows take() bringing the window back.
    main->showMinimized();
    handed.take(path);
    QCOMPARE(h.document().fileName(), path);
    QCOMPARE(h.document().sheet().Identifier.toString(), QStringLiteral("Osiedle"));
    QVERIFY(!(main->windowState() & Qt::WindowMinimized));
    QCOMPARE(h.dialogs.pending(), 0);
}

void TestHandedFiles::unsavedChangesAreOfferedFirst()
{
    MainFormHarness h;
    TMainForm* main = h.start();
    QTemporaryDir folder;
    const QString path = writeSheet(folder.path(), QStringLiteral("Nowy"));
    // Marks the sheet as changed, which makes loading ask first. The answer must be queued before
    // take(), because the question is asked inside that call.
    h.document().setSavedToDisk(false);
    HandedFiles handed(*main, *main->fileCommands(), h.context->session());
    // Cancel keeps the sheet the user was editing.
    h.dialogs.answerMessage(MbResult::Cancel);
    handed.take(path);
    QVERIFY(h.document().fileName() != path);
    QCOMPARE(h.dialogs.messages().size(), 1);
}

void TestHandedFiles::waitsWhileAModalWindowIsOpen()
{
    MainFormHarness h;
    TMainForm* main = h.start();
    QTemporaryDir folder;
    const QString path = writeSheet(folder.path(), QStringLiteral("Potem"));
    HandedFiles handed(*main, *main->fileCommands(), h.context->session());
    QDialog modal(main);
    modal.setModal(true);
    modal.show();
    // Events are processed until the dialog counts as the active modal window; take() must find
    // the program busy.
    QTRY_VERIFY(QApplication::activeModalWidget() == &modal);
    handed.take(path);
    QCOMPARE(handed.pending(), path);
    QVERIFY(h.document().fileName() != path);
    modal.close();
    // The load may come only once events are processed, so the check polls instead of comparing
    // straight after close().
    QTRY_COMPARE(h.document().fileName(), path);
    QCOMPARE(handed.pending(), QString());
}

// The test class is declared in this .cpp, so its moc output has to be included here as well.
QTEST_MAIN(TestHandedFiles)
#include "test_handed_files.moc"
