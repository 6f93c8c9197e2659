// The help window: the manual the build lays beside the program shown with
// its pictures, found in with Ctrl+F, its PDF handed to the desktop, and
// what it does with a manual it cannot read.
#include <QAction>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>

#include "core/shell/SettingsFile.h"
#include "gui/app/HelpCommands.h"
#include "gui/help/THelpForm.h"
#include "platform/desktop/ProgramFiles.h"
#include "support/RecordingShell.h"
#include "support/ScriptedDialogs.h"

namespace {

// Only joins the manual folder and the name; whether the file exists is not checked, which lets a
// test name a manual that is absent.
QString manual(const char* name)
{
    return ProgramFiles::folder(ProgramFiles::Kind::Manual) + u'/' + QLatin1String(name);
}

// A picture in a QTextDocument is a piece of text whose character format is an image format, so
// the search goes through each fragment of each block.
QList<QTextImageFormat> pictures(const QTextDocument& document)
{
    QList<QTextImageFormat> found;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                found.append(it.fragment().charFormat().toImageFormat());
    return found;
}

int occurrences(const QTextDocument& document, const QString& text)
{
    int count = 0;
    // Each search starts after the previous hit, so hits do not overlap, and it ends with a null
    // cursor. No flags are passed, so case is ignored, as it is in the window's own search.
    for (QTextCursor c = document.find(text); !c.isNull(); c = document.find(text, c))
        ++count;
    return count;
}

} // namespace

class TestHelpWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsTheManualWithItsPictures();
    void ctrlFFindsGoingRoundTheManual();
    void linksLeaveOnlyForWebPages();
    void aManualItCannotReadIsNotShown();
    void withoutTheTextF1OpensThePdf();
};

void TestHelpWindow::showsTheManualWithItsPictures()
{
    // Both languages get the same PDF path, since this test never opens the PDF.
    for (const char* language : {"Polski", "English"}) {
        THelpForm help;
        const QString text = manual("software_") + QLatin1String(language) + QStringLiteral(".md");
        QString error;
        QVERIFY2(help.showManual(text, manual("software_Polski.pdf"), &error), qPrintable(error));
        QVERIFY(help.isVisible());
        QTextDocument* document = help.BrowserManual->document();
        const QString plain = document->toPlainText();
        // The placeholder must be gone and the real version must stand in the text; either check
        // alone could pass on a manual that lost the version line.
        QVERIFY(plain.startsWith(QStringLiteral("Corvald USB")));
        QVERIFY(!plain.contains(QStringLiteral("@VERSION@")));
        QVERIFY(plain.contains(QStringLiteral(CORVALD_VERSION)));
        // Every screenshot is found, no wider than the text.
        const QList<QTextImageFormat> shown = pictures(*document);
        // Without a lower bound the loop below would pass on a document with no pictures at all.
        QVERIFY2(shown.size() >= 10, language);
        for (const QTextImageFormat& picture : shown) {
            // The document may hold a loaded picture as a QImage or as a QPixmap, so either one
            // that is not null counts as found.
            const QVariant image = document->resource(QTextDocument::ImageResource, QUrl(picture.name()));
            QVERIFY2(!image.value<QImage>().isNull() || !image.value<QPixmap>().isNull(),
                     qPrintable(picture.name()));
            QVERIFY(picture.width() <= 640);
        }
    }
}

void TestHelpWindow::ctrlFFindsGoingRoundTheManual()
{
    THelpForm help;
    QVERIFY(help.showManual(manual("software_Polski.md"), manual("software_Polski.pdf")));
    // Key presses and focusWidget() depend on the window being active, so the test waits for that
    // before sending Ctrl+F.
    QVERIFY(QTest::qWaitForWindowActive(&help));
    QTest::keyClick(&help, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), help.EditFind);

    // Typing finds, ignoring case; Enter goes on, round to the first place.
    QTest::keyClicks(help.EditFind, QStringLiteral("PROGRAMATOR"));
    // The selection of the browser's cursor is the current hit. This first one is the reference
    // that the later steps are measured against.
    const QTextCursor first = help.BrowserManual->textCursor();
    QCOMPARE(first.selectedText().toLower(), QStringLiteral("programator"));
    const int count = occurrences(*help.BrowserManual->document(), QStringLiteral("programator"));
    // With several hits, stepping forward must land on a different place before the search comes
    // round again.
    QVERIFY(count >= 3);
    QTest::keyClick(help.EditFind, Qt::Key_Return);
    const QTextCursor second = help.BrowserManual->textCursor();
    QVERIFY(second.selectionStart() > first.selectionStart());
    QTest::keyClick(help.EditFind, Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(help.BrowserManual->textCursor().selectionStart(), first.selectionStart());
    // As many steps as there are hits lead back to the start: with 3 hits, F3 goes from the first
    // to the second, the third and the first again.
    for (int i = 0; i < count; ++i)
        QTest::keyClick(&help, Qt::Key_F3);
    QCOMPARE(help.BrowserManual->textCursor().selectionStart(), first.selectionStart());
    // Passing the end of the manual and starting over does not count as finding nothing.
    QVERIFY(!help.noMatch());
    QVERIFY(!help.LabelFindNoMatch->isVisible());
    QVERIFY(help.isVisible()); // Enter pressed no button

    // Text the manual does not hold: said beside the field, the place kept.
    QTest::keyClicks(help.EditFind, QStringLiteral("xqzw"));
    // Whether the new letters join the earlier word or replace it, the manual holds no such text.
    QVERIFY(help.noMatch());
    QVERIFY(help.LabelFindNoMatch->isVisible());
    QVERIFY(!help.findNext());
    QCOMPARE(help.BrowserManual->textCursor().selectionStart(), first.selectionStart());
}

