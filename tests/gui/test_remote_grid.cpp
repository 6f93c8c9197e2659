// The remote grid in the main window: marking by mouse and keys, the
// context menu's rules, the sheet commands with their questions, history
// steps and receiver writes, the Edit menu's state and the find bar.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QWheelEvent>

#include <memory>

#include "core/link/ReceiverModel.h"
#include "core/sheet/HistoryPayload.h"
#include "gui/app/DataOperationsPanel.h"
#include "gui/app/MainLayout.h"
#include "gui/app/MainMenus.h"
#include "gui/app/MainToolBar.h"
#include "gui/dialogs/MessageBoxFlags.h"
#include "gui/link/TLoadingProgressForm.h"
#include "gui/sheet/EditMenuState.h"
#include "gui/sheet/IdentifierPanel.h"
#include "gui/sheet/RemoteFindBar.h"
#include "gui/sheet/RemoteGridCommands.h"
#include "gui/sheet/RemoteGridDelegate.h"
#include "gui/sheet/RemoteGridInput.h"
#include "gui/sheet/SheetPage.h"
#include "gui/widgets/MainStatusBar.h"
#include "test_main_form_harness.h"
#include "unit/support_link_MemoryLine.h"

namespace {

// Limit in milliseconds for waits on the simulated receiver. The QTRY macros return as soon as
// their condition holds, so a large value costs time only when a test fails.
constexpr int Ceiling = 60000;

// Builds a filled record for the tests. The caller's serial number is nonzero, so the record stays
// distinguishable from RemoteRecord(), which the tests use as the value of a cleared slot.
RemoteRecord occupied(std::uint32_t serial, const QString& description = {})
{
    RemoteRecord r;
    r.SerialWord = serial;
    r.Description.assign(description);
    r.ButtonChannels = {1, 2, 4, 8};
    r.CopyLock = 0;
    return r;
}

// Collects the zero-based slots whose record carries a mark. The loop goes upwards, so the result
// is sorted and the tests must write their expected lists in ascending order.
QList<int> markedSlots(const SheetDocument& document)
{
    QList<int> slots;
    for (int slot = 0; slot < SettingsSheet::RemoteCount; ++slot)
        if (document.remote(slot).Marked)
            slots << slot;
    return slots;
}

void markOnly(SheetDocument& document, const QList<int>& slots)
{
    // The predicate ignores the slot's present mark, so the outcome depends on the list alone: a
    // slot that is not listed loses its mark, and an empty list clears the sheet's marks.
    document.setMarks([&slots](int slot, bool) { return slots.contains(slot); });
}

// Centre of a cell in viewport coordinates. The scroll has to come first, because visualRect
// depends on the scroll position and a row outside the view would give a point that no mouse event
// could hit.
QPoint cell(QTableView* grid, int row, int column = 2)
{
    const QModelIndex index = grid->model()->index(row, column);
    grid->scrollTo(index);
    return grid->visualRect(index).center();
}

// Mouse events straight to the grid's viewport, with the buttons held as a
// real mouse would report them.
void mouse(QTableView* grid, QEvent::Type type, int row, Qt::KeyboardModifiers modifiers = {},
           Qt::MouseButton button = Qt::LeftButton, int column = 2)
{
    const QPoint at = cell(grid, row, column);
    // Qt's convention for mouse events: a move names no changed button but reports the held one,
    // while a release names its button and no longer lists it as held. A drag handler that looks
    // at buttons() needs exactly this.
    const Qt::MouseButton changed = type == QEvent::MouseMove ? Qt::NoButton : button;
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(at), QPointF(grid->viewport()->mapToGlobal(at)), changed, held,
                      modifiers);
    // sendEvent delivers synchronously, so the marks and the current row can be compared on the
    // very next line without waiting.
    QApplication::sendEvent(grid->viewport(), &event);
}

// A press and a release on the same row with no move between them, which the grid treats
// differently from a drag that ends where it began. Column 2 lies outside the position column, so
// a plain click there toggles the mark.
void click(QTableView* grid, int row, Qt::KeyboardModifiers modifiers = {}, int column = 2)
{
    mouse(grid, QEvent::MouseButtonPress, row, modifiers, Qt::LeftButton, column);
    mouse(grid, QEvent::MouseButtonRelease, row, modifiers, Qt::LeftButton, column);
}

void wheel(QTableView* grid, int steps, Qt::KeyboardModifiers modifiers)
{
    const QPoint at = grid->viewport()->rect().center();
    // Qt counts 120 units of angle delta for one notch of a usual wheel, positive away from the
    // user. Steps of -1 therefore give -120, one notch down. The pixel delta stays empty, so a
    // handler has to work from the angle.
    QWheelEvent event(QPointF(at), QPointF(grid->viewport()->mapToGlobal(at)), QPoint(),
                      QPoint(0, 120 * steps), Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid->viewport(), &event);
}

int currentRow(QTableView* grid)
{
    return grid->currentIndex().row();
}

// Counts the paint events a widget gets.
struct PaintCount : QObject
{
    // The counter watches the widget without owning it. Qt drops an event filter when the filter
    // object is destroyed, so a counter on the test's stack can go before the window does.
    explicit PaintCount(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        // Returning false passes the event on, so the widget still paints itself; true would
        // swallow the paint.
        return false;
    }
    int count = 0;
};

} // namespace

// Qt Test calls each private slot as a test, except the _data slots, which feed the rows to the
// test of the same name. Each test builds its own harness, so sheet, history and scripted answers
// are not carried over. Rows of the grid and slots of the document share the same zero-based
// numbers.
class TestRemoteGrid : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cellColours_data();
    void cellColours();
    void adminShadingIsPaintedAgainWhenTheLockOrTheAccessChanges();
    void clicksAndShiftCtrlRanges();
    void dragMarksOrTogglesItsRange();
    void keysMoveTheRowAndMark();
    void ctrlWheelMovesTenRows();
    void enterAndDoubleClickOpenTheEditor();
    void addAndEditButtonsWarn();
    void contextMenuRules_data();
    void contextMenuRules();
    void swapRecordsItsStepAndFollowsTheFlags();
    void swapUnderAutosaveWritesFirstThenSecond();
    void autosaveWritesTheMovedSlotsOnly();
    void deleteOneOrTheMarked();
    void deleteWarnsOrSaysNothing();
    void deleteKeyDeletesThroughTheQuestion();
    void clearSheetAsksTwice();
    void compactionKeepsTheOrder();
    void editMenuFollowsTheGridsFocus();
    void findBarMovesTheCurrentRowOnly();

private:
    // The window shown and active, the grid focused on row 0.
    TMainForm* start(MainFormHarness& h);
    // The window connected to a simulated receiver on an in-memory line.
    TMainForm* connectTo(MainFormHarness& h, ReceiverModel& model, std::shared_ptr<MemoryLine>& line);
};

// Commands on the window's grid with an activity, clipboard and editor of the
// test's own, so each situation can be set up without a receiver.
struct OwnCommands
{
    // The lambdas capture this and read the flags when they are called, so a test can change a
    // flag after construction and the next command sees it. For the same reason the object must
    // stay where it was built. The designated initialisers have to keep the field order of the
    // structure they fill.
    explicit OwnCommands(MainFormHarness& h)
        : commands({
              .editing = h.context->editing(),
              .connected = [this] { return connected; },
              .busy = [this] { return busy; },
              .page = *h.main->ui()->sheetPage,
              .input = *h.main->gridInput(),
              .window = *h.main,
              .clipboardHoldsRemotes = [this] { return clipboard; },
              .openEditor = [this](bool tick) { opened << tick; },
          })
    {
    }

    bool connected = false;
    bool busy = false;
    bool clipboard = false;
    // One entry for each time the commands asked for the editor, holding the tick they passed. The
    // size tells whether anything opened, the values tell in which mode.
    QList<bool> opened;
    // Declared last on purpose: members are built in declaration order, so the flags and the list
    // the lambdas use exist before the commands do, and they are destroyed after them.
    RemoteGridCommands commands;
};

