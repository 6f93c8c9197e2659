// Windows wholly on the screen: a stored placement larger than the screen,
// a dialog over a window at the screen's edge, the fitting itself.
#include <QDialog>
#include <QLabel>
#include <QScreen>
#include <QTimer>

#include "core/sheet/SettingsSheet.h"
#include "gui/dialogs/WidgetDialogs.h"
#include "gui/widgets/MainStatusBar.h"
#include "gui/widgets/ScreenFit.h"
#include "test_main_form_harness.h"

namespace {

// Wholly on the screen; a window whose least size is larger than the screen
// (a small screen at a large scale) keeps at least its corner on it.
bool onScreen(const QRect& frame, const QRect& available, const QSize& least)
{
    // One dimension too large is enough: a window at least 700 high cannot lie inside a screen 640
    // high, however narrow it is, so only its top left corner is checked.
    if (least.width() > available.width() || least.height() > available.height())
        return available.contains(frame.topLeft());
    return available.contains(frame);
}

} // namespace

// Only within() tests the arithmetic alone, on fixed rectangles. The other tests start the main
// window, each through a harness of its own, and measure against the screen they happen to run on.
class TestScreenFit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void within_data();
    void within();
    void storedPlacementLargerThanTheScreenIsFitted();
    void dialogOverAWindowAtTheEdgeStaysOnScreen();
    void statusPanelsShowTheirTextsWhole();
};

void TestScreenFit::within_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QSize>("least");
    QTest::addColumn<QRect>("fitted");
    // The screen: 1600 × 1000 at 150 %, a task bar of 40 at the bottom.
    QTest::newRow("fits") << QRect(100, 20, 800, 600) << QSize(500, 400) << QRect(100, 20, 800, 600);
    // A frame as large as the whole area can only start at 0,0, so the position 50,30 is given up
    // together with the size.
    QTest::newRow("too large") << QRect(50, 30, 1500, 950) << QSize(500, 400) << QRect(0, 0, 1067, 640);
    // The size is kept and only the position moves: 1067 − 400 = 667 and 640 − 300 = 340.
    QTest::newRow("off the right and bottom")
        << QRect(900, 500, 400, 300) << QSize(100, 100) << QRect(667, 340, 400, 300);
    QTest::newRow("off the left and top")
        << QRect(-50, -20, 400, 300) << QSize(100, 100) << QRect(0, 0, 400, 300);
    // The least size wins over both the given 500 × 500 and the screen: the frame grows to 1200 ×
    // 700 and hangs over the right and bottom edges.
    QTest::newRow("least larger: the corner stays")
        << QRect(300, 300, 500, 500) << QSize(1200, 700) << QRect(0, 0, 1200, 700);
}

void TestScreenFit::within()
{
    QFETCH(QRect, frame);
    QFETCH(QSize, least);
    QFETCH(QRect, fitted);
    // The usable area in logical pixels: 1600 / 1.5 rounds to 1067, and (1000 − 40) / 1.5 is 640.
    QCOMPARE(ScreenFit::within(frame, QRect(0, 0, 1067, 640), least), fitted);
}

void TestScreenFit::storedPlacementLargerThanTheScreenIsFitted()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    QVERIFY(screen);
    const QRect available = screen->availableGeometry();
    MainFormHarness h;
    // Derived from the actual screen, so the placement is too large on any of them. It also starts
    // at the middle, so shrinking alone would not bring it back.
    h.writeConfig(QStringLiteral("[Interfejs]\r\nLeft=%1\r\nTop=%2\r\nWidth=%3\r\nHeight=%4\r\n")
                      .arg(available.width() / 2)
                      .arg(available.height() / 2)
                      .arg(available.width() + 400)
                      .arg(available.height() + 300)
                      .toLatin1());
    TMainForm* m = h.start();
    // minimumSize() leaves out the window's frame while frameGeometry() includes it. The
    // difference between the two sizes is added so that onScreen() compares frame with frame.
    QVERIFY2(
        onScreen(m->frameGeometry(), available, m->minimumSize() + (m->frameGeometry().size() - m->size())),
        qPrintable(QStringLiteral("%1,%2 %3x%4")
                       .arg(m->frameGeometry().x())
                       .arg(m->frameGeometry().y())
                       .arg(m->frameGeometry().width())
                       .arg(m->frameGeometry().height())));
    QVERIFY(m->close());
}

void TestScreenFit::dialogOverAWindowAtTheEdgeStaysOnScreen()
{
    MainFormHarness h;
    TMainForm* m = h.start();
    QVERIFY(m->screen());
    const QRect available = m->screen()->availableGeometry();
    // The window's bottom right corner at the screen's: a dialog centred on
    // it would hang over both edges.
    m->resize(m->minimumSize());
    // move() places the frame's corner: a frame 800 wide starts 400 left of the screen's right
    // edge and has its other half beyond it. The resize has to come first, as the offsets are
    // taken from the frame's size.
    m->move(available.right() - m->frameGeometry().width() / 2,
            available.bottom() - m->frameGeometry().height() / 2);
    WidgetDialogs real;
    for (const char* name : {"AboutForm", "EditChannelForm", "OptionsForm"}) {
        auto* dialog = h.find<QDialog>(name);
        QVERIFY2(dialog, name);
        QRect shown;
        // exec() blocks until the dialog closes, so the timer does its work from inside the
        // dialog's event loop: it takes the geometry while the dialog is still shown, then ends
        // it. The captured locals outlive the call because exec() returns before they go.
        QTimer::singleShot(0, dialog, [&] {
            shown = dialog->frameGeometry();
            dialog->reject();
        });
        real.exec(dialog);
        QVERIFY2(onScreen(shown, available, dialog->minimumSizeHint()),
                 qPrintable(QStringLiteral("%1 %2,%3 %4x%5")
                                .arg(QLatin1String(name))
                                .arg(shown.x())
                                .arg(shown.y())
                                .arg(shown.width())
                                .arg(shown.height())));
    }
    QVERIFY(m->close());
}

void TestScreenFit::statusPanelsShowTheirTextsWhole()
{
    MainFormHarness h;
    TMainForm* m = h.start();
    m->resize(m->minimumSize());
    // The new size may take effect only after events have run; panels measured earlier could still
    // have the widths of a larger window.
    QTRY_COMPARE(m->size(), m->minimumSize());
    QLabel* change = m->status()->panel(MainStatusBar::ChangeState);
    // Each of the four state texts has to fit at the window's least size, where the panels have
    // the least room.
    for (bool disk : {false, true})
        for (bool receiver : {false, true}) {
            const QString text = ChangeStatusText(disk, receiver);
            m->status()->setPanelText(MainStatusBar::ChangeState, text);
            QVERIFY2(change->contentsRect().width() >= change->fontMetrics().horizontalAdvance(text),
                     qPrintable(text));
            // And the panel is inside the window.
            QVERIFY(m->rect().contains(
                change->geometry().translated(change->parentWidget()->mapTo(m, QPoint()))));
        }
    QVERIFY(m->close());
}

QTEST_MAIN(TestScreenFit)
#include "test_screen_fit.moc"
