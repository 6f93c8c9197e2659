// The windows of a connected receiver: the connect wait dialog against the
// simulator, the transfer progress window, the PIN prompt and the PIN
// settings.
#include <QAccessible>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "core/link/ReceiverSession.h"
#include "gui/dialogs/MessageBoxFlags.h"
#include "gui/link/TConnectingForm.h"
#include "gui/link/TFormPin.h"
#include "gui/link/TFormPinEdit.h"
#include "gui/link/TLoadingProgressForm.h"
#include "platform/serial/QtSerialPort.h"
#include "support/ScriptedDialogs.h"
#include "support/SimProcess.h"

namespace {

const QString kConnecting = QStringLiteral("Łączenie z urządzeniem ORV");
const QString kBusy = QStringLiteral("Urządzenie zajęte. Rozłącz aktualne połączenie.");
// An upper limit rather than a delay: the QTRY macros go on as soon as their condition holds, so
// the 30000 ms are spent in full when a wait fails.
constexpr int kCeilingMs = 30000;

// A shown main window the dialogs place themselves against.
struct Owner
{
    // QVERIFY returns from the function it stands in, which is this constructor: a window that is
    // not exposed marks the test as failed, but the test body still goes on.
    Owner()
    {
        // The progress and connect tests compare centres with this rectangle. Its middle column is
        // (140 + 839) / 2 = 489, and the dialogs may be one pixel off.
        window.setGeometry(140, 90, 700, 500);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    QWidget window;
};

void pressKey(QWidget* target, int key)
{
    // The cast picks the overload: a plain int would convert to char and be sent as a character
    // instead of a key code.
    QTest::keyClick(target, Qt::Key(key));
}

} // namespace

// Qt Test runs the private slots in the order they are declared. Each test builds its own windows
// and script, so none depends on what an earlier one left behind.
class TestLinkDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pinPromptWantsFiveDigits();
    void pinPromptTakesOnlyHiddenDigits();
    void pinPromptStartsEmpty();
    // Called to fill the table for pinSettingsRules, which then runs once per row; it does not
    // count as a test of its own.
    void pinSettingsRules_data();
    void pinSettingsRules();
    void pinSettingsEnableTheEditsWithTheBox();
    void progressWindowNamesTheTransferAndNeverClosesItself();
    void connectAndDisconnectTheSimulator();
    void busyPortAlternatesTheTextUntilCancelled();
};

// Goes through one refusal and one success on the same form: four digits bring up the message and
// keep the prompt open with its text, and one more digit makes the PIN acceptable.
void TestLinkDialogs::pinPromptWantsFiveDigits()
{
    // The owner is declared before the form that is given its window. Locals go in reverse order,
    // so the form is gone before the window is.
    Owner owner;
    ScriptedDialogs dialogs;
    TFormPin form(&owner.window);
    form.show();
    QTest::keyClicks(form.EditPin, QStringLiteral("1234"));

    // The answer is queued before the click because the message box comes up inside click(), and
    // the test gets control back only when it has been answered.
    dialogs.answerMessage(MbResult::Ok, QStringLiteral("PIN musi zawierać 5 cyfr."));
    form.ButtonOk->click();
    QVERIFY(form.isVisible());
    QCOMPARE(dialogs.messages().size(), 1);
    QCOMPARE(dialogs.messages().at(0).caption, QStringLiteral("Corvald"));
    QCOMPARE(dialogs.messages().at(0).flags, unsigned(Mb::Ok | Mb::IconInformation));
    // A refusal puts the user back in the edit with the digits kept, so the single "5" typed below
    // turns 1234 into 12345.
    QCOMPARE(form.focusWidget(), form.EditPin);
    QCOMPARE(form.pin(), QStringLiteral("1234"));

    // Enter presses the default button: OK.
    QTest::keyClicks(form.EditPin, QStringLiteral("5"));
    pressKey(form.EditPin, Qt::Key_Return);
    QVERIFY(!form.isVisible());
    QCOMPARE(form.result(), int(QDialog::Accepted));
    // Accepting does not wipe the PIN: the caller reads it from the closed form and then calls
    // clearPin().
    QCOMPARE(form.pin(), QStringLiteral("12345"));
    form.clearPin();
    QVERIFY(form.EditPin->text().isEmpty());
}

