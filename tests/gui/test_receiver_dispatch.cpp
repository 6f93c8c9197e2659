// The window's dispatcher on an in-memory line with a simulated receiver:
// the answer kinds and their texts, and the warning about failing writes.
#include <QLabel>
#include <QPushButton>

#include <memory>

#include "core/link/ReceiverModel.h"
#include "core/link/ReceiverSession.h"
#include "gui/dialogs/MessageForm.h"
#include "gui/link/ReceiverDispatcher.h"
#include "gui/widgets/MainStatusBar.h"
#include "support/FakeClock.h"
#include "test_main_form_harness.h"
#include "unit/support_link_MemoryLine.h"

namespace {

constexpr int Ceiling = 60000;

} // namespace

class TestReceiverDispatch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void knownUnknownAndMultiSignals();
    void warningAboutFailingWritesShowsOnceAndCloses();
};

void TestReceiverDispatch::knownUnknownAndMultiSignals()
{
    ReceiverOptions options;
    options.Multi = true;
    const ReceiverImage memory = ReceiverModel::RandomMemory(11);
    ReceiverModel model(options, memory);
    std::shared_ptr<MemoryLine> line;
    MainFormHarness h;
    TMainForm* m = h.startOnMemoryLine(model, line, true, Ceiling);
    QVERIFY(m);
    // A MULTI receiver's version: the connection text only.
    QTRY_COMPARE_WITH_TIMEOUT(m->status()->panelText(MainStatusBar::Connection),
                              QStringLiteral("Połączony z ORV (wersja odbiornika 2.7 MULTI)"), Ceiling);

    int slot = 0;
    while (memory.GetRemote(slot).SerialWord == 0)
        ++slot;
    const std::uint32_t serial = memory.GetRemote(slot).SerialWord;
    QSignalSpy known(m->dispatcher(), &ReceiverDispatcher::knownRemote);
    QSignalSpy unknown(m->dispatcher(), &ReceiverDispatcher::unknownRemote);

    // The sheet does not hold this remote yet: mask 0, counter untouched.
    line->push(model.press(serial, 2));
    QTRY_COMPARE_WITH_TIMEOUT(known.count(), 1, Ceiling);
    QCOMPARE(known.first().at(0).toInt(), slot);
    QCOMPARE(known.first().at(2).value<std::uint16_t>(), std::uint16_t(0));
    QCOMPARE(h.document().remote(slot).Counter, std::uint16_t(0));
    QCOMPARE(m->status()->panelText(MainStatusBar::Activity),
             QStringLiteral("Odebrano sygnał pilota z pozycji numer %1").arg(slot + 1));

    // Once the sheet holds it, the sheet's channels of that button and the counter.
    RemoteRecord record = h.document().remote(slot);
    record.SerialWord = serial;
    record.ButtonChannels = {1, 6, 0, 0};
    h.document().setRemote(slot, record);
    line->push(model.press(serial, 2));
    QTRY_COMPARE_WITH_TIMEOUT(known.count(), 2, Ceiling);
    QCOMPARE(known.last().at(2).value<std::uint16_t>(), std::uint16_t(6));
    QCOMPARE(h.document().remote(slot).Counter, known.last().at(4).value<std::uint16_t>());

    // An unknown remote changes only the activity text.
    line->push(model.press(0x0ABCDEF, 1));
    QTRY_COMPARE_WITH_TIMEOUT(unknown.count(), 1, Ceiling);
    QVERIFY(m->status()
                ->panelText(MainStatusBar::Activity)
                .startsWith(QStringLiteral("Odebrano sygnał nieznanego pilota - numer seryjny ")));
    QCOMPARE(known.count(), 2);
}

void TestReceiverDispatch::warningAboutFailingWritesShowsOnceAndCloses()
{
    ReceiverModel model;
    std::shared_ptr<MemoryLine> line;
    MainFormHarness h;
    TMainForm* m = h.startOnMemoryLine(model, line, true, Ceiling);
    QVERIFY(m);
    FakeClock clock;
    m->dispatcher()->setClock(&clock);

    const auto emptyWrites = [&line](bool empty) {
        std::lock_guard lock(line->mutex);
        line->emptyWrites = empty;
    };
    const auto shown = [m] {
        return m->dispatcher()->problemWindow() && m->dispatcher()->problemWindow()->isVisible();
    };

    // Writes going nowhere: the warning waits a second of the clock.
    emptyWrites(true);
    QTRY_VERIFY_WITH_TIMEOUT(h.context->session().lastWriteEmpty(), Ceiling);
    m->dispatcher()->TimerQelTimer();
    clock.advance(999);
    m->dispatcher()->TimerQelTimer();
    QVERIFY(!shown());
    clock.advance(1);
    m->dispatcher()->TimerQelTimer();
    QVERIFY(shown());
    TMessageForm* warning = m->dispatcher()->problemWindow();
    QVERIFY(warning->findChild<QLabel*>() != nullptr);
    // Closed by the user, it stays closed for the rest of this run of failures:
    // ticks well past the third do not bring it back.
    warning->close();
    clock.advance(5000);
    m->dispatcher()->TimerQelTimer();
    QVERIFY(!warning->isVisible());

    // Writes work again, then fail again: a new run, a new warning.
    emptyWrites(false);
    QTRY_VERIFY_WITH_TIMEOUT(!h.context->session().lastWriteEmpty(), Ceiling);
    m->dispatcher()->TimerQelTimer();
    emptyWrites(true);
    QTRY_VERIFY_WITH_TIMEOUT(h.context->session().lastWriteEmpty(), Ceiling);
    m->dispatcher()->TimerQelTimer();
    clock.advance(1000);
    m->dispatcher()->TimerQelTimer();
    QVERIFY(warning->isVisible());
    // Writes work: a warning shown less than 5 s ago stays, then closes itself.
    emptyWrites(false);
    QTRY_VERIFY_WITH_TIMEOUT(!h.context->session().lastWriteEmpty(), Ceiling);
    clock.advance(1000);
    m->dispatcher()->TimerQelTimer();
    QVERIFY(warning->isVisible());
    clock.advance(4001);
    m->dispatcher()->TimerQelTimer();
    QVERIFY(!warning->isVisible());
}

QTEST_MAIN(TestReceiverDispatch)
#include "test_receiver_dispatch.moc"
