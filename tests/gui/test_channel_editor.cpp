// The channel editor: the time in the user's locale rounded to tenths and
// kept within what the receiver stores, the entry points of the channel
// grid, and the edit's way into the sheet, the history and the receiver's
// settings block (seen in the simulator's memory).
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include <memory>

#include "core/link/ReceiverModel.h"
#include "core/link/ReceiverSession.h"
#include "gui/app/MainLayout.h"
#include "gui/dialogs/MessageForm.h"
#include "gui/link/ReceiverDispatcher.h"
#include "gui/sheet/ChannelEditing.h"
#include "gui/sheet/SheetPage.h"
#include "gui/sheet/TEditChannelForm.h"
#include "gui/widgets/MainStatusBar.h"
#include "support/SimProcess.h"
#include "test_main_form_harness.h"
#include "unit/support_link_MemoryLine.h"

namespace {

// Limit in milliseconds for the waits below. It is no delay: a wait ends as soon as its condition
// holds, and only a failing one takes the full time.
constexpr int Ceiling = 60000;

// Answer for a window that closes by itself, such as the one shown while connecting. The macro
// keeps the event loop running while it waits, so the work behind the window can go on.
void waitUntilClosed(QDialog* shown)
{
    QTRY_VERIFY_WITH_TIMEOUT(!shown->isVisible(), Ceiling);
}

QTableView* channelGrid(TMainForm* m)
{
    return m->ui()->sheetPage->StringGridChannels;
}

// Reads the text the grid displays, not the record behind it. Channels count from 0; column 1 is
// the description, 2 the mode and 3 the double press.
QString cell(TMainForm* m, int channel, int column)
{
    return channelGrid(m)->model()->index(channel, column).data().toString();
}

// The edit commands take their channel from the grid's current row, so this goes before each of
// them. Row 1 is the channel the editor calls "kanał 2".
void setCurrentChannel(TMainForm* m, int channel)
{
    channelGrid(m)->setCurrentIndex(channelGrid(m)->model()->index(channel, 1));
}

// The editor's answer: the values typed in, then OK.
std::function<void(QDialog*)> typeChannel(const QString& time, const QString& description, bool doublePress,
                                          bool momentary = false)
{
    // Captured by value, because the lambda runs only when the editor opens, long after the
    // temporary strings passed in are gone.
    return [=](QDialog* shown) {
        auto* form = qobject_cast<TEditChannelForm*>(shown);
        QVERIFY(form);
        form->EditTime->setText(time);
        form->EditDescription->setText(description);
        form->CBDblSwitch->setChecked(doublePress);
        form->CBTransientMode->setChecked(momentary);
        // Ticking the momentary mode greys out the time and the double press but does not clear
        // them. The values set above still go into the record with OK.
        QCOMPARE(form->EditTime->isEnabled(), !momentary);
        QCOMPARE(form->CBDblSwitch->isEnabled(), !momentary);
        form->ButtonOk->click();
    };
}

} // namespace

class TestChannelEditor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test function and each data row, so a locale set by the parsing test does
    // not carry over into the tests that expect a comma.
    void init();
    void timeReadsInTheLocaleRoundedToTenths_data();
    void timeReadsInTheLocaleRoundedToTenths();
    void timeThatIsNoTimeKeepsTheDialogOpen();
    void everyEntryPointEditsTheCurrentChannel();
    void autosaveWritesTheSettingsBlockToTheReceiver();
    void settingsWriteThatCannotBeSentLeavesTheEditUnsaved();
};

void TestChannelEditor::init()
{
    // The time is typed the way a Polish user types it.
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
}

