/*
 * Checks the texts, clicks and closing of two dialogs by driving real widgets, mostly found by
 * object name. Link clicks end in a RecordingShell, so the test can compare the addresses in
 * order. The about box is placed and closed in a real modal run, while the choice dialog is
 * answered by ScriptedDialogs. Each test builds its own forms and shares no state with the others.
 */
#include "core/shell/SettingsFile.h"
#include "gui/dialogs/AboutForm.h"
#include "gui/dialogs/ChoiceForm.h"
#include "gui/dialogs/WidgetDialogs.h"
#include "gui/widgets/RadioGroup.h"
#include "support/RecordingShell.h"
#include "support/ScriptedDialogs.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

// The about box and the choice dialog.
class TestAbout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void versionLine_data();
    void versionLine();
    void aboutShowsVersionAndMaker();
    void labelsOpenMailAndAuthorsPage();
    void centredOnOwnerAndClosedByEsc();
    void choicePreparedForSave();
};

// Qt Test pairs this with versionLine() by the _data suffix and runs that test once per row.
void TestAbout::versionLine_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("line");
    // A missing fourth part becomes 0. The space at the end belongs to the expected text.
    QTest::newRow("three parts") << "0.1.0"
                                 << "Corvald USB ver. 0.1.0.0 ";
    QTest::newRow("four parts") << "2.7.13.405"
                                << "Corvald USB ver. 2.7.13.405 ";
    // From here on the input is rejected, and the result is an empty line, not a partial one.
    QTest::newRow("not a version") << "dev"
                                   << "";
    QTest::newRow("too many parts") << "1.2.3.4.5"
                                    << "";
    QTest::newRow("part too large") << "70000.1"
                                    << "";
}

void TestAbout::versionLine()
{
    QFETCH(QString, version);
    QFETCH(QString, line);
    QCOMPARE(TAboutForm::versionLine(version), line);
}

void TestAbout::aboutShowsVersionAndMaker()
{
    TAboutForm form;
    QCOMPARE(form.windowTitle(), QStringLiteral("O programie"));
    auto* version = form.findChild<QLabel*>(QStringLiteral("LabelVer"));
    QCOMPARE(version->text(), TAboutForm::versionLine(QStringLiteral(CORVALD_VERSION)));
    // The comparison above would also pass if both sides were empty; this rules that out.
    QVERIFY(version->text().startsWith(QStringLiteral("Corvald USB ver. ")));
    QVERIFY(version->font().bold());
    const QString maker = form.findChild<QLabel*>(QStringLiteral("BrenikLabel"))->text();
    QVERIFY(maker.startsWith(QStringLiteral("Wyprodukowano przez Brenik System ®\n")));
    // Three line breaks mean four lines of maker text.
    QCOMPARE(maker.count(QLatin1Char('\n')), 3);

    // Only two keys are set, so author2 must fall back to its default while the e-mail replaces
    // the last maker line.
    SettingsFile settings;
    settings.writeString(QStringLiteral("OProgramie"), QStringLiteral("Email"),
                         QStringLiteral("serwis@example.org"));
    settings.writeString(QStringLiteral("OProgramie"), QStringLiteral("Autor1"), QStringLiteral("A. Autor"));
    const AboutDetails details = AboutDetails::fromSettings(settings);
    QCOMPARE(details.makerEmail, QStringLiteral("serwis@example.org"));
    QCOMPARE(details.makerLines.last(), QStringLiteral("e-mail: serwis@example.org"));
    QCOMPARE(details.author1, QStringLiteral("A. Autor"));
    QCOMPARE(details.author2, AboutDetails::defaults().author2);
}

void TestAbout::labelsOpenMailAndAuthorsPage()
{
    // Never handed to the form, so it must be alive while the labels are clicked.
    RecordingShell shell;
    AboutDetails details = AboutDetails::defaults();
    details.makerEmail = QStringLiteral("biuro@example.org");
    details.authorsPage = QUrl(QStringLiteral("https://example.org/autorzy"));
    TAboutForm form(details);
    form.show();
    for (const char* name : {"BrenikLabel", "LabelAuthor1", "LabelAuthor2"}) {
        auto* label = form.findChild<QLabel*>(QLatin1String(name));
        QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(label, Qt::LeftButton);
    }
    // One mail address, then the authors' page twice: each author label opens the same page, and
    // the list follows the click order.
    QCOMPARE(shell.opened, (QList<QUrl>{QUrl(QStringLiteral("mailto:biuro@example.org")), details.authorsPage,
                                        details.authorsPage}));
}

void TestAbout::centredOnOwnerAndClosedByEsc()
{
    QWidget owner;
    owner.move(150, 120);
    owner.resize(400, 300);
    owner.show();
    TAboutForm form(AboutDetails::defaults(), &owner);
    // Shown by the real modal run, which places it.
    QPoint centre;
    // Queued before exec() because that call blocks: the timer fires inside the modal loop, when
    // the form is already placed. Without the Esc key the loop would not end.
    QTimer::singleShot(0, &form, [&] {
        centre = form.frameGeometry().center();
        QTest::keyClick(&form, Qt::Key_Escape);
    });
    QCOMPARE(WidgetDialogs().exec(&form), int(QDialog::Rejected));
    // The centre was captured while the form was showing; a few pixels of difference are tolerated
    // on each axis.
    const QPoint off = centre - owner.frameGeometry().center();
    QVERIFY2(qAbs(off.x()) <= 3 && qAbs(off.y()) <= 3,
             qPrintable(QStringLiteral("%1,%2").arg(off.x()).arg(off.y())));
}

void TestAbout::choicePreparedForSave()
{
    TChoiceForm form;
    RadioGroup* group = form.RadioGroupChoice();
    QCOMPARE(group->title(), QStringLiteral("Zapisz pozycje"));
    QCOMPARE(group->count(), 2);
    // The title is set by PrepareForSave(), as is the third item, so both are checked before and
    // after it.
    QVERIFY(form.windowTitle().isEmpty());
    form.PrepareForSave();
    form.PrepareForSave(); // a second preparation adds nothing
    QCOMPARE(group->count(), 3);
    QCOMPARE(group->itemText(2), QStringLiteral("Wszystkie jako &domyślny plik danych"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Zapisywanie nastaw do pliku..."));

    // Both answers are queued first and used in order, one for each exec() below.
    ScriptedDialogs dialogs;
    dialogs.answerExec([](QDialog* shown) {
        auto* choice = static_cast<TChoiceForm*>(shown);
        QCOMPARE(choice->ItemIndex(), 0);
        // Selects the second item, index 1, which the first run must leave behind when Return
        // accepts it.
        choice->RadioGroupChoice()->button(1)->click();
        QTest::keyClick(shown, Qt::Key_Return); // OK is the default button
    });
    dialogs.answerExec([](QDialog* shown) {
        QCOMPARE(static_cast<TChoiceForm*>(shown)->ItemIndex(), 0); // first again at every showing
        shown->findChild<QPushButton*>(QStringLiteral("ButtonCancel"))->click();
    });
    QCOMPARE(dialogs.exec(&form), int(QDialog::Accepted));
    // Read between the two runs, because the next showing sets the index back to 0.
    QCOMPARE(form.ItemIndex(), 1);
    QCOMPARE(dialogs.exec(&form), int(QDialog::Rejected));
}

// The moc output is included below because the Q_OBJECT class is declared in this source file, not
// in a header.
QTEST_MAIN(TestAbout)
#include "test_about.moc"
