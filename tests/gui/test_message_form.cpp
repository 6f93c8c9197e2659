/*
 * Checks the program's message window: which buttons a flag set shows, what each way of answering
 * returns, how the window is laid out, and when it starts to take keys. Layout tests call Prepare
 * and measure the form without running it. Answer tests first queue callbacks with answerExec,
 * because ShowMessageBox blocks until the window closes; each run takes the next callback in the
 * order queued. Alerts are collected by RecordingSound, and the key delay runs on a FakeClock that
 * the tests advance by hand.
 */
#include "gui/dialogs/MessageBoxFlags.h"
#include "gui/dialogs/MessageForm.h"
#include "gui/dialogs/WidgetDialogs.h"
#include "support/FakeClock.h"
#include "support/RecordingSound.h"
#include "support/ScriptedDialogs.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace {

// Positions run from 1 to 3, left to right. findChild returns null for an unknown name and the
// callers use the result directly, so these object names are part of what the form must keep.
QPushButton* buttonAt(QDialog* form, int position)
{
    return form->findChild<QPushButton*>(QStringLiteral("Button%1").arg(position));
}

QLabel* label(QDialog* form, const char* name)
{
    return form->findChild<QLabel*>(QLatin1String(name));
}

// The halving drops a remainder: a height of 33 at y 10 gives 26. Comparisons of centres therefore
// allow one pixel of difference.
int centreY(const QWidget* widget)
{
    return widget->y() + widget->height() / 2;
}

} // namespace

// Qt Test runs a slot ending in _data first and then its namesake once per row. Each run makes its
// own form, so no row depends on what another left behind.
class TestMessageForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void buttonSets_data();
    void buttonSets();
    void exclamationOkIsOneCentredButton();
    void closeBoxAnswersCancel();
    void plainLetterAnswers_data();
    void plainLetterAnswers();
    void defaultButtonCountsShownButtons_data();
    void defaultButtonCountsShownButtons();
    void shortTextKeepsButtonRowWidth();
    void longTextWrapsAtScreenWidth();
    void oneLineCentredOnIconTenLinesCentreIcon();
    void iconsAndBeeps_data();
    void iconsAndBeeps();
    void realDialogsUseTheMessageWindow();
    void questionsTakeNoKeyAtFirst_data();
    void questionsTakeNoKeyAtFirst();
    void aClickAnswersAtOnce();
    void firstDefaultAndSingleButtonTakeKeysAtOnce();
};

// The three lists are indexed by position. A single button sits in the middle and a pair at the
// two ends, so a hidden position can lie between shown ones. The minimum width grows by 90 with
// each shown button: 99, 189, 279.
void TestMessageForm::buttonSets_data()
{
    QTest::addColumn<unsigned>("set");
    QTest::addColumn<QStringList>("texts"); // by position; empty = hidden
    QTest::addColumn<QList<int>>("results");
    QTest::addColumn<int>("minWidth");
    // The 0 in results only fills the place of a hidden button; the test skips that position and
    // never compares it.
    QTest::newRow("ok") << 0u << QStringList{{}, "&OK", {}} << QList<int>{0, 1, 0} << 99;
    QTest::newRow("ok-cancel") << 1u << QStringList{"&OK", {}, "&Anuluj"} << QList<int>{1, 0, 2} << 189;
    QTest::newRow("abort-retry-ignore")
        << 2u << QStringList{"&Anuluj", "&Ponów", "&Ignoruj"} << QList<int>{3, 4, 5} << 279;
    QTest::newRow("yes-no-cancel") << 3u << QStringList{"&Tak", "&Nie", "&Anuluj"} << QList<int>{6, 7, 2}
                                   << 279;
    QTest::newRow("yes-no") << 4u << QStringList{"&Tak", {}, "&Nie"} << QList<int>{6, 0, 7} << 189;
    QTest::newRow("retry-cancel") << 5u << QStringList{"&Ponów", {}, "&Anuluj"} << QList<int>{4, 0, 2} << 189;
    // A set number past the known ones falls back to the single OK button, so the user can still
    // answer the message.
    QTest::newRow("unknown set gets ok") << 6u << QStringList{{}, "&OK", {}} << QList<int>{0, 1, 0} << 99;
}