// Brings the window into the state the tests count on: active, keyboard focus on the grid, current
// cell in row 0. Focus and key tests depend on the activation.
TMainForm* TestRemoteGrid::start(MainFormHarness& h)
{
    TMainForm* m = h.start();
    QApplication::setActiveWindow(m);
    // A window that does not become active is only reported. Tests that need no focus can still
    // pass, and the warning explains the failures of those that do.
    if (!QTest::qWaitForWindowActive(m))
        qWarning("main window not active");
    QTableView* grid = m->ui()->sheetPage->StringGridRemote;
    grid->setFocus();
    // Set after the focus, because an item view without a current cell may choose one itself when
    // it gains focus. This way the starting cell is known.
    grid->setCurrentIndex(grid->model()->index(0, 1));
    return m;
}

// Hands the line back through its reference so the test can steer it later. The line holds a plain
// pointer to the model, so callers declare the model first, then the line, then the harness:
// destruction runs the other way round and the model goes last. Returns null when the connection
// fails, which callers must check.
TMainForm* TestRemoteGrid::connectTo(MainFormHarness& h, ReceiverModel& model,
                                     std::shared_ptr<MemoryLine>& line)
{
    line = std::make_shared<MemoryLine>();
    line->model = &model;
    TMainForm* m = start(h);
    h.setConnectOptions(true);
    if (!h.connectOnMemoryLine(line, Ceiling))
        return nullptr;
    return m;
}

// Each row gives the cell's position, its four states and the two colours expected. The palette
// numbers are chosen so that averages and the 95 % step come out as whole numbers, and they must
// agree with the palette built in cellColours.
void TestRemoteGrid::cellColours_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("current");
    QTest::addColumn<bool>("marked");
    QTest::addColumn<bool>("dragged");
    QTest::addColumn<bool>("adminShaded");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("text");

    // Window (base) 200, highlight 100, active border (mid) 50, workspace (dark) 120.
    const QColor base(200, 200, 200), highlight(0, 0, 100), workspace(120, 120, 120);
    const QColor text(1, 1, 1), highlighted(250, 250, 250), tipBase(255, 255, 200), tipText(2, 2, 2);
    QTest::newRow("plain odd column") << 5 << 1 << false << false << false << false << base << text;
    QTest::newRow("plain even column 95 %")
        << 5 << 2 << false << false << false << false << QColor(190, 190, 190) << text;
    // (200 + 50) / 2 = 125. Column 3 is odd, so the darkening of even columns plays no part in the
    // number.
    QTest::newRow("current unmarked: base and border averaged")
        << 5 << 3 << true << false << false << false << QColor(125, 125, 125) << text;
    // (0 + 50) / 2 = 25 for red and green, (100 + 50) / 2 = 75 for blue. The text keeps its normal
    // colour here, unlike the marked cell that is not current.
    QTest::newRow("current marked: highlight and border averaged")
        << 5 << 3 << true << true << false << false << QColor(25, 25, 75) << text;
    // Column 4 is even, yet the highlight stays at its full 100 instead of 95: the darkening does
    // not touch a marked cell.
    QTest::newRow("marked") << 5 << 4 << false << true << false << false << highlight << highlighted;
    // Row 2 is the last shaded one; the next case takes row 3 with the same flag and gets the
    // plain base colour.
    QTest::newRow("admin rows shaded") << 2 << 1 << false << false << false << true << workspace << text;
    QTest::newRow("admin shade stops after three rows")
        << 3 << 1 << false << false << false << true << base << text;
    // The darkening of even columns applies on top of the shade: 120 * 0.95 = 114.
    QTest::newRow("admin shade, even column")
        << 0 << 2 << false << false << false << true << QColor(114, 114, 114) << text;
    // An even column that is also current and marked. The tooltip colour comes out neither
    // averaged nor darkened, so the drag range is decided before those rules.
    QTest::newRow("drag range wins over everything")
        << 5 << 2 << true << true << true << false << tipBase << tipText;
}

// Calls the delegate's colour function directly with a palette of its own, so the result depends
// neither on the desktop's theme nor on a painted window.
void TestRemoteGrid::cellColours()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(bool, current);
    QFETCH(bool, marked);
    QFETCH(bool, dragged);
    QFETCH(bool, adminShaded);
    QFETCH(QColor, background);
    QFETCH(QColor, text);
    QPalette palette;
    palette.setColor(QPalette::Base, QColor(200, 200, 200));
    palette.setColor(QPalette::Highlight, QColor(0, 0, 100));
    palette.setColor(QPalette::Mid, QColor(50, 50, 50));
    palette.setColor(QPalette::Dark, QColor(120, 120, 120));
    palette.setColor(QPalette::Text, QColor(1, 1, 1));
    palette.setColor(QPalette::HighlightedText, QColor(250, 250, 250));
    palette.setColor(QPalette::ToolTipBase, QColor(255, 255, 200));
    palette.setColor(QPalette::ToolTipText, QColor(2, 2, 2));
    // The second argument is filled by position: row, column, current, marked, dragged,
    // adminShaded. Four of these are bools, so a swapped pair would compile without complaint.
    const RemoteGridDelegate::Colours c =
        RemoteGridDelegate::colours(palette, {row, column, current, marked, dragged, adminShaded});
    QCOMPARE(c.background, background);
    QCOMPARE(c.text, text);
}

// The administrative rows' shading follows the sheet's lock and the
// receiver's access, which no row change announces: either change paints the
// grid again, whichever command made it.
void TestRemoteGrid::adminShadingIsPaintedAgainWhenTheLockOrTheAccessChanges()
{
    MainFormHarness h;
    TMainForm* m = start(h);
    // An item view paints its cells in the viewport, so the counter has to sit there; on the view
    // itself it would miss them.
    PaintCount paints(m->ui()->sheetPage->StringGridRemote->viewport());
    QTRY_VERIFY(paints.count > 0);
    QTest::qWait(100); // the first showing's paints are over

    int before = paints.count;
    SecuritySettings security = h.document().security();
    // Inverting the flag makes this a real change whatever the sheet started with.
    security.adminCopyLock = !security.adminCopyLock;
    h.document().setSecurity(security);
    QTRY_VERIFY(paints.count > before);

    // Any change of the session's state: here a port that cannot be opened.
    auto line = std::make_shared<MemoryLine>();
    // The simulated port reports itself busy, so the open below returns false. That alone changes
    // the session's state, without any receiver answering.
    line->openFailure = SerialPortError::Kind::Busy;
    h.context->session().setPortFactory(MemorySerialPort::factory(line));
    QTest::qWait(100);
    // The count is taken afresh after a pause, so that late paints from the lock change are not
    // credited to the session.
    before = paints.count;
    QVERIFY(!h.context->session().open(QStringLiteral("memory")));
    QTRY_VERIFY(paints.count > before);
    h.context->session().close();
}