void TestLinkDialogs::pinPromptTakesOnlyHiddenDigits()
{
    TFormPin form;
    form.show();
    // The letters, the dash and the space drop out, and what is left is 1 to 9 in order. The edit
    // is full after the fifth digit, so 6 to 9 are refused and 12345 remains.
    QTest::keyClicks(form.EditPin, QStringLiteral("1a2-b3 4x56789"));
    QCOMPARE(form.pin(), QStringLiteral("12345"));
    // A paste that is no PIN does not go in, nor digits of other scripts.
    for (const QString& pasted : {QStringLiteral("12a45"), QStringLiteral("١٢٣٤٥")}) {
        // With everything selected the paste would replace the whole text, so the full edit is not
        // what refuses it. Both strings are five characters long, which leaves their content as
        // the reason. QChar::isDigit accepts the digits of the second one, so a check built on it
        // alone would let them in.
        form.EditPin->selectAll();
        form.EditPin->insert(pasted);
        QCOMPARE(form.pin(), QStringLiteral("12345"));
    }

    // Shown as stars, also to a screen reader, and never in its name.
    QCOMPARE(form.EditPin->echoMode(), QLineEdit::Password);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(form.EditPin);
    QVERIFY(face);
    // The edit holds 12345 at this point, so a 1 in the accessible value would mean that the real
    // text is being read out.
    QVERIFY(!face->text(QAccessible::Value).contains(QLatin1Char('1')));
    QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Podaj PIN odbiornika QEL ORV"));
    QVERIFY(form.EditPin->toolTip().isEmpty());
}

void TestLinkDialogs::pinPromptStartsEmpty()
{
    Owner owner;
    ScriptedDialogs dialogs;
    TFormPin form(&owner.window);
    QCOMPARE(form.windowTitle(), QStringLiteral("Zabezpieczenie odbiornika QEL ORV"));

    // Cancel leaves no PIN behind, and every showing starts empty.
    dialogs.answerExec([](QDialog* d) {
        // The handler gets the dialog that is being executed. The cast holds because this test
        // executes nothing but the TFormPin below.
        auto* pin = static_cast<TFormPin*>(d);
        QTest::keyClicks(pin->EditPin, QStringLiteral("987"));
        pin->ButtonCancel->click();
    });
    // Executing through Dialogs::current() is what lets the handler queued above play the user.
    // Three digits are typed before Cancel, so the empty PIN on the next line shows that they were
    // removed.
    QCOMPARE(Dialogs::current().exec(&form), int(QDialog::Rejected));
    QVERIFY(form.pin().isEmpty());

    // Text is put in while the form is hidden, so that it is the showing, and not the earlier
    // Cancel, that has to empty the edit.
    form.EditPin->setText(QStringLiteral("11111"));
    form.show();
    QVERIFY(form.pin().isEmpty());
    QCOMPARE(form.focusWidget(), form.EditPin);
}

// One row per outcome of OK. The rows fix the order of the rules: length first, then all zeros,
// then whether the two entries match.
void TestLinkDialogs::pinSettingsRules_data()
{
    QTest::addColumn<bool>("required");
    QTest::addColumn<QString>("pin");
    QTest::addColumn<QString>("repeat");
    QTest::addColumn<QString>("message"); // empty: none
    QTest::addColumn<unsigned>("icon");
    QTest::addColumn<bool>("accepted");
    // Whether a refusal clears both edits. That is expected for two different PINs alone; the
    // other refusals leave the typed text to be corrected.
    QTest::addColumn<bool>("emptied");

    QTest::newRow("unticked closes at once")
        << false << QString() << QString() << QString() << 0u << true << false;
    QTest::newRow("four digits") << true << "1234"
                                 << "1234"
                                 << "PIN musi zawierać 5 cyfr." << unsigned(Mb::IconInformation) << false
                                 << false;
    QTest::newRow("five zeros") << true << "00000"
                                << "00000"
                                << "Kod PIN nie może zawierać samych zer." << unsigned(Mb::IconWarning)
                                << false << false;
    // Both entries are valid by themselves and differ in the last digit, so the comparison is the
    // one rule that can refuse them.
    QTest::newRow("two different PINs")
        << true << "40312"
        << "40313"
        << "Kody PIN nie są takie same." << unsigned(Mb::IconWarning) << false << true;
    // This input breaks two rules at once. The message about zeros has to win, and the edits stay
    // filled, which they would not after a mismatch.
    QTest::newRow("the repeat is checked after the zeros")
        << true << "00000"
        << "12345"
        << "Kod PIN nie może zawierać samych zer." << unsigned(Mb::IconWarning) << false << false;
    QTest::newRow("a good PIN") << true << "40312"
                                << "40312" << QString() << 0u << true << false;
}