void TestMessageForm::buttonSets()
{
    QFETCH(unsigned, set);
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, results);
    QFETCH(int, minWidth);
    RecordingSound sound;
    TMessageForm form;
    // The same form is shown again for each visible button, which also proves that an earlier
    // answer leaves no trace. For yes-no, position 1 must return 6, position 2 is skipped and
    // position 3 must return 7.
    for (int position = 1; position <= 3; ++position) {
        if (texts.at(position - 1).isEmpty())
            continue;
        ScriptedDialogs dialogs;
        // Visibility has to be checked in here: a child widget counts as visible only while its
        // window is shown, so after the answer the check would fail for the shown buttons too.
        dialogs.answerExec([&](QDialog* shown) {
            for (int p = 1; p <= 3; ++p) {
                QCOMPARE(buttonAt(shown, p)->isVisible(), !texts.at(p - 1).isEmpty());
                if (!texts.at(p - 1).isEmpty())
                    QCOMPARE(buttonAt(shown, p)->text(), texts.at(p - 1));
            }
            buttonAt(shown, position)->click();
        });
        QCOMPARE(form.ShowMessageBox(QStringLiteral("Pytanie"), QStringLiteral("Corvald USB"), set),
                 results.at(position - 1));
        QCOMPARE(form.minimumTextWidth(), minWidth);
    }
    // The abort button carries the cancel picture; no other button has one.
    for (int p = 1; p <= 3; ++p)
        QCOMPARE(!buttonAt(&form, p)->icon().isNull(), set == Mb::AbortRetryIgnore && p == 1);
}