// Each row gives a text and what parseTime should make of it. The tenths are compared only where
// read is true; in the refused rows the 0 merely fills the column.
void TestChannelEditor::timeReadsInTheLocaleRoundedToTenths_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("read");
    QTest::addColumn<bool>("outOfRange");
    QTest::addColumn<int>("tenths");
    const QString pl = QStringLiteral("pl_PL");
    // Halves round up: 1,24 s is 12.4 tenths and becomes 12, 1,25 s is 12.5 and becomes 13. In the
    // same way 0,05 s is half a tenth and becomes 1, the shortest time above zero.
    QTest::newRow("1,24") << pl << QStringLiteral("1,24") << true << false << 12;
    QTest::newRow("1,25") << pl << QStringLiteral("1,25") << true << false << 13;
    QTest::newRow("0,05") << pl << QStringLiteral("0,05") << true << false << 1;
    QTest::newRow("zero is bistable") << pl << QStringLiteral("0") << true << false << 0;
    // The time is kept in 16 bits. 6553,54 s is 65535.4 tenths and rounds to 65535, the largest
    // value that fits; 6553,55 s rounds to 65536, which in 16 bits would turn into 0, a bistable
    // channel.
    QTest::newRow("the longest time") << pl << QStringLiteral("6553,54") << true << false << 65535;
    QTest::newRow("would wrap round") << pl << QStringLiteral("6553,55") << false << true << 0;
    QTest::newRow("far above") << pl << QStringLiteral("9999,9") << false << true << 0;
    // 0,04 s is 0.4 tenths and would round to 0. Only a typed zero may mean bistable, so this
    // counts as out of range instead of silently changing the mode.
    QTest::newRow("rounds to nothing") << pl << QStringLiteral("0,04") << false << true << 0;
    // Text that is no number is refused without the out-of-range flag. The two refusals are kept
    // apart because the editor answers them with different messages.
    QTest::newRow("empty") << pl << QString() << false << false << 0;
    QTest::newRow("separator alone") << pl << QStringLiteral(",") << false << false << 0;
    QTest::newRow("two marks") << pl << QStringLiteral("1,2.5") << false << false << 0;
    // A comma and a point both mark the tenths in every locale, never thousands.
    const QString locales[] = {pl, QStringLiteral("en_US"), QStringLiteral("de_DE")};
    // Three locales by two spellings give six rows, each expecting 125 tenths. In German the point
    // groups thousands, so a plain locale conversion could not be relied on for "12.5".
    for (const QString& locale : locales)
        for (const QString& text : {QStringLiteral("12,5"), QStringLiteral("12.5")})
            QTest::addRow("%s in %s", qPrintable(text), qPrintable(locale))
                << locale << text << true << false << 125;
}

void TestChannelEditor::timeReadsInTheLocaleRoundedToTenths()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(bool, read);
    QFETCH(bool, outOfRange);
    QFETCH(int, tenths);
    QLocale::setDefault(QLocale(locale));
    // Both outputs start with values the row does not expect: no row has 7 tenths, and beyond is
    // the opposite of the wanted flag. A parseTime that left either of them unset would fail here.
    std::uint16_t got = 7;
    bool beyond = !outOfRange;
    QCOMPARE(TEditChannelForm::parseTime(text, &got, &beyond), read);
    QCOMPARE(beyond, outOfRange);
    if (read) {
        QCOMPARE(int(got), tenths);
        // The editor's field takes it as typed (as far as it is long).
        TEditChannelForm form;
        // Sent as key presses, since setText() would bypass the filter on typed characters. A text
        // longer than the field's maxLength is expected to be cut there.
        QTest::keyClicks(form.EditTime, text);
        QCOMPARE(form.EditTime->text(), text.left(form.EditTime->maxLength()));
    }
}

void TestChannelEditor::timeThatIsNoTimeKeepsTheDialogOpen()
{
    MainFormHarness h;
    TMainForm* m = h.start();
    const int steps = h.document().history().count();
    const ChannelRecord before = h.document().channel(1);
    setCurrentChannel(m, 1);
    // Capturing by reference works because the editor runs inside MenuChannelEditClick() below,
    // while the test's locals still exist.
    h.dialogs.answerExec([&](QDialog* shown) {
        auto* form = qobject_cast<TEditChannelForm*>(shown);
        QVERIFY(form);
        QCOMPARE(form->LabelChannel->text(), QStringLiteral("Edycja kanału 2"));
        QCOMPARE(form->EditTime->text(), QStringLiteral("0,5"));
        // Typing: digits and one decimal separator only.
        form->EditTime->clear();
        QTest::keyClicks(form->EditTime, QStringLiteral("1,2,5x."));
        // Of the keys 1 , 2 , 5 x . the second comma, the letter and the point are dropped, which
        // leaves 1,25.
        QCOMPARE(form->EditTime->text(), QStringLiteral("1,25"));

        form->EditTime->clear();
        // The answer is prepared before the click, because the message comes up during click()
        // itself. Afterwards the editor must still be open, with nothing accepted.
        h.dialogs.answerMessage(MbResult::Ok, QStringLiteral("Należy podać czas z dokładnością do 0,1 sek."));
        form->ButtonOk->click();
        QVERIFY(form->isVisible());
        QCOMPARE(h.dialogs.messages().last().caption, QStringLiteral("Corvald"));

        // This text reads as a number but is too large, so it brings the second message, the one
        // naming the range; 6553,5 s is 65535 tenths.
        form->EditTime->setText(QStringLiteral("9999,9"));
        h.dialogs.answerMessage(MbResult::Ok, QStringLiteral("od 0,1 do 6553,5 sek."));
        form->ButtonOk->click();
        QVERIFY(form->isVisible());
        form->ButtonCancel->click();
    });
    m->channelEditing()->MenuChannelEditClick();
    QVERIFY2(h.dialogs.failures().isEmpty(), qPrintable(h.dialogs.failures().join(u'\n')));
    QCOMPARE(h.document().channel(1), before);
    QCOMPARE(h.document().history().count(), steps);
    QCOMPARE(m->status()->panelText(MainStatusBar::ChangeState), QStringLiteral("Zmiany zapisane"));
}