void TestLinkDialogs::pinSettingsRules()
{
    QFETCH(bool, required);
    QFETCH(QString, pin);
    QFETCH(QString, repeat);
    QFETCH(QString, message);
    QFETCH(unsigned, icon);
    QFETCH(bool, accepted);
    QFETCH(bool, emptied);

    Owner owner;
    ScriptedDialogs dialogs;
    TFormPinEdit form(&owner.window);
    form.setPinRequired(required);
    form.show();
    // With the box unticked the edits are disabled and cannot take keys, so the typing is left out
    // and the expected PIN is the row's empty string.
    if (required) {
        QTest::keyClicks(form.EditPin, pin);
        QTest::keyClicks(form.EditPin2, repeat);
    }
    if (!message.isEmpty())
        dialogs.answerMessage(MbResult::Ok, message);
    form.ButtonOk->click();

    // Checked for the accepted rows too: a message nobody expected would make the count 1 instead
    // of 0.
    QCOMPARE(dialogs.messages().size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty()) {
        QCOMPARE(dialogs.messages().at(0).caption, QStringLiteral("Corvald"));
        QCOMPARE(dialogs.messages().at(0).flags, unsigned(Mb::Ok) | icon);
    }
    QCOMPARE(form.isVisible(), !accepted);
    if (accepted) {
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(form.pinRequired(), required);
        QCOMPARE(form.pin(), pin);
    } else {
        QCOMPARE(form.EditPin->text(), emptied ? QString() : pin);
        QCOMPARE(form.EditPin2->text(), emptied ? QString() : repeat);
    }
}

void TestLinkDialogs::pinSettingsEnableTheEditsWithTheBox()
{
    Owner owner;
    TFormPinEdit form(&owner.window);
    const QList<QWidget*> fields = {form.EditPin, form.EditPin2, form.Label1, form.Label2};
    // A count shows more than a yes or no: 0 and 4 mean that both edits and both labels switch
    // together, and a number in between would mean that one was left out.
    auto enabledFields = [&] {
        int n = 0;
        for (QWidget* w : fields)
            n += w->isEnabled() ? 1 : 0;
        return n;
    };

    form.setPinRequired(false);
    // Set before the first showing and with the box unticked: this text must not come back from
    // pin() once the form is shown.
    form.EditPin->setText(QStringLiteral("12345"));
    form.show();
    QCOMPARE(enabledFields(), 0);
    QVERIFY(form.pin().isEmpty());
    form.CheckBoxPinRequierd->click();
    QCOMPARE(enabledFields(), 4);
    form.CheckBoxPinRequierd->click();
    QCOMPARE(enabledFields(), 0);
    form.reject();

    // Shown again with the box ticked: the edits are on, empty, and the first has the focus.
    form.setPinRequired(true);
    form.show();
    QCOMPARE(enabledFields(), 4);
    QCOMPARE(form.focusWidget(), form.EditPin);
    QTest::keyClicks(form.EditPin, QStringLiteral("12x34"));
    // The sixth digit is refused, as in the prompt, and the x typed into the first edit is
    // dropped, which leaves 12345 here and 1234 there.
    QTest::keyClicks(form.EditPin2, QStringLiteral("123456"));
    QCOMPARE(form.EditPin->text(), QStringLiteral("1234"));
    QCOMPARE(form.EditPin2->text(), QStringLiteral("12345"));
    QCOMPARE(form.EditPin2->echoMode(), QLineEdit::Password);
    form.reject();
    QVERIFY(form.EditPin->text().isEmpty() && form.EditPin2->text().isEmpty());
}