void TestMessageForm::exclamationOkIsOneCentredButton()
{
    RecordingSound sound;
    ScriptedDialogs dialogs;
    TMessageForm form;
    dialogs.answerExec([](QDialog* shown) {
        QCOMPARE(shown->windowTitle(), QStringLiteral("Corvald"));
        QVERIFY(shown->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(!label(shown, "ImageIcon")->pixmap().isNull());
        QPushButton* ok = buttonAt(shown, 2);
        QVERIFY(!buttonAt(shown, 1)->isVisible());
        QVERIFY(!buttonAt(shown, 3)->isVisible());
        // Both halves are rounded down, hence the tolerance of one pixel.
        QVERIFY(qAbs(ok->x() + ok->width() / 2 - shown->width() / 2) <= 1);
        ok->click();
    });
    QCOMPARE(
        form.ShowMessageBox(QStringLiteral("Uwaga"), QStringLiteral("Corvald"), Mb::Ok | Mb::IconExclamation),
        int(MbResult::Ok));
    // Comparing the whole list proves that one showing gives exactly one alert. Its value is the
    // icon part of the flags, without the button set.
    QCOMPARE(sound.alerts, QList<unsigned>{0x30});
}

// Neither set used here has a cancel button, yet closing the window and pressing Esc both return
// Cancel. Callers must be ready for that answer even to a yes/no question or a plain OK.
void TestMessageForm::closeBoxAnswersCancel()
{
    RecordingSound sound;
    ScriptedDialogs dialogs;
    TMessageForm form;
    dialogs.answerExec([](QDialog* shown) { shown->close(); });
    dialogs.answerExec([](QDialog* shown) { QTest::keyClick(shown, Qt::Key_Escape); });
    QCOMPARE(form.ShowMessageBox(QStringLiteral("x"), QStringLiteral("c"), Mb::YesNo), int(MbResult::Cancel));
    QCOMPARE(form.ShowMessageBox(QStringLiteral("x"), QStringLiteral("c"), Mb::Ok), int(MbResult::Cancel));
}

// The rows mix small and capital letters because case must not matter. None of them names a
// default button, so the first one is the default and the letters are taken without a delay; that
// is why this test needs no clock.
void TestMessageForm::plainLetterAnswers_data()
{
    QTest::addColumn<unsigned>("flags");
    QTest::addColumn<char>("letter");
    QTest::addColumn<int>("result");
    QTest::newRow("t is Tak") << unsigned(Mb::YesNoCancel) << 't' << int(MbResult::Yes);
    QTest::newRow("N is Nie") << unsigned(Mb::YesNoCancel) << 'N' << int(MbResult::No);
    QTest::newRow("a is Anuluj") << unsigned(Mb::YesNoCancel) << 'a' << int(MbResult::Cancel);
    QTest::newRow("p is Ponów") << unsigned(Mb::AbortRetryIgnore) << 'p' << int(MbResult::Retry);
    QTest::newRow("i is Ignoruj") << unsigned(Mb::AbortRetryIgnore) << 'i' << int(MbResult::Ignore);
    // A letter no button has does nothing: Esc then answers.
    QTest::newRow("x is nothing") << unsigned(Mb::YesNo) << 'x' << int(MbResult::Cancel);
    // A hidden position's letter does not answer either.
    QTest::newRow("a hidden in yes/no") << unsigned(Mb::YesNo) << 'a' << int(MbResult::Cancel);
}

void TestMessageForm::plainLetterAnswers()
{
    QFETCH(unsigned, flags);
    QFETCH(char, letter);
    QFETCH(int, result);
    RecordingSound sound;
    ScriptedDialogs dialogs;
    TMessageForm form;
    // A letter that answers has already closed the window by the time of the check. One that does
    // not leaves it open, and Esc must then end it or ShowMessageBox would not return. The form
    // lives on the test's stack, so the pointer stays valid after closing.
    dialogs.answerExec([letter](QDialog* shown) {
        QTest::keyClick(shown, letter);
        if (shown->isVisible())
            QTest::keyClick(shown, Qt::Key_Escape);
    });
    QCOMPARE(form.ShowMessageBox(QStringLiteral("x"), QStringLiteral("c"), flags), result);
}

// The default flag counts visible buttons, not positions. In yes-no position 2 is hidden, so the
// second default is position 3; in yes-no-cancel it is position 2.
void TestMessageForm::defaultButtonCountsShownButtons_data()
{
    QTest::addColumn<unsigned>("flags");
    QTest::addColumn<int>("position");
    QTest::newRow("yes-no, second default is No") << unsigned(Mb::YesNo | Mb::DefButton2) << 3;
    QTest::newRow("yes-no-cancel, third default") << unsigned(Mb::YesNoCancel | Mb::DefButton3) << 3;
    QTest::newRow("yes-no-cancel, second default") << unsigned(Mb::YesNoCancel | Mb::DefButton2) << 2;
    QTest::newRow("ok, first default") << unsigned(Mb::Ok) << 2;
    // A default number beyond the shown buttons falls back to one that exists, here the only
    // button.
    QTest::newRow("ok, third default") << unsigned(Mb::Ok | Mb::DefButton3) << 2;
    QTest::newRow("ok-cancel, first default") << unsigned(Mb::OkCancel) << 1;
}

void TestMessageForm::defaultButtonCountsShownButtons()
{
    QFETCH(unsigned, flags);
    QFETCH(int, position);
    RecordingSound sound;
    FakeClock clock;
    TMessageForm form;
    form.setClock(&clock);
    // Prepare sets the buttons up without running the window, so the default can be read before
    // any key is sent.
    form.Prepare(QStringLiteral("?"), QStringLiteral("c"), flags);
    for (int p = 1; p <= 3; ++p)
        QCOMPARE(buttonAt(&form, p)->isDefault(), p == position);
    // Enter presses the default button (once keys are taken).
    ScriptedDialogs dialogs;
    // Rows whose default is not the first button hold keys back at first. The clock moves inside
    // the callback, with the window already up, so that Return is accepted in every row.
    dialogs.answerExec([&clock](QDialog* shown) {
        clock.advance(TMessageForm::KeyDelayMs);
        QTest::keyClick(shown, Qt::Key_Return);
    });
    // The tag property holds the result that the button returns, 7 for No at position 3 of yes-no.
    // It is read after Prepare, which has set the buttons up for these flags.
    const int expected = buttonAt(&form, position)->property("tag").toInt();
    QCOMPARE(form.ShowMessageBox(QStringLiteral("?"), QStringLiteral("c"), flags), expected);
}

// The text "a" is narrower than any button row, so the row's minimum decides the width. One form
// is prepared for the three cases in turn, so each Prepare must lay it out anew.
void TestMessageForm::shortTextKeepsButtonRowWidth()
{
    RecordingSound sound;
    TMessageForm form;
    const int m = TMessageForm::kMargin;
    const struct
    {
        unsigned flags;
        int minWidth;
    } cases[] = {{Mb::Ok, 99}, {Mb::OkCancel, 189}, {Mb::YesNoCancel, 279}};
    for (const auto& c : cases) {
        form.Prepare(QStringLiteral("a"), QStringLiteral("c"), c.flags | Mb::IconInformation);
        QLabel* text = label(&form, "LabelText");
        QCOMPARE(text->width(), c.minWidth);
        QCOMPARE(form.width(), text->x() + c.minWidth + m);
        // The text area is never counted lower than 32, so one short line does not pull the
        // buttons up beside the icon. Below it come the margins, the button row and 8 pixels of
        // space.
        const int height = std::max(text->height(), 32) + TMessageForm::kButtonHeight + 2 * m + 8;
        QCOMPARE(form.height(), height);
        for (int p = 1; p <= 3; ++p)
            QCOMPARE(buttonAt(&form, p)->y(), height - TMessageForm::kButtonHeight - 8);
        const int half = form.width() / 2;
        if (c.minWidth == 279) {
            // With three buttons the middle one is centred and the others stand 15 pixels away.
            // QRect::right() is the last pixel inside the rectangle, so 1 is added to get the
            // edge.
            const QRect second = buttonAt(&form, 2)->geometry();
            QVERIFY(qAbs(second.center().x() - half) <= 1);
            QCOMPARE(buttonAt(&form, 1)->geometry().right() + 1, second.left() - 15);
            QCOMPARE(buttonAt(&form, 3)->x(), second.right() + 1 + 15);
        } else if (c.minWidth == 189) {
            // A pair keeps the same gap of 15, split unevenly around the middle: with half at 150
            // the left button ends at 143 and the right one starts at 158.
            QCOMPARE(buttonAt(&form, 1)->geometry().right() + 1, half - 7);
            QCOMPARE(buttonAt(&form, 3)->x(), half + 8);
        }
    }
}

void TestMessageForm::longTextWrapsAtScreenWidth()
{
    RecordingSound sound;
    TMessageForm form;
    const QString text = QStringLiteral("słowo ").repeated(400).trimmed();
    form.Prepare(text, QStringLiteral("c"), Mb::Ok);
    // The local variable hides the helper of the same name, so the call needs the leading colons.
    // The pointer is used again after the second Prepare, which must keep the same label.
    QLabel* label = ::label(&form, "LabelText");
    const int limit = QGuiApplication::primaryScreen()->geometry().width() - 200;
    QVERIFY2(label->width() <= limit, qPrintable(QString::number(label->width())));
    // A wrapped line should fall short of the limit by less than about one word. On a screen 1024
    // wide the limit is 824, and the label must be 765 to 824 wide.
    QVERIFY(label->width() > limit - 60);
    QVERIFY(label->height() > 5 * form.fontMetrics().height());
    // Text with spaces is wrapped by the label itself, and no line breaks are written into it. The
    // long path below is different.
    QCOMPARE(label->text(), text);
    // Centred on the screen.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY(qAbs(form.geometry().center().x() - area.center().x()) <= 1);

    // A path longer than the line has no space to wrap at: it is broken
    // inside the box, after a folder where it can be, and loses no character.
    const QString path = QStringLiteral("/home/użytkownik/") +
                         QStringLiteral("archiwum-nastaw/").repeated(20) + QString(200, u'x') +
                         QStringLiteral(".qel");
    const QString message = QStringLiteral("Błąd zamykania pliku.\r\nNazwa pliku: ") + path;
    form.Prepare(message, QStringLiteral("c"), Mb::Ok);
    QVERIFY2(label->width() <= limit, qPrintable(QString::number(label->width())));
    QVERIFY(form.width() <= QGuiApplication::primaryScreen()->geometry().width());
    // Breaks put into the path are line feeds, so removing these from both sides leaves the
    // original characters to compare. The carriage return of the message stays in the comparison.
    QCOMPARE(QString(label->text()).remove(u'\n'), QString(message).remove(u'\n'));
    // The break comes after the slash. The file name at the end has no slash within its 204
    // characters, so it has to be broken anywhere.
    QVERIFY(label->text().contains(QStringLiteral("archiwum-nastaw/\narchiwum-nastaw/")));
}

// Whichever of text and icon is taller starts at the top margin, and the other is centred on it.
// The first half has the icon taller, the second the text.
void TestMessageForm::oneLineCentredOnIconTenLinesCentreIcon()
{
    RecordingSound sound;
    TMessageForm form;
    const int m = TMessageForm::kMargin;
    form.Prepare(QStringLiteral("Jedna linia"), QStringLiteral("c"), Mb::Ok | Mb::IconStop);
    QLabel* text = label(&form, "LabelText");
    QLabel* icon = label(&form, "ImageIcon");
    QCOMPARE(icon->y(), m);
    QVERIFY(qAbs(centreY(text) - centreY(icon)) <= 1);

    QStringList lines;
    for (int i = 1; i <= 10; ++i)
        lines.append(QStringLiteral("linia %1").arg(i));
    form.Prepare(lines.join(QLatin1Char('\n')), QStringLiteral("c"), Mb::Ok | Mb::IconStop);
    QCOMPARE(text->y(), m);
    QVERIFY(text->height() >= 10 * form.fontMetrics().lineSpacing() - 2);
    QVERIFY(qAbs(centreY(text) - centreY(icon)) <= 1);
    // Ten lines are taller than the icon, so the text's own height enters the sum in place of the
    // minimum of 32.
    QCOMPARE(form.height(), text->height() + TMessageForm::kButtonHeight + 2 * m + 8);
}

void TestMessageForm::iconsAndBeeps_data()
{
    QTest::addColumn<unsigned>("icon");
    QTest::addColumn<bool>("shown");
    QTest::newRow("stop") << 0x10u << true;
    QTest::newRow("question") << 0x20u << true;
    QTest::newRow("exclamation") << 0x30u << true;
    QTest::newRow("information") << 0x40u << true;
    // No icon and an unknown icon value behave alike: no picture and no alert.
    QTest::newRow("none") << 0x00u << false;
    QTest::newRow("unknown") << 0x50u << false;
}

void TestMessageForm::iconsAndBeeps()
{
    QFETCH(unsigned, icon);
    QFETCH(bool, shown);
    RecordingSound sound;
    TMessageForm form;
    // Prepare itself sounds the alert, so the window need not run. The icon value alone leaves the
    // button set at 0, which is the single OK.
    form.Prepare(QStringLiteral("a"), QStringLiteral("c"), icon);
    QCOMPARE(!label(&form, "ImageIcon")->pixmap().isNull(), shown);
    QCOMPARE(sound.alerts, shown ? QList<unsigned>{icon} : QList<unsigned>{});
}

void TestMessageForm::realDialogsUseTheMessageWindow()
{
    RecordingSound sound;
    ScriptedDialogs dialogs; // answers the window's exec, not the question
    dialogs.answerExec([](QDialog* shown) {
        QCOMPARE(shown->objectName(), QStringLiteral("MessageForm"));
        QCOMPARE(label(shown, "LabelText")->text(), QStringLiteral("Zapisać?"));
        // Position 2 is No in this set while the default is position 3, so the result shows that
        // the click was passed on and not the default.
        buttonAt(shown, 2)->click();
    });
    WidgetDialogs real;
    QCOMPARE(real.messageBox(nullptr, QStringLiteral("Zapisać?"), QStringLiteral("Corvald USB"),
                             Mb::YesNoCancel | Mb::IconWarning | Mb::DefButton3),
             int(MbResult::No));
}

void TestMessageForm::questionsTakeNoKeyAtFirst_data()
{
    // A key typed at once is dropped; the same key after the delay answers.
    QTest::addColumn<unsigned>("flags");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("result");
    // Both sets of flags make a button other than the first the default, and this is what turns
    // the key delay on.
    const unsigned yesNo = Mb::YesNo | Mb::IconQuestion | Mb::DefButton2;
    const unsigned yesNoCancel = Mb::YesNoCancel | Mb::IconWarning | Mb::DefButton3;
    QTest::newRow("letter t") << yesNo << int(Qt::Key_T) << 0 << int(MbResult::Yes);
    QTest::newRow("alt+t") << yesNo << int(Qt::Key_T) << int(Qt::AltModifier) << int(MbResult::Yes);
    QTest::newRow("return on No") << yesNo << int(Qt::Key_Return) << 0 << int(MbResult::No);
    // Space presses the focused button, so this row also proves that the default button has the
    // focus.
    QTest::newRow("space on Anuluj") << yesNoCancel << int(Qt::Key_Space) << 0 << int(MbResult::Cancel);
    QTest::newRow("letter n of three") << yesNoCancel << int(Qt::Key_N) << 0 << int(MbResult::No);
}

void TestMessageForm::questionsTakeNoKeyAtFirst()
{
    QFETCH(unsigned, flags);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, result);
    RecordingSound sound;
    FakeClock clock;
    ScriptedDialogs dialogs;
    TMessageForm form;
    form.setClock(&clock);
    // Return and space act on the widget with the focus, so the key goes there, and to the window
    // itself when nothing has the focus.
    const auto press = [&](QDialog* shown) {
        QWidget* target = shown->focusWidget() ? shown->focusWidget() : shown;
        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    };
    dialogs.answerExec([&](QDialog* shown) {
        // Mnemonics work only in the active window.
        shown->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(shown));
        QVERIFY(static_cast<TMessageForm*>(shown)->keysHeld());
        press(shown);
        // One millisecond before the end of the delay a key must still be dropped. Advancing by
        // the last one below brings the clock to exactly KeyDelayMs, where keys are taken.
        clock.advance(TMessageForm::KeyDelayMs - 1);
        press(shown);
        // A mnemonic clicks a moment later (the button's animated click).
        QTest::qWait(150);
        QVERIFY2(shown->isVisible(), "a key answered the question within its first half second");
        clock.advance(1);
        QVERIFY(!static_cast<TMessageForm*>(shown)->keysHeld());
        press(shown);
        // The animated click runs on real time, which the fake clock does not move, so the test
        // waits up to 100 times 20 ms for the window to close.
        for (int i = 0; i < 100 && shown->isVisible(); ++i)
            QTest::qWait(20);
        // The window is closed before the failure is reported, because ShowMessageBox would
        // otherwise keep waiting.
        if (shown->isVisible()) {
            QTest::keyClick(shown, Qt::Key_Escape);
            QFAIL("the key did not answer after the delay");
        }
    });
    QCOMPARE(form.ShowMessageBox(QStringLiteral("Zapisać?"), QStringLiteral("c"), flags), result);
}