void TestRemoteGrid::clicksAndShiftCtrlRanges()
{
    MainFormHarness h;
    TMainForm* m = start(h);
    SheetDocument& doc = h.document();
    QTableView* grid = m->ui()->sheetPage->StringGridRemote;
    // Kept for the end of the test, where the same count proves that none of the clicks recorded a
    // history step.
    const int steps = doc.history().count();
    markOnly(doc, {0, 7});

    // A plain click clears every other mark and toggles its own row.
    click(grid, 3);
    // Rows 0 and 7 were marked beforehand, so this shows both halves of the click: the others
    // cleared, its own row toggled on.
    QCOMPARE(markedSlots(doc), QList<int>({3}));
    QCOMPARE(currentRow(grid), 3);
    QCOMPARE(m->gridInput()->anchorRow(), 3);
    // Ctrl adds a row; Shift marks from the anchor (5) to the clicked row.
    click(grid, 5, Qt::ControlModifier);
    QCOMPARE(markedSlots(doc), QList<int>({3, 5}));
    click(grid, 8, Qt::ShiftModifier);
    // Rows 5 to 8 are added and row 3 stays, so a Shift click does not clear marks outside its
    // range.
    QCOMPARE(markedSlots(doc), QList<int>({3, 5, 6, 7, 8}));
    // Shift with Ctrl toggles the range instead, upwards too.
    click(grid, 6, Qt::ShiftModifier | Qt::ControlModifier);
    // The anchor had moved to row 8 with the last click, so the range is 6 to 8 and each of its
    // marks goes off. Had the anchor stayed on 5, the result would have been 3, 7 and 8.
    QCOMPARE(markedSlots(doc), QList<int>({3, 5}));
    // A plain click on a marked row: the others go, the row's own mark toggles off.
    click(grid, 3);
    QCOMPARE(markedSlots(doc), QList<int>());
    // A click in the position column moves the row but toggles nothing.
    click(grid, 4, {}, 0);
    QCOMPARE(currentRow(grid), 4);
    QCOMPARE(markedSlots(doc), QList<int>());
    // The right button only moves the current row.
    markOnly(doc, {1});
    // Sent as two separate events because click() is fixed to the left button.
    mouse(grid, QEvent::MouseButtonPress, 9, {}, Qt::RightButton);
    mouse(grid, QEvent::MouseButtonRelease, 9, {}, Qt::RightButton);
    QCOMPARE(currentRow(grid), 9);
    QCOMPARE(markedSlots(doc), QList<int>({1}));

    // Marking is no change of the sheet.
    QCOMPARE(doc.history().count(), steps);
    // Both saved flags still hold, so marking must not go through the paths that record a change
    // of the sheet.
    QVERIFY(doc.savedToDisk() && doc.savedToReceiver());
}

// Drives press, move and release one by one, because marks are settled at the release and the
// state in between has to be checked too.
void TestRemoteGrid::dragMarksOrTogglesItsRange()
{
    MainFormHarness h;
    TMainForm* m = start(h);
    SheetDocument& doc = h.document();
    QTableView* grid = m->ui()->sheetPage->StringGridRemote;
    markOnly(doc, {5});

    // From row 10 up to row 4 (slots 9 to 3) with Ctrl: each row toggled.
    mouse(grid, QEvent::MouseButtonPress, 9, Qt::ControlModifier);
    // A stop on the way. The final range runs from the pressed row to the row of the release, so
    // passing over row 7 must not toggle anything a second time.
    mouse(grid, QEvent::MouseMove, 7, Qt::ControlModifier);
    mouse(grid, QEvent::MouseMove, 3, Qt::ControlModifier);
    QVERIFY(m->gridInput()->dragging());
    QCOMPARE(currentRow(grid), 3);
    QCOMPARE(markedSlots(doc), QList<int>({5})); // nothing until the release
    mouse(grid, QEvent::MouseButtonRelease, 3, Qt::ControlModifier);
    QVERIFY(!m->gridInput()->dragging());
    // Slots 3 to 9 are toggled once: 5 was marked and goes off, the six others go on.
    QCOMPARE(markedSlots(doc), QList<int>({3, 4, 6, 7, 8, 9}));

    // Without Ctrl the press clears the rest and the range is marked.
    mouse(grid, QEvent::MouseButtonPress, 2);
    mouse(grid, QEvent::MouseMove, 4);
    mouse(grid, QEvent::MouseButtonRelease, 4);
    // The marks from 6 to 9 left by the first drag are gone, so the press without Ctrl did clear
    // them.
    QCOMPARE(markedSlots(doc), QList<int>({2, 3, 4}));

    // Released on the row the drag began: that row alone, marked (not toggled).
    mouse(grid, QEvent::MouseButtonPress, 3);
    // The move is what makes this a drag, even though the row stays the same. Row 3 is already
    // marked from the range before; a plain click would toggle it off, while the drag leaves it
    // marked.
    mouse(grid, QEvent::MouseMove, 3);
    mouse(grid, QEvent::MouseButtonRelease, 3);
    QCOMPARE(markedSlots(doc), QList<int>({3}));
}