// Two signals are kept apart here: cancelClicked is a request that leaves the window open, and
// closed reports that it has really ended.
void TestLinkDialogs::progressWindowNamesTheTransferAndNeverClosesItself()
{
    Owner owner;
    TLoadingProgressForm form(&owner.window);
    QVERIFY(form.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(!(form.windowFlags() & Qt::WindowCloseButtonHint));
    QSignalSpy cancels(&form, &TLoadingProgressForm::cancelClicked);
    QSignalSpy closes(&form, &TLoadingProgressForm::closed);

    const struct
    {
        TLoadingProgressForm::Transfer transfer;
        QString caption;
    } cases[] = {{TLoadingProgressForm::Transfer::Write, QStringLiteral("Zapisywanie nastaw do EEPROM")},
                 {TLoadingProgressForm::Transfer::Read, QStringLiteral("Ładowanie nastaw z EEPROM")}};
    for (const auto& c : cases) {
        form.setTransfer(c.transfer);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.windowTitle(), c.caption);
        QVERIFY(qAbs(form.geometry().center().x() - owner.window.geometry().center().x()) <= 1);

        // Esc, the close request and the button only ask; the window stays.
        const int before = int(cancels.size());
        pressKey(&form, Qt::Key_Escape);
        // close() returns false when the window refuses the request; the request still has to
        // arrive as one cancelClicked.
        QVERIFY(!form.close());
        form.CancelButton->click();
        QCOMPARE(int(cancels.size()), before + 3);
        QVERIFY(form.isVisible());
        QCOMPARE(int(closes.size()), 0);

        // Its owner ends it.
        form.done(QDialog::Accepted);
        QVERIFY(!form.isVisible());
        QCOMPARE(int(closes.size()), 1);
        closes.clear();
    }
}