void TestChannelEditor::everyEntryPointEditsTheCurrentChannel()
{
    MainFormHarness h;
    TMainForm* m = h.start();
    QTableView* grid = channelGrid(m);
    SheetPage* page = m->ui()->sheetPage;
    // value(0) gives null for an empty menu, and the check below tests for that before it asks
    // whether the item is enabled.
    QAction* menuItem = page->PopupMenuChannel->actions().value(0);
    QVERIFY(menuItem && menuItem->isEnabled() && page->ToolButtonChannelEdit->isEnabled());
    auto rowCentre = [grid](int row) { return grid->visualRect(grid->model()->index(row, 1)).center(); };

    // Double click on channel 1 (through the window, as the system delivers it).
    h.dialogs.answerExec(typeChannel(QStringLiteral("1,24"), QStringLiteral("Brama"), true));
    // The event goes to the native window, so the row's centre is mapped from the viewport to
    // window coordinates. Only here does the test wait for the edit to arrive; the other entry
    // points are followed by no wait.
    QTest::mouseDClick(grid->window()->windowHandle(), Qt::LeftButton, {},
                       grid->viewport()->mapTo(grid->window(), rowCentre(0)));
    QTRY_COMPARE_WITH_TIMEOUT(h.document().channel(0).Time, std::uint16_t(12), Ceiling);
    // Enter on channel 2.
    setCurrentChannel(m, 1);
    h.dialogs.answerExec(typeChannel(QStringLiteral("0,05"), QStringLiteral("Furtka"), false));
    QTest::keyClick(grid, Qt::Key_Return);
    // The right button picks channel 3 for the context menu's item.
    QTest::mousePress(grid->viewport(), Qt::RightButton, {}, rowCentre(2));
    QCOMPARE(grid->currentIndex().row(), 2);
    h.dialogs.answerExec(typeChannel(QStringLiteral("3"), QStringLiteral("Światło"), true, true));
    menuItem->trigger();
    // The tool button on channel 4.
    setCurrentChannel(m, 3);
    h.dialogs.answerExec(typeChannel(QStringLiteral("0"), QStringLiteral("Alarm"), false));
    page->ToolButtonChannelEdit->click();
    QVERIFY2(h.dialogs.failures().isEmpty(), qPrintable(h.dialogs.failures().join(u'\n')));
    QCOMPARE(h.dialogs.executed().size(), 4);

    // The grid writes 12 tenths as 1.2, with a point, although the editor uses the locale's comma.
    // The third channel shows that the momentary mode wins: its 30 tenths are stored, yet the mode
    // reads "Chwilowy" and the double press "Nie".
    const struct
    {
        QString description;
        std::uint16_t time;
        QString mode;
        QString doublePress;
    } expected[] = {
        {QStringLiteral("Brama"), 12, QStringLiteral("Monostabilny [1.2]"), QStringLiteral("Tak")},
        {QStringLiteral("Furtka"), 1, QStringLiteral("Monostabilny [0.1]"), QStringLiteral("Nie")},
        {QStringLiteral("Światło"), 30, QStringLiteral("Chwilowy"), QStringLiteral("Nie")},
        {QStringLiteral("Alarm"), 0, QStringLiteral("Bistabilny"), QStringLiteral("Nie")},
    };
    for (int k = 0; k < 4; ++k) {
        const auto& e = expected[k];
        const ChannelRecord& c = h.document().channel(k);
        QCOMPARE(c.Description.toString(), e.description);
        QCOMPARE(c.Time, e.time);
        QCOMPARE(cell(m, k, 1), e.description);
        QCOMPARE(cell(m, k, 2), e.mode);
        QCOMPARE(cell(m, k, 3), e.doublePress);
        // Without a receiver its image stays as it was.
        QCOMPARE(h.context->session().image().ChannelTime(k), ChannelRecord::DefaultTime);
    }
    QCOMPARE(h.document().channel(2).DoublePress, 1); // kept, but not in effect
    // A new document already counts one step, and the four edits add one each.
    QCOMPARE(h.document().history().count(), 5);
    QCOMPARE(h.document().history().UndoText(), QStringLiteral("Edycja kanału"));
    QCOMPARE(m->status()->panelText(MainStatusBar::ChangeState),
             QStringLiteral("Zmiany nie są nigdzie zapisane"));
}