void TestHelpWindow::linksLeaveOnlyForWebPages()
{
    RecordingShell shell;
    THelpForm help;
    QVERIFY(help.loadManual(manual("software_English.md"), nullptr));
    // The signal is emitted directly, so no link has to be found and clicked. The web and mail
    // links must reach the shell in this order; the file, script and in-page ones must not.
    for (const char* link : {"https://brenik.example/corvald", "mailto:serwis@brenik.example",
                             "file:///etc/passwd", "javascript:alert(1)", "#3-the-main-window"})
        Q_EMIT help.BrowserManual->anchorClicked(QUrl(QLatin1String(link)));
    QCOMPARE(shell.opened, (QList<QUrl>{QUrl(QStringLiteral("https://brenik.example/corvald")),
                                        QUrl(QStringLiteral("mailto:serwis@brenik.example"))}));
}

void TestHelpWindow::aManualItCannotReadIsNotShown()
{
    QTemporaryDir dir;
    QFile large(dir.filePath(QStringLiteral("large.md")));
    QVERIFY(large.open(QIODevice::WriteOnly));
    // Resizing gives the file its length without writing the content, one byte over the limit, the
    // smallest size that must be refused.
    QVERIFY(large.resize(THelpForm::MaxManualBytes + 1));
    large.close();
    THelpForm help;
    // A folder given as the manual is reported just like a missing file.
    const struct
    {
        QString path;
        const char* reason;
    } cases[] = {
        {dir.filePath(QStringLiteral("missing.md")), "no such file"},
        {dir.path(), "no such file"},
        {large.fileName(), "file too large"},
    };
    for (const auto& c : cases) {
        QString error;
        // The same window takes all the failing paths in turn, so the readable manual at the end
        // also shows that a failure leaves nothing behind that blocks it.
        QVERIFY(!help.showManual(c.path, QString(), &error));
        QCOMPARE(error, c.path + QStringLiteral(": ") + QLatin1String(c.reason));
        QVERIFY(!help.isVisible());
    }
    // A readable one afterwards shows as usual.
    QVERIFY(help.showManual(manual("software_Polski.md"), QString()));
}

void TestHelpWindow::withoutTheTextF1OpensThePdf()
{
    // A language with no manual of its own: the PDF it would have, and the
    // message naming where it belongs when it is not there either.
    ScriptedDialogs dialogs;
    RecordingShell shell;
    QTemporaryDir dir;
    // The settings live in the temporary folder, which is declared first and so outlasts them.
    SettingsFile settings(dir.filePath(QStringLiteral("config.txt")));
    const QString language = QStringLiteral("Deutsch");
    QWidget parent;
    THelpForm help(&parent);
    HelpCommands commands(settings, language, &parent);
    // The form has to be handed over before the menu click, so that the click has a help window it
    // could have shown.
    commands.setHelpForm(&help);
    dialogs.answerMessage(MbResult::Ok, manual("software_Deutsch.pdf"));
    commands.MainMenuHelpSoftClick();
    QVERIFY(!help.isVisible());
    QVERIFY(shell.opened.isEmpty());
    QCOMPARE(dialogs.messages().size(), 1);
    // Only the beginning is compared, because the message goes on to name the place of the file.
    QVERIFY(dialogs.messages().first().text.startsWith(QStringLiteral("Plik pomocy nie został odnaleziony")));
}

QTEST_MAIN(TestHelpWindow)
#include "test_help_window.moc"