void TestLinkDialogs::connectAndDisconnectTheSimulator()
{
    // Started first and so destroyed last: the simulator is still there while the form and the
    // session that use its port go away.
    SimProcess sim;
    QVERIFY(sim.start({}));
    Owner owner;
    ScriptedDialogs dialogs;
    ReceiverSession session(QtSerialPort::factory());
    TConnectingForm form(session, &owner.window);
    QVERIFY(!(form.windowFlags() & Qt::WindowCloseButtonHint));

    // Connect: the first tick opens, the next sees the link running and closes.
    dialogs.answerExec([&](QDialog* d) {
        QCOMPARE(form.windowTitle(), QStringLiteral("Proszę czekać..."));
        QCOMPARE(form.LabelStatus->text(), kConnecting);
        // Two timers run during the wait, and both must have stopped when StartConnect returns.
        QVERIFY(form.Timer->isActive() && form.TimerConnect->isActive());
        QVERIFY(qAbs(form.geometry().center().x() - owner.window.geometry().center().x()) <= 1);
        // A disconnect asked while it waits changes nothing (and shows nothing).
        form.StartDisconnect();
        QCOMPARE(form.LabelStatus->text(), kConnecting);
        // QTRY keeps the event loop turning, so the form's timers tick in here and the form closes
        // by itself; the handler presses nothing.
        QTRY_VERIFY_WITH_TIMEOUT(!d->isVisible(), kCeilingMs);
    });
    // Returns after the dialog has ended, with the handler above run in between, so the result and
    // the session can be checked at once.
    form.StartConnect(sim.linkPath());
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QVERIFY(session.isOpen());
    QVERIFY(!form.Timer->isActive() && !form.TimerConnect->isActive());

    // Disconnect with the link running: it closes the session, then itself.
    dialogs.answerExec([&](QDialog* d) {
        QCOMPARE(form.LabelStatus->text(), QStringLiteral("Rozłączanie od urządzenia ORV"));
        QCOMPARE(form.ProgressBar->value(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!d->isVisible(), kCeilingMs);
    });
    form.StartDisconnect();
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QVERIFY(!session.isOpen());
    QCOMPARE(session.state(), ReceiverSession::State::Disconnected);

    // After the caller closed the link itself, the first tick ends it.
    dialogs.answerExec([&](QDialog* d) { QTRY_VERIFY_WITH_TIMEOUT(!d->isVisible(), kCeilingMs); });
    form.StartConnect(sim.linkPath());
    QVERIFY(session.isOpen());
    session.close();
    // Created after the connect, so that its ticks are not counted. With no link left to close,
    // the disconnect below must need exactly one.
    QSignalSpy ticks(form.TimerConnect, &QTimer::timeout);
    dialogs.answerExec([&](QDialog* d) { QTRY_VERIFY_WITH_TIMEOUT(!d->isVisible(), kCeilingMs); });
    form.StartDisconnect();
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QCOMPARE(int(ticks.size()), 1);
}

void TestLinkDialogs::busyPortAlternatesTheTextUntilCancelled()
{
    SimProcess sim;
    QVERIFY(sim.start({}));
    // A second port object holds the simulator's port before the session tries it, so every
    // attempt to open it fails until holder.close().
    QtSerialPort holder;
    SerialPortError error;
    QVERIFY(holder.open(sim.linkPath(), &error));

    Owner owner;
    ScriptedDialogs dialogs;
    ReceiverSession session(QtSerialPort::factory());
    TConnectingForm form(session, &owner.window);
    QSignalSpy ticks(form.TimerConnect, &QTimer::timeout);

    // The texts alternate by ticks (a second each) while the port stays
    // taken, and the window keeps its size; Cancel gives up at once.
    dialogs.answerExec([&](QDialog* d) {
        const QSize size = d->size();
        QTRY_COMPARE_WITH_TIMEOUT(form.LabelStatus->text(), kBusy, kCeilingMs);
        // At least, not exactly: another tick may pass before the wait looks at the label. The
        // wait text stays for BusyTextTicks ticks, the busy text for as many again, and then the
        // first one returns.
        QVERIFY(ticks.size() >= TConnectingForm::BusyTextTicks);
        // The busy text is the longer of the two; it has to fit into the label without the window
        // growing, which the next line checks.
        QVERIFY(form.LabelStatus->width() >= form.LabelStatus->sizeHint().width());
        QCOMPARE(d->size(), size);
        QTRY_COMPARE_WITH_TIMEOUT(form.LabelStatus->text(), kConnecting, kCeilingMs);
        QVERIFY(ticks.size() >= 2 * TConnectingForm::BusyTextTicks);
        QVERIFY(session.openFailed());
        form.ButtonCancel->click();
    });
    form.StartConnect(sim.linkPath());
    QCOMPARE(form.result(), int(QDialog::Rejected));
    QVERIFY(!session.isOpen());
    QVERIFY(!form.TimerConnect->isActive());
    // The session tries the port no more, and keeps why it could not open it.
    QVERIFY(!session.retryingOpen());
    QVERIFY(!session.errorString().isEmpty());

    // Esc cancels too; and once the port is free, the next attempt connects.
    dialogs.answerExec([&](QDialog* d) {
        QTRY_COMPARE_WITH_TIMEOUT(form.LabelStatus->text(), kBusy, kCeilingMs);
        pressKey(d, Qt::Key_Escape);
    });
    form.StartConnect(sim.linkPath());
    QCOMPARE(form.result(), int(QDialog::Rejected));
    // Drops the ticks of the two cancelled attempts, so that the two awaited below belong to the
    // third.
    ticks.clear();
    dialogs.answerExec([&](QDialog* d) {
        // Two ticks pass while the port is still taken, and then it is freed. The attempt that is
        // already running has to succeed, without another StartConnect.
        QTRY_VERIFY_WITH_TIMEOUT(ticks.size() >= 2, kCeilingMs);
        holder.close();
        QTRY_VERIFY_WITH_TIMEOUT(!d->isVisible(), kCeilingMs);
    });
    form.StartConnect(sim.linkPath());
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QVERIFY(session.isOpen());
    session.close();
}

QTEST_MAIN(TestLinkDialogs)

#include "test_link_dialogs.moc"