void TestChannelEditor::autosaveWritesTheSettingsBlockToTheReceiver()
{
    SimProcess sim;
    QVERIFY(sim.start({QStringLiteral("--random"), QStringLiteral("7")}));
    MainFormHarness h;
    TMainForm* m = h.start();
    h.setConnectOptions(true);
    h.setPorts({sim.linkPath()});
    h.dialogs.answerExec(waitUntilClosed);
    m->connectCommand()->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(h.context->session().state() == ReceiverSession::State::Ready, Ceiling);
    QTRY_VERIFY_WITH_TIMEOUT(h.context->session().state() == ReceiverSession::State::Ready, Ceiling);
    // Checked before the edit: if autosave did not apply, the waits below would only run out
    // without telling why.
    QVERIFY(h.context->autosave().applies());
    ReceiverImage before;
    QVERIFY(sim.dump(&before));

    setCurrentChannel(m, 2);
    h.dialogs.answerExec(typeChannel(QStringLiteral("12,3"), QStringLiteral("Brama"), true));
    m->channelEditing()->MenuChannelEditClick();
    // The settings block goes without a progress window; the status bar says so.
    QCOMPARE(m->status()->panelText(MainStatusBar::Activity),
             QStringLiteral("Zapisuje konfiguracje odbiornika"));
    QTRY_COMPARE_WITH_TIMEOUT(m->status()->panelText(MainStatusBar::Activity),
                              QStringLiteral("Zapisano konfiguracje urządzenia"), Ceiling);
    QVERIFY(h.context->session().state() == ReceiverSession::State::Ready);
    QVERIFY(!h.document().savedToDisk() && h.document().savedToReceiver());

    ReceiverImage after;
    QVERIFY(sim.dump(&after));
    // 12,3 s typed in the editor is 123 tenths in the simulator's memory, read back from the other
    // process by dump().
    QCOMPARE(after.ChannelTime(2), std::uint16_t(123));
    QVERIFY(after.ChannelDoublePress(2));
    QVERIFY(!after.ChannelTransient(2));
    // The other channels go back as the window holds them.
    for (int k : {0, 1, 3})
        QCOMPARE(after.ChannelTime(k), h.document().channel(k).Time);
}

void TestChannelEditor::settingsWriteThatCannotBeSentLeavesTheEditUnsaved()
{
    // Declared before the harness and so destroyed after it. The line keeps a plain pointer to the
    // model, which has to stay valid while the window closes.
    ReceiverModel model;
    auto line = std::make_shared<MemoryLine>();
    line->model = &model;
    MainFormHarness h;
    TMainForm* m = h.start();
    OptionValues values = h.context->options().values();
    // Without the read at the start the sheet keeps its own values, and the edit below is the only
    // thing autosave has to send.
    values.loadEepromAfterConnect = false;
    values.autoSave = true;
    h.context->options().setValues(values);
    QVERIFY(h.connectOnMemoryLine(line, Ceiling));
    QTRY_VERIFY_WITH_TIMEOUT(h.context->session().state() == ReceiverSession::State::Ready, Ceiling);

    const std::uint16_t held = model.memory().ChannelTime(0);
    setCurrentChannel(m, 0);
    h.dialogs.answerExec([&](QDialog* shown) {
        // The line takes nothing for a while: the write cannot go out.
        std::lock_guard lock(line->mutex);
        // Set before OK is clicked, so the write that the edit starts meets a line that takes
        // nothing. The mutex guards the flag against the line's own use of it.
        line->emptyWrites = true;
        typeChannel(QStringLiteral("2"), QStringLiteral("Brama"), false)(shown);
    });
    m->channelEditing()->MenuChannelEditClick();
    QVERIFY2(h.dialogs.failures().isEmpty(), qPrintable(h.dialogs.failures().join(u'\n')));
    // 2 s is 20 tenths. The edit is in the sheet and the history even though its write could not
    // go out.
    QCOMPARE(h.document().channel(0).Time, std::uint16_t(20));
    QCOMPARE(h.document().history().UndoText(), QStringLiteral("Edycja kanału"));
    // Not in the receiver yet, and not lost: it goes once the line takes it.
    QCOMPARE(m->status()->panelText(MainStatusBar::ChangeState),
             QStringLiteral("Zmiany nie są nigdzie zapisane"));
    QCOMPARE(model.memory().ChannelTime(0), held);
    {
        // The lock has a scope of its own, so it is released before the waits below; held any
        // longer, it would keep the line from taking the write.
        std::lock_guard lock(line->mutex);
        line->emptyWrites = false;
    }
    // No further command is given: the pending edit has to go out by itself once the line accepts
    // bytes again.
    QTRY_COMPARE_WITH_TIMEOUT(model.memory().ChannelTime(0), std::uint16_t(20), Ceiling);
    QTRY_VERIFY_WITH_TIMEOUT(h.document().savedToReceiver(), Ceiling);
}

QTEST_MAIN(TestChannelEditor)
#include "test_channel_editor.moc"