// The keys go to the grid itself. Ctrl with an arrow or page key moves the current row without
// marking, Ctrl+Space toggles the mark of the current row, and each move stops at the ends of the
// sheet.
void TestRemoteGrid::keysMoveTheRowAndMark()
{
    MainFormHarness h;
    TMainForm* m = start(h);
    SheetDocument& doc = h.document();
    QTableView* grid = m->ui()->sheetPage->StringGridRemote;

    grid->setCurrentIndex(grid->model()->index(3, 1));
    QTest::keyClick(grid, Qt::Key_Space, Qt::ControlModifier);
    QCOMPARE(markedSlots(doc), QList<int>({3}));
    QTest::keyClick(grid, Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(currentRow(grid), 4);
    QTest::keyClick(grid, Qt::Key_Space, Qt::ControlModifier);
    QTest::keyClick(grid, Qt::Key_Space, Qt::ControlModifier);
    // Two toggles on row 4 cancel out, and moving there with Ctrl+Down has not disturbed the mark
    // on row 3.
    QCOMPARE(markedSlots(doc), QList<int>({3}));
    // Plain arrows move as usual, and the anchor follows every key.
    QTest::keyClick(grid, Qt::Key_Down);
    QCOMPARE(currentRow(grid), 5);
    QCOMPARE(m->gridInput()->anchorRow(), 5);
    click(grid, 7, Qt::ShiftModifier);
    // The range starts at row 5, where the arrow key had left the anchor, not at a row clicked
    // earlier. The mark on row 3 is kept.
    QCOMPARE(markedSlots(doc), QList<int>({3, 5, 6, 7}));

    // Ctrl+PgUp near the top stops at the first row; Ctrl+PgDn moves a page.
    grid->setCurrentIndex(grid->model()->index(2, 1));
    QTest::keyClick(grid, Qt::Key_PageUp, Qt::ControlModifier);
    QCOMPARE(currentRow(grid), 0);
    QTest::keyClick(grid, Qt::Key_Up, Qt::ControlModifier);
    QCOMPARE(currentRow(grid), 0);
    // A page is the number of whole rows that fit the viewport, by integer division. It is
    // measured here because it depends on the font and window size, and taking row 0 as the
    // measure assumes rows of equal height.
    const int page = grid->viewport()->height() / grid->rowHeight(0);
    // With a page of a single row the next check could not tell a page move from a step of one.
    QVERIFY(page > 1);
    QTest::keyClick(grid, Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(currentRow(grid), page);
    // Row 702 is one short of the last row, 703, so a page down has to be cut to a single step.
    grid->setCurrentIndex(grid->model()->index(702, 1));
    QTest::keyClick(grid, Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(currentRow(grid), 703);
    QTest::keyClick(grid, Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(currentRow(grid), 703);

    // The menu's marking keys work on the grid.
    QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(markedSlots(doc).size(), 704);
    QTest::keyClick(grid, Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(markedSlots(doc).size(), 0);
    markOnly(doc, {1, 2});
    QTest::keyClick(grid, Qt::Key_I, Qt::ControlModifier);
    // Of 704 slots two were marked, so the inversion leaves 704 - 2 = 702.
    QCOMPARE(markedSlots(doc).size(), 702);
    QVERIFY(!doc.remote(1).Marked && !doc.remote(2).Marked);
}

// One notch with Ctrl moves the current row by ten and stops at the ends: from 5 upwards it
// reaches 0, and from 698 downwards it reaches 703 instead of 708.
void TestRemoteGrid::ctrlWheelMovesTenRows()
{
    MainFormHarness h;
    TMainForm* m = start(h);
    QTableView* grid = m->ui()->sheetPage->StringGridRemote;

    wheel(grid, -1, Qt::ControlModifier); // down
    QCOMPARE(currentRow(grid), 10);
    wheel(grid, -1, Qt::ControlModifier);
    QCOMPARE(currentRow(grid), 20);
    wheel(grid, 1, Qt::ControlModifier); // up
    QCOMPARE(currentRow(grid), 10);
    grid->setCurrentIndex(grid->model()->index(5, 1));
    wheel(grid, 1, Qt::ControlModifier);
    QCOMPARE(currentRow(grid), 0);
    grid->setCurrentIndex(grid->model()->index(698, 1));
    wheel(grid, -1, Qt::ControlModifier);
    QCOMPARE(currentRow(grid), 703);

    // Without Ctrl the wheel scrolls and the row stays.
    grid->setCurrentIndex(grid->model()->index(0, 1));
    // Puts row 0 at the top edge, so that a later row found there can only come from the wheel.
    grid->scrollToTop();
    wheel(grid, -1, {});
    QCOMPARE(currentRow(grid), 0);
    // rowAt(0) is the row under the viewport's top pixel; above zero means the view scrolled. The
    // wait allows for scrolling that is not finished when the event returns.
    QTRY_VERIFY(grid->rowAt(0) > 0);
}

// Connects the grid's input signals to commands that only log the editor's opening. A row with a
// remote opens it without the tick, an empty row with it, and the latter needs a connection.
void TestRemoteGrid::enterAndDoubleClickOpenTheEditor()
{
    MainFormHarness h;
    TMainForm* m = start(h);
    OwnCommands own(h);
    QTableView* grid = m->ui()->sheetPage->StringGridRemote;
    // The window's own input object is kept, so real key and mouse events run through the same
    // translation as in the program; only the receiver of its signals changes.
    RemoteGridInput* input = m->gridInput();
    // Only the test's own commands answer the grid here (the window's open the real editor).
    disconnect(input, nullptr, m->gridCommands(), nullptr);
    connect(input, &RemoteGridInput::enterPressed, &own.commands,
            &RemoteGridCommands::StringGridRemoteEnterKey);
    connect(input, &RemoteGridInput::doubleClicked, &own.commands,
            &RemoteGridCommands::StringGridRemoteDblClick);
    h.document().setRemote(4, occupied(44));

    // Not connected: Enter opens nothing, a double click only on a remote.
    grid->setCurrentIndex(grid->model()->index(2, 1));
    QTest::keyClick(grid, Qt::Key_Return);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell(grid, 2));
    QCOMPARE(own.opened, QList<bool>());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell(grid, 4));
    // The list holds a single false: the double click on the empty row 2 opened nothing, the one
    // on the remote in row 4 did, even without a receiver.
    QCOMPARE(own.opened, QList<bool>({false}));
    QCOMPARE(currentRow(grid), 4);

    // Connected and idle: Enter opens it; a double click ticks "Dodaj następny pilot".
    own.connected = true;
    QTest::keyClick(grid, Qt::Key_Enter);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell(grid, 6));
    // The first false is left from before. Enter opened the current row 4, again without the tick,
    // and the double click on the empty row 6 added the true.
    QCOMPARE(own.opened, QList<bool>({false, false, true}));
    // Never while a whole transfer runs.
    own.busy = true;
    QTest::keyClick(grid, Qt::Key_Return);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell(grid, 4));
    // The menu command is called directly, so the block during a transfer has to sit in the
    // commands and not only in the signals that lead to them.
    own.commands.MenuRemoteClick();
    QCOMPARE(own.opened.size(), 3);
}

// Calls the button commands directly, with rows on which each of them is either right or wrong.
// Adding needs an empty row, editing an occupied one.
void TestRemoteGrid::addAndEditButtonsWarn()
{
    MainFormHarness h;
    TMainForm* m = start(h);
    OwnCommands own(h);
    QTableView* grid = m->ui()->sheetPage->StringGridRemote;
    h.document().setRemote(4, occupied(44));

    // Adding needs a receiver: without one nothing happens at all.
    grid->setCurrentIndex(grid->model()->index(3, 1));
    own.commands.ToolButtonRemoteAddClick();
    QCOMPARE(own.opened.size(), 0);
    QCOMPARE(h.dialogs.messages().size(), 0);

    own.connected = true;
    own.commands.ToolButtonRemoteAddClick(); // empty row: the editor, box ticked
    // Scripted answers are queued before the command that raises the box, because the command
    // returns only after the box is answered. The text is what the harness expects to see.
    h.dialogs.answerMessage(MbResult::Ok, QStringLiteral("Wybierz w arkuszu pilot do edycji"));
    own.commands.ToolButtonRemoteEditClick(); // empty row: a warning
    grid->setCurrentIndex(grid->model()->index(4, 1));
    h.dialogs.answerMessage(MbResult::Ok,
                            QStringLiteral("Wybierz pusty wiersz w arkuszu do wpisania pilota"));
    own.commands.ToolButtonRemoteAddClick();  // occupied row: a warning
    own.commands.ToolButtonRemoteEditClick(); // occupied row: the editor, nothing ticked
    // Four commands ran with a connection, but the two on the wrong kind of row ended in a warning
    // and left no entry here.
    QCOMPARE(own.opened, QList<bool>({true, false}));
    for (const ScriptedDialogs::Message& message : h.dialogs.messages()) {
        QCOMPARE(message.caption, QStringLiteral("Corvald USB"));
        // Only the icon bits are compared, so the check does not depend on the buttons.
        QCOMPARE(message.flags & Mb::IconMask, unsigned(Mb::IconWarning));
    }
}

// Each row sets marks, occupied slots, the current row and the connection, and names the state
// expected of six actions. The order of the enabled list must match the one built in
// contextMenuRules.
void TestRemoteGrid::contextMenuRules_data()
{
    QTest::addColumn<QList<int>>("marks");
    QTest::addColumn<QList<int>>("remotes");
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("connected");
    // swap, add, edit, delete, mark, unmark
    QTest::addColumn<QList<bool>>("enabled");
    QTest::addColumn<bool>("multiCaptions");
    QTest::addColumn<QList<int>>("marksAfter");

    // Without a receiver an empty row offers nothing but marking; the next row shows that the
    // connection alone adds the entry for a new remote.
    QTest::newRow("no marks, empty row")
        << QList<int>() << QList<int>() << 5 << false
        << QList<bool>({false, false, false, false, true, false}) << false << QList<int>();
    QTest::newRow("no marks, empty row, connected")
        << QList<int>() << QList<int>() << 5 << true << QList<bool>({false, true, false, false, true, false})
        << false << QList<int>();
    // Adding is off although a receiver is connected, because the current row is occupied; editing
    // and deleting take its place.
    QTest::newRow("no marks, a remote")
        << QList<int>() << QList<int>({5}) << 5 << true
        << QList<bool>({false, false, true, true, true, false}) << false << QList<int>();
    // The swap partners are the marked row 2 and the current row 5, so a single mark is enough as
    // long as it lies elsewhere.
    QTest::newRow("one mark elsewhere: swap with it")
        << QList<int>({2}) << QList<int>({5}) << 5 << false
        << QList<bool>({true, false, true, true, true, false}) << false << QList<int>({2});
    // Opening the menu changes the sheet's marks here: a lone mark on the current row is removed,
    // which leaves no partner for a swap and no marked group to act on.
    QTest::newRow("one mark on the row: cleared")
        << QList<int>({5}) << QList<int>({5}) << 5 << false
        << QList<bool>({false, false, true, true, true, false}) << false << QList<int>();
    // The current row is among several marks, so the menu speaks of the group. Two marks allow a
    // swap, but no marked slot holds a remote, so there is nothing to edit or delete.
    QTest::newRow("two empty marks") << QList<int>({5, 9}) << QList<int>() << 5 << true
                                     << QList<bool>({true, false, false, false, false, true}) << true
                                     << QList<int>({5, 9});
    // Three marks make no pair, so the swap is off. The remote in slot 9 is enough to allow
    // editing and deleting the group, even though the current row 5 is empty.
    QTest::newRow("three marks, one remote")
        << QList<int>({1, 5, 9}) << QList<int>({9}) << 5 << true
        << QList<bool>({false, false, true, true, false, true}) << true << QList<int>({1, 5, 9});
    // With the current row outside the marks, the menu judges that row alone and keeps the
    // singular captions, although marked slot 9 holds a remote. The swap still goes by the two
    // marks.
    QTest::newRow("two marks, the row unmarked")
        << QList<int>({1, 9}) << QList<int>({9}) << 5 << true
        << QList<bool>({true, true, false, false, true, false}) << false << QList<int>({1, 9});
}

void TestRemoteGrid::contextMenuRules()
{
    QFETCH(QList<int>, marks);
    QFETCH(QList<int>, remotes);
    QFETCH(int, current);
    QFETCH(bool, connected);
    QFETCH(QList<bool>, enabled);
    QFETCH(bool, multiCaptions);
    QFETCH(QList<int>, marksAfter);

    MainFormHarness h;
    TMainForm* m = start(h);
    OwnCommands own(h);
    SheetPage* page = m->ui()->sheetPage;
    for (int slot : remotes)
        h.document().setRemote(slot, occupied(std::uint32_t(100 + slot)));
    // The mark is part of the record, so the marks are set after the records are in place; setting
    // a record later would bring its own mark along.
    markOnly(h.document(), marks);
    page->StringGridRemote->setCurrentIndex(page->StringGridRemote->model()->index(current, 1));
    if (connected)
        own.connected = true;
    // Calls the slot that prepares the menu without showing it. It sets the page's actions from
    // the flags of the test's own commands.
    own.commands.PopupMenuRemotePopup();

    const QList<bool> actual = {page->MenuSwapItems->isEnabled(),  page->MenuRemoteAdd->isEnabled(),
                                page->MenuRemoteEdit->isEnabled(), page->MenuRemoteDel->isEnabled(),
                                page->MenuMark->isEnabled(),       page->MenuUnmark->isEnabled()};
    QCOMPARE(actual, enabled);
    QCOMPARE(page->MenuRemoteEdit->text(),
             multiCaptions ? QStringLiteral("Edycja zaznaczonych pilotów") : QStringLiteral("Edycja pilota"));
    QCOMPARE(page->MenuRemoteDel->text(),
             multiCaptions ? QStringLiteral("Usuń zaznaczone piloty") : QStringLiteral("Usuń pilota"));
    QCOMPARE(markedSlots(h.document()), marksAfter);
    // Paste depends on the clipboard flag alone: off in each case here, then on after the flag
    // changes and the menu is prepared again, with all else equal.
    QVERIFY(!page->MenuPaste->isEnabled());
    own.clipboard = true;
    own.commands.PopupMenuRemotePopup();
    QVERIFY(page->MenuPaste->isEnabled());
}

// Works through the window's real menu and commands, without a receiver: first no partner for a
// swap, then a marked row and a different current row.
void TestRemoteGrid::swapRecordsItsStepAndFollowsTheFlags()
{
    MainFormHarness h;
    TMainForm* m = start(h);
    SheetDocument& doc = h.document();
    SheetPage* page = m->ui()->sheetPage;
    QTableView* grid = page->StringGridRemote;
    const RemoteRecord a = occupied(111, QStringLiteral("A"));
    const RemoteRecord b = occupied(222, QStringLiteral("B"));
    doc.setRemote(2, a);
    doc.setRemote(6, b);

    // No marks: the popup offers no swap, and the command does nothing.
    grid->setCurrentIndex(grid->model()->index(6, 1));
    // popup() shows the menu and returns at once, unlike exec(), so the test can look at the
    // actions while the menu is up and close it itself.
    page->PopupMenuRemote->popup(grid->viewport()->mapToGlobal(QPoint(5, 5)));
    QTRY_VERIFY(page->PopupMenuRemote->isVisible());
    QVERIFY(!page->MenuSwapItems->isEnabled());
    page->PopupMenuRemote->hide();
    page->MenuSwapItems->trigger();
    QCOMPARE(doc.remote(2).SerialWord, 111u);

    // One mark, another current row: the two exchange places with their marks.
    click(grid, 2);
    QCOMPARE(markedSlots(doc), QList<int>({2}));
    // Moves the current row through the model index, because a click on row 6 would clear the mark
    // on row 2 and toggle its own.
    grid->setCurrentIndex(grid->model()->index(6, 1));
    page->PopupMenuRemote->popup(grid->viewport()->mapToGlobal(QPoint(5, 5)));
    QTRY_VERIFY(page->PopupMenuRemote->isVisible());
    QVERIFY(page->MenuSwapItems->isEnabled());
    page->PopupMenuRemote->hide();
    page->MenuSwapItems->trigger();
    RemoteRecord movedA = a;
    // The click had marked slot 2 after the record was stored, so the expected copy needs the mark
    // as well. It travels with the remote to slot 6, while slot 2 receives the unmarked record.
    movedA.Marked = 1;
    QCOMPARE(doc.remote(6), movedA);
    QCOMPARE(doc.remote(2), b);
    const HistoryEntry step = *doc.history().EntryAt(doc.history().top());
    QCOMPARE(step.kind, HistoryKind::RemoteSwap);
    QCOMPARE(step.description, QStringLiteral("Zmiana pilotów miejscami"));
    // The step needs only the two slot numbers, since exchanging them a second time restores the
    // sheet.
    QCOMPARE(*HistoryPayload::decodeSwap(step.payload), std::make_pair(2, 6));
    QVERIFY(!doc.savedToDisk() && !doc.savedToReceiver()); // no receiver to write to
    QCOMPARE(m->status()->panelText(MainStatusBar::ChangeState),
             QStringLiteral("Zmiany nie są nigdzie zapisane"));
}

// With a connection and autosave in force, a swap must reach the receiver as well as the sheet, as
// two separate writes in order.
void TestRemoteGrid::swapUnderAutosaveWritesFirstThenSecond()
{
    ReceiverModel model;
    std::shared_ptr<MemoryLine> line;
    MainFormHarness h;
    TMainForm* m = connectTo(h, model, line);
    QVERIFY(m);
    QVERIFY(h.context->autosave().applies());
    SheetDocument& doc = h.document();
    doc.setRemote(3, occupied(3333));
    doc.setRemote(8, occupied(8888));
    // The records were put in directly, so the sheet is declared saved first. The flags checked at
    // the end then result from the swap alone.
    doc.setChangeState(true, true);
    markOnly(doc, {3, 8});

    // The popup enables the swap for two marks.
    SheetPage* page = m->ui()->sheetPage;
    page->PopupMenuRemote->popup(page->StringGridRemote->viewport()->mapToGlobal(QPoint(5, 5)));
    page->PopupMenuRemote->hide();
    page->MenuSwapItems->trigger();
    // Both slots go, one request each, the second once the first is accepted.
    QCOMPARE(m->status()->panelText(MainStatusBar::Activity),
             QStringLiteral("Wysyłam żądanie zapisu pilota 4 z 704"));
    // Read before the event loop runs again, so no answer has been taken in yet and both requests
    // still count. The text above names remote 4 because the window counts from one: slot 3 is
    // written first.
    QCOMPARE(h.context->session().queuedRequests(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(m->status()->panelText(MainStatusBar::Activity),
                              QStringLiteral("Zapisano pilot w pamięci urządzenia"), Ceiling);
    const ReceiverImage held = model.memory();
    // The receiver's own memory shows the exchange, not just the sheet.
    QCOMPARE(held.GetRemote(3).SerialWord, 8888u);
    QCOMPARE(held.GetRemote(8).SerialWord, 3333u);
    QVERIFY(!doc.savedToDisk());
    // The two flags part here: autosave has brought the receiver up to date, while the file on
    // disk still lacks the swap.
    QVERIFY(doc.savedToReceiver());
    QCOMPARE(doc.history().KindAt(doc.history().top()), std::optional(HistoryKind::RemoteSwap));
}

// Contrasts the two ways of writing: compaction sends just the changed slots in the background,
// while the full save runs behind a progress window that can be cancelled.
void TestRemoteGrid::autosaveWritesTheMovedSlotsOnly()
{
    ReceiverModel model;
    std::shared_ptr<MemoryLine> line;
    MainFormHarness h;
    TMainForm* m = connectTo(h, model, line);
    QVERIFY(m);
    SheetDocument& doc = h.document();
    doc.setRemote(5, occupied(55));
    doc.setRemote(9, occupied(99));
    doc.setChangeState(true, true);
    // The receiver keeps its answers until the progress window shows, so the
    // write is still running whatever the speed of the line.
    auto holdAnswers = [&line](bool hold) {
        // The flag is changed under the line's mutex, as part of the state that the line shares.
        std::lock_guard lock(line->mutex);
        line->holdAnswers = hold;
    };

    // Compaction sends the four slots it moved, one request each, without
    // a progress window; once answered, the receiver holds them.
    const qsizetype windows = h.dialogs.executed().size();
    h.dialogs.answerMessage(MbResult::Yes, QStringLiteral("Na pewno chcesz kompaktować bazę?"));
    m->ui()->dataOperations->ToolButtonReduction->click();
    QCOMPARE(h.dialogs.executed().size(), windows);
    // Slot 5 moves to 0 and slot 9 to 1, so two slots are filled and two emptied: 0, 1, 5 and 9,
    // which makes four requests.
    QCOMPARE(h.context->session().queuedRequests(), 4);
    QTRY_VERIFY_WITH_TIMEOUT(!doc.savedToDisk() && doc.savedToReceiver(), Ceiling);
    const ReceiverImage held = model.memory();
    QCOMPARE(held.GetRemote(0).SerialWord, 55u);
    QCOMPARE(held.GetRemote(1).SerialWord, 99u);
    // The emptied source slot must be written too, or the receiver would keep the same remote in
    // both slot 5 and slot 0.
    QCOMPARE(held.GetRemote(5).SerialWord, 0u);

    // The whole write of "Zapisz do odbiornika", cancelled: the receiver is behind.
    holdAnswers(true);
    // The answers are queued in the order the save asks for them: do not update the file, press
    // Cancel in the progress window, confirm the interruption. A different order would give an
    // answer to the wrong window.
    h.dialogs.answerMessage(MbResult::No, QStringLiteral("Czy aktualizować również plik z nastawami?"));
    h.dialogs.answerExec(
        [](QDialog* shown) { qobject_cast<TLoadingProgressForm*>(shown)->CancelButton->click(); });
    h.dialogs.answerMessage(MbResult::Yes, QStringLiteral("Na pewno chcesz przerwać bieżącą operację"));
    m->ui()->dataOperations->saveChip->trigger();
    // Released only after the command has returned, so the write could not finish before the
    // cancel took effect.
    holdAnswers(false);
    QVERIFY(!doc.savedToReceiver());
    // What the receiver holds is not known now, and the window says so.
    QCOMPARE(m->status()->panelText(MainStatusBar::ChangeState),
             QStringLiteral("Nie wiadomo, co zawiera odbiornik, zmiany nie zapisane na dysk"));
    // The report about the unfinished write comes later, from the event loop. Its answer is queued
    // before the wait below lets the loop run, and the wait ends once it has been used.
    h.dialogs.answerMessage(MbResult::Ok, QStringLiteral("nie został dokończony"));
    QTRY_COMPARE_WITH_TIMEOUT(h.dialogs.pending(), 0, Ceiling);
}

void TestRemoteGrid::deleteOneOrTheMarked()
{
    MainFormHarness h;
    TMainForm* m = start(h);
    // Without autosave the deletions concern the sheet alone, so both saved flags are expected to
    // drop.
    h.context->options().setAutoSave(false);
    SheetDocument& doc = h.document();
    QTableView* grid = m->ui()->sheetPage->StringGridRemote;
    QToolButton* del = m->ui()->sheetPage->ToolButtonRemoteDel;
    QVERIFY(del->isEnabled());
    doc.setRemote(4, occupied(44));
    doc.setRemote(9, occupied(99));

    // The current remote, after a question; No keeps it.
    grid->setCurrentIndex(grid->model()->index(4, 1));
    h.dialogs.answerMessage(MbResult::No, QStringLiteral("Czy na pewno usunąć wybranego pilota z arkusza?"));
    del->click();
    QVERIFY(!doc.remote(4).isEmpty());
    // Counted after the refused deletion, so the single step expected below belongs to the
    // confirmed one.
    const int steps = doc.history().count();
    h.dialogs.answerMessage(MbResult::Yes, QStringLiteral("Czy na pewno usunąć wybranego pilota z arkusza?"));
    del->click();
    QVERIFY(doc.remote(4).isEmpty());
    QCOMPARE(doc.history().count(), steps + 1);
    HistoryEntry step = *doc.history().EntryAt(doc.history().top());
    QCOMPARE(step.kind, HistoryKind::RemoteDelete);
    QCOMPARE(step.description, QStringLiteral("Usunięcie pilota"));
    // The payload is a list of slots even for a single remote; deleting the marked ones uses the
    // same kind of step with a longer list.
    QCOMPARE(*HistoryPayload::decodeSlotList(step.payload), QList<int>({4}));
    QVERIFY(!doc.savedToDisk() && !doc.savedToReceiver());
    // The second button is the default, so a hasty Enter answers No.
    QCOMPARE(h.dialogs.messages().last().flags, unsigned(Mb::YesNo | Mb::DefButton2 | Mb::IconWarning));

    // One mark away from the current row: the marked remote goes.
    doc.setRemote(4, occupied(44));
    // The current row is still 4, also occupied, so the checks below tell whether the single mark
    // takes precedence over it.
    markOnly(doc, {9});
    h.dialogs.answerMessage(MbResult::Yes, QStringLiteral("wybranego pilota"));
    del->click();
    QVERIFY(doc.remote(9).isEmpty());
    QVERIFY(!doc.remote(4).isEmpty());

    // Everything marked with two remotes among them: one question, all 704
    // slots cleared (each copy-locked again), one step listing them all.
    doc.setRemote(9, occupied(99));
    QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
    h.dialogs.answerMessage(MbResult::Yes,
                            QStringLiteral("Czy na pewno usunąć zaznaczone piloty z arkusza?"));
    del->click();
    for (int slot = 0; slot < SettingsSheet::RemoteCount; ++slot)
        QVERIFY(doc.remote(slot) == RemoteRecord());
    step = *doc.history().EntryAt(doc.history().top());
    // Empty slots are listed as well: the step names what was marked, not what was occupied.
    QCOMPARE(HistoryPayload::decodeSlotList(step.payload)->size(), 704);
    QCOMPARE(h.dialogs.pending(), 0);
}

// The key has to lead to the same questions and rules as the delete button, for one remote and for
// the marked ones.
void TestRemoteGrid::deleteKeyDeletesThroughTheQuestion()
{
    MainFormHarness h;
    TMainForm* m = start(h);
    h.context->options().setAutoSave(false);
    SheetDocument& doc = h.document();
    QTableView* grid = m->ui()->sheetPage->StringGridRemote;
    doc.setRemote(4, occupied(44));
    doc.setRemote(9, occupied(99));
    doc.setRemote(12, occupied(120));
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(4, 1));

    // The current remote: the usual question, No keeps it.
    h.dialogs.answerMessage(MbResult::No, QStringLiteral("Czy na pewno usunąć wybranego pilota z arkusza?"));
    QTest::keyClick(grid, Qt::Key_Delete);
    QVERIFY(!doc.remote(4).isEmpty());
    h.dialogs.answerMessage(MbResult::Yes, QStringLiteral("Czy na pewno usunąć wybranego pilota z arkusza?"));
    QTest::keyClick(grid, Qt::Key_Delete);
    QVERIFY(doc.remote(4).isEmpty());

    // The marked ones: their question, the rest stays.
    markOnly(doc, {9, 12});
    h.dialogs.answerMessage(MbResult::Yes,
                            QStringLiteral("Czy na pewno usunąć zaznaczone piloty z arkusza?"));
    QTest::keyClick(grid, Qt::Key_Delete);
    QVERIFY(doc.remote(9).isEmpty() && doc.remote(12).isEmpty());
    // Each scripted answer has been used, so every press of the key asked exactly the question
    // expected of it.
    QCOMPARE(h.dialogs.pending(), 0);
}

// Covers the cases without anything to delete. Several empty marks are silent when the current row
// holds a remote and warn when it does not; a single empty mark warns in either case.
void TestRemoteGrid::deleteWarnsOrSaysNothing()
{
    MainFormHarness h;
    TMainForm* m = start(h);
    SheetDocument& doc = h.document();
    QTableView* grid = m->ui()->sheetPage->StringGridRemote;
    doc.setRemote(4, occupied(44));
    const int steps = doc.history().count();

    // Several marks, all on empty rows, a remote under the cursor: nothing, silently.
    QToolButton* del = m->ui()->sheetPage->ToolButtonRemoteDel;
    markOnly(doc, {1, 2});
    grid->setCurrentIndex(grid->model()->index(4, 1));
    del->click();
    QCOMPARE(h.dialogs.messages().size(), 0);
    // The same on an empty row, and a single marked empty row: a warning.
    grid->setCurrentIndex(grid->model()->index(6, 1));
    h.dialogs.answerMessage(MbResult::Ok, QStringLiteral("Wybierz w arkuszu pilot do usunięcia"));
    del->click();
    markOnly(doc, {2});
    grid->setCurrentIndex(grid->model()->index(4, 1));
    // The mark on the empty slot 2 outweighs the remote under the cursor. Falling back to the
    // current row would delete remote 4, which the last check rules out.
    h.dialogs.answerMessage(MbResult::Ok, QStringLiteral("Wybierz w arkuszu pilot do usunięcia"));
    del->click();
    QCOMPARE(h.dialogs.messages().size(), 2);
    QCOMPARE(h.dialogs.messages().last().flags, unsigned(Mb::Ok | Mb::IconWarning));
    // Neither the silent case nor the warnings may leave a history step behind.
    QCOMPARE(doc.history().count(), steps);
    QVERIFY(!doc.remote(4).isEmpty());
}

// The first question decides whether the remotes are cleared, the second whether the channels are
// reset too. The wording of the first depends on autosave.
void TestRemoteGrid::clearSheetAsksTwice()
{
    MainFormHarness h;
    TMainForm* m = start(h);
    SheetDocument& doc = h.document();
    QPushButton* clear = m->ui()->dataOperations->ToolButtonKasuj;
    QVERIFY(clear->isEnabled());
    ChannelRecord channel;
    // A time of 0 differs from the 5 expected after a reset, so a kept channel and a reset one
    // cannot be confused.
    channel.Time = 0;
    channel.Description.assign(QStringLiteral("Brama"));
    // Used before each clearing, as the first empties the sheet. It also marks the sheet as
    // unsaved, so the saved state seen afterwards is the work of the clearing.
    auto fill = [&] {
        doc.setRemote(7, occupied(77));
        doc.setChannel(1, channel);
        doc.setIdentifier(QStringLiteral("Osiedle"));
        doc.setChangeState(false, false);
    };
    fill();

    // Autosave off: the sheet only; No at the first question stops.
    h.context->options().setAutoSave(false);
    h.dialogs.answerMessage(MbResult::No,
                            QStringLiteral("Na pewno wymazać piloty z arkusza?\n\nNie spowoduje"));
    clear->click();
    QVERIFY(!doc.remote(7).isEmpty());
    // Yes, then No: the channels stay, the identifier goes, the sheet counts as saved.
    h.dialogs.answerMessage(MbResult::Yes, QStringLiteral("Na pewno wymazać piloty z arkusza?"));
    h.dialogs.answerMessage(MbResult::No,
                            QStringLiteral("Czy przywrócić także ustawienia fabryczne kanałów?"));
    clear->click();
    QVERIFY(doc.remote(7).isEmpty());
    QCOMPARE(doc.channel(1), channel);
    QCOMPARE(m->ui()->identifier->IdMemorySheetEdit->text(), QString());
    // The session's copy of the receiver is cleared along with the sheet, although autosave is
    // off.
    QCOMPARE(h.context->session().receiverRemote(7).SerialWord, 0u);
    QCOMPARE(m->status()->panelText(MainStatusBar::ChangeState), QStringLiteral("Zmiany zapisane"));
    HistoryEntry step = *doc.history().EntryAt(doc.history().top());
    QCOMPARE(step.kind, HistoryKind::ClearSheet);
    QCOMPARE(step.description, QStringLiteral("Wymazanie arkusza"));
    // The payload is one flag for the answer to the second question: false when the channels were
    // kept, true when they were reset.
    QCOMPARE(HistoryPayload::decodeFlag(step.payload), std::optional(false));
    // Runs over all three questions asked so far, the refused one included. The default button is
    // No in each.
    for (const ScriptedDialogs::Message& message : h.dialogs.messages()) {
        QCOMPARE(message.caption, QStringLiteral("Wymazanie arkusza"));
        QCOMPARE(message.flags, unsigned(Mb::YesNo | Mb::DefButton2 | Mb::IconQuestion));
    }

    // Autosave on (no receiver to write to): the other question; Yes resets the channels.
    fill();
    h.context->options().setAutoSave(true);
    h.dialogs.answerMessage(
        MbResult::Yes,
        QStringLiteral("Na pewno mają zostać wymazane wszystkie dane z arkusza i odbiornika?"));
    h.dialogs.answerMessage(MbResult::Yes,
                            QStringLiteral("Czy przywrócić także ustawienia fabryczne kanałów?"));
    clear->click();
    QCOMPARE(doc.channel(1), ChannelRecord());
    // The session's image shows the reset as well, so sheet and image agree on the channel times.
    QCOMPARE(h.context->session().image().ChannelTime(1), std::uint16_t(5));
    step = *doc.history().EntryAt(doc.history().top());
    QCOMPARE(HistoryPayload::decodeFlag(step.payload), std::optional(true));
    QVERIFY(doc.savedToDisk() && doc.savedToReceiver());
}

// The occupied slots close up towards the start in their old order: 5 becomes 0 and 700 becomes 1.
// The wide gap makes sure the whole sheet is searched.
void TestRemoteGrid::compactionKeepsTheOrder()
{
    MainFormHarness h;
    TMainForm* m = start(h);
    h.context->options().setAutoSave(false);
    SheetDocument& doc = h.document();
    QPushButton* compact = m->ui()->dataOperations->ToolButtonReduction;
    QVERIFY(compact->isEnabled());
    doc.setRemote(5, occupied(55, QStringLiteral("pięć")));
    doc.setRemote(700, occupied(700));
    // Marked after the record is stored, because storing a record replaces the mark as well.
    doc.setMarked(700, true);
    const int steps = doc.history().count();

    h.dialogs.answerMessage(MbResult::No, QStringLiteral("Na pewno chcesz kompaktować bazę?"));
    compact->click();
    QCOMPARE(doc.remote(5).SerialWord, 55u);

    h.dialogs.answerMessage(MbResult::Yes, QStringLiteral("Na pewno chcesz kompaktować bazę?"));
    compact->click();
    QCOMPARE(doc.remote(0).SerialWord, 55u);
    QCOMPARE(doc.remote(0).Description.toString(), QStringLiteral("pięć"));
    QCOMPARE(doc.remote(1).SerialWord, 700u);
    QCOMPARE(doc.remote(1).Marked, 1); // the mark moves with its remote
    QVERIFY(doc.remote(5) == RemoteRecord() && doc.remote(700) == RemoteRecord());
    QCOMPARE(doc.history().count(), steps + 1);
    const HistoryEntry step = *doc.history().EntryAt(doc.history().top());
    QCOMPARE(step.kind, HistoryKind::Compaction);
    // The step holds the full table as it stands after the compaction, so it decodes into an array
    // of all 704 slots instead of a list of moves.
    std::array<RemoteRecord, 704> after;
    QVERIFY(HistoryPayload::decodeAllRemotes(step.payload, after));
    QCOMPARE(after[1].SerialWord, 700u);
    QVERIFY(!doc.savedToDisk() && !doc.savedToReceiver());
    QCOMPARE(h.dialogs.messages().last().flags, unsigned(Mb::YesNo | Mb::DefButton2 | Mb::IconWarning));

    // Already compact: asked, but nothing is recorded.
    h.dialogs.answerMessage(MbResult::Yes, QStringLiteral("Na pewno chcesz kompaktować bazę?"));
    compact->click();
    // The count is the same as after the first compaction: a run that moves nothing must not add
    // an empty step to the history.
    QCOMPARE(doc.history().count(), steps + 1);
}

// First checks the window's own menu state as the focus moves, then a second state object on the
// same actions, with its clipboard and history answers given by the test.
void TestRemoteGrid::editMenuFollowsTheGridsFocus()
{
    MainFormHarness h;
    TMainForm* m = start(h);
    MainMenus* menus = m->menus();
    QTableView* grid = m->ui()->sheetPage->StringGridRemote;
    QLineEdit* identifier = m->ui()->identifier->IdMemorySheetEdit;

    // Focus changes can arrive through the event loop, so this is awaited; the checks after it
    // rely on the grid really having the focus.
    QTRY_VERIFY(grid->hasFocus());
    QVERIFY(menus->MainMenuCut->isEnabled() && menus->MainMenuCopy->isEnabled());
    QVERIFY(!menus->MainMenuPaste->isEnabled()); // nothing on the clipboard
    QVERIFY(m->toolBar()->ToolButtonCopy->isEnabled());
    identifier->setFocus();
    QTRY_VERIFY(!menus->MainMenuCut->isEnabled());
    QVERIFY(!menus->MainMenuCopy->isEnabled() && !m->toolBar()->ToolButtonCut->isEnabled());

    // With remotes on the clipboard and the history's answers.
    bool canUndo = false;
    // The three functions answer whether remotes are on the clipboard, whether undo is possible
    // and whether redo is. canUndo is captured by reference, so it has to outlive the state
    // object.
    EditMenuState state({*grid, *menus->MainMenuCut, *menus->MainMenuCopy, *menus->MainMenuPaste,
                         *menus->MenuUndo, *menus->MenuRedo, [] { return true; },
                         [&canUndo] { return canUndo; }, [] { return false; }});
    grid->setFocus();
    QTRY_VERIFY(grid->hasFocus());
    state.refresh(); // after the window's own state, which knows no clipboard
    QVERIFY(menus->MainMenuPaste->isEnabled());
    // The state object is given only the menu's actions, so the tool bar button must take its
    // state from them.
    QVERIFY(m->toolBar()->ToolButtonPaste->isEnabled());
    canUndo = true;
    // A changed answer shows only after a refresh, because the functions are asked at that moment.
    state.refresh();
    QVERIFY(menus->MenuUndo->isEnabled() && m->toolBar()->ToolButtonUndo->isEnabled());
    QVERIFY(!menus->MenuRedo->isEnabled());
    identifier->setFocus();
    // Leaving the grid turns paste off by itself, with no call to refresh and although the
    // clipboard function still answers true.
    QTRY_VERIFY(!menus->MainMenuPaste->isEnabled());
}

// Searching may move the current row, but must leave records, marks, history and saved flags
// alone; the snapshot taken here is compared at the end.
void TestRemoteGrid::findBarMovesTheCurrentRowOnly()
{
    MainFormHarness h;
    TMainForm* m = start(h);
    SheetDocument& doc = h.document();
    SheetPage* page = m->ui()->sheetPage;
    QTableView* grid = page->StringGridRemote;
    RemoteFindBar* bar = page->findBar;
    doc.setRemote(3, occupied(123456, QStringLiteral("Brama wjazdowa")));
    // With the high bit the whole number is 1073742601, which does not contain 777. The search
    // below can find this remote only if the bar leaves that bit out.
    doc.setRemote(10, occupied(0x40000000 | 777, QStringLiteral("Garaż")));
    doc.setRemote(40, occupied(999, QStringLiteral("Szlaban przy BRAMIE")));
    markOnly(doc, {10});
    const SettingsSheet before = doc.sheet();
    const int steps = doc.history().count();

    // Ctrl+F only while the sheet shows.
    auto* pages = m->ui()->PageControl;
    pages->setCurrentIndex(MainLayout::EventsPageIndex);
    // Sent to the window, since the grid is on a page that is not showing and its focus cannot be
    // relied on.
    QTest::keyClick(m, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(!bar->isVisible());
    pages->setCurrentIndex(MainLayout::SheetPageIndex);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(bar->isVisible());
    QTRY_VERIFY(bar->edit()->hasFocus());
    QVERIFY(!bar->edit()->accessibleName().isEmpty());

    // Typing finds from the current row on, any case; Enter and Shift+Enter
    // go on and back, round the sheet.
    QTest::keyClicks(bar->edit(), QStringLiteral("bram"));
    QCOMPARE(currentRow(grid), 3);
    QTest::keyClick(bar->edit(), Qt::Key_Return);
    // Slot 10 lies between but its description does not match. Slot 40 does, through the capitals
    // in BRAMIE.
    QCOMPARE(currentRow(grid), 40);
    QTest::keyClick(bar->edit(), Qt::Key_Return);
    QCOMPARE(currentRow(grid), 3);
    QTest::keyClick(bar->edit(), Qt::Key_Return, Qt::ShiftModifier);
    // Going back from the first match wraps round the start of the sheet to the last one.
    QCOMPARE(currentRow(grid), 40);
    QVERIFY(!bar->noMatch());
    // A serial number, also a Multi remote's.
    bar->edit()->clear();
    QTest::keyClicks(bar->edit(), QStringLiteral("777"));
    // The search starts at row 40, passes the end of the sheet and finds slot 10 from the top.
    QCOMPARE(currentRow(grid), 10);
    bar->edit()->clear();
    QTest::keyClicks(bar->edit(), QStringLiteral("3456"));
    // Part of a number is enough: 3456 lies inside 123456.
    QCOMPARE(currentRow(grid), 3);

    // Keys the edit leaves alone reach the grid, but mark nothing there.
    QTest::keyClick(bar->edit(), Qt::Key_Space, Qt::ControlModifier);

    // Nothing matches: shown in the bar, no question, the row stays.
    QTest::keyClicks(bar->edit(), QStringLiteral("x"));
    // The edit now holds 3456x, which no remote contains.
    QVERIFY(bar->noMatch());
    QVERIFY(bar->findChild<QLabel*>(QStringLiteral("LabelFindNoMatch"))->isVisible());
    QVERIFY(bar->edit()->palette().color(QPalette::Base) != page->palette().color(QPalette::Base));
    QCOMPARE(currentRow(grid), 3);
    QCOMPARE(h.dialogs.messages().size(), 0);

    // Esc closes it and the grid has the focus again.
    QTest::keyClick(bar->edit(), Qt::Key_Escape);
    QVERIFY(!bar->isVisible());
    QTRY_VERIFY(grid->hasFocus());

    // The marks are part of the records, so this also proves that slot 10 is still the only marked
    // one and that Ctrl+Space in the edit changed nothing.
    QVERIFY(doc.sheet().Remotes == before.Remotes);
    QCOMPARE(doc.history().count(), steps);
    QVERIFY(doc.savedToDisk() && doc.savedToReceiver());
}

// Supplies main() with a QApplication, which widget tests need. The moc file is included after it
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestRemoteGrid)
#include "test_remote_grid.moc"