// The clock is never advanced, so the delay is still running at both answers. It holds back keys
// that could choose a button, not the mouse.
void TestMessageForm::aClickAnswersAtOnce()
{
    RecordingSound sound;
    FakeClock clock;
    ScriptedDialogs dialogs;
    TMessageForm form;
    form.setClock(&clock);
    dialogs.answerExec([](QDialog* shown) { QTest::mouseClick(buttonAt(shown, 1), Qt::LeftButton); });
    // Esc declines at once too: it can only leave things as they are.
    dialogs.answerExec([](QDialog* shown) { QTest::keyClick(shown, Qt::Key_Escape); });
    const unsigned flags = Mb::YesNo | Mb::IconQuestion | Mb::DefButton2;
    QCOMPARE(form.ShowMessageBox(QStringLiteral("?"), QStringLiteral("c"), flags), int(MbResult::Yes));
    QCOMPARE(form.ShowMessageBox(QStringLiteral("?"), QStringLiteral("c"), flags), int(MbResult::Cancel));
}

// Again the clock stands still, so these keys are accepted with no delay at all. The first case
// has the first button as default, the second has just one button.
void TestMessageForm::firstDefaultAndSingleButtonTakeKeysAtOnce()
{
    RecordingSound sound;
    FakeClock clock;
    ScriptedDialogs dialogs;
    TMessageForm form;
    form.setClock(&clock);
    dialogs.answerExec([](QDialog* shown) { QTest::keyClick(shown, 't'); });
    dialogs.answerExec([](QDialog* shown) { QTest::keyClick(shown->focusWidget(), Qt::Key_Return); });
    QCOMPARE(form.ShowMessageBox(QStringLiteral("?"), QStringLiteral("c"), Mb::YesNo), int(MbResult::Yes));
    // A message with one button, whatever its default flag, is no question.
    QCOMPARE(form.ShowMessageBox(QStringLiteral("!"), QStringLiteral("c"), Mb::Ok | Mb::DefButton2),
             int(MbResult::Ok));
}

// The test class is defined in this source file, so its moc output has to be included after it.
QTEST_MAIN(TestMessageForm)
#include "test_message_form.moc"
