/*
 * Filters the events of the grid and its viewport: keys arrive at the grid, mouse and wheel events
 * at the viewport. A left press sets the current row, the anchor and the drag's start, moves turn
 * it into a drag, and the release does the marking the press left open and then resets the drag.
 * Marks are written through SheetEdits and read back from the document, so only the anchor and the
 * drag are kept here. Mouse events still go on to the view afterwards, while keys pressed with the
 * focus on the grid end here.
 */
#include "gui/sheet/RemoteGridInput.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTableView>
#include <QWheelEvent>

#include "core/edit/SheetEdits.h"
#include "core/sheet/SheetDocument.h"
#include "gui/sheet/RemoteGridDelegate.h"

namespace {

constexpr int LastSlot = SettingsSheet::RemoteCount - 1;
constexpr int WheelStep = 10;

} // namespace

RemoteGridInput::RemoteGridInput(const SheetDocument& document, SheetEdits& edits, QTableView& grid,
                                 RemoteGridDelegate& delegate, QObject* parent)
    : QObject(parent), m_document(document), m_edits(edits), m_grid(grid), m_viewport(grid.viewport()),
      m_delegate(delegate)
{
    setObjectName(QStringLiteral("RemoteGridInput"));
    m_grid.installEventFilter(this);
    m_grid.viewport()->installEventFilter(this);
}

int RemoteGridInput::currentSlot() const
{
    const int row = m_grid.currentIndex().row();
    // Without a current index the row is -1; slot 0 is returned then, so callers can use the
    // result as a slot unchecked.
    return row < 0 ? 0 : row;
}

void RemoteGridInput::setCurrentSlot(int slot)
{
    // Clamping lets callers overshoot: Ctrl+Up on slot 0 asks for -1 and stays at 0, and a wheel
    // step from 698 asks for 708 and ends at 703.
    slot = qBound(0, slot, LastSlot);
    // Column 0 holds the fixed positions, so the current cell is kept at column 1 or beyond.
    const int column = qMax(m_grid.currentIndex().column(), 1);
    const QModelIndex index = m_grid.model()->index(slot, column);
    m_grid.setCurrentIndex(index);
    m_grid.scrollTo(index);
}

void RemoteGridInput::repaint()
{
    m_grid.viewport()->update();
}

int RemoteGridInput::visibleRows() const
{
    const int height = qMax(1, m_grid.verticalHeader()->defaultSectionSize());
    // 340 pixels with rows of 17 give 20. The lower bound of 1 keeps a page step from being zero
    // in a very low viewport.
    return qMax(1, m_grid.viewport()->height() / height);
}

void RemoteGridInput::toggle(int slot)
{
    m_edits.setMarked(slot, m_document.remote(slot).Marked == 0);
}

void RemoteGridInput::markRange(int from, int to, bool toggleEach)
{
    const int first = qMin(from, to);
    const int last = qMax(from, to);
    // The function gets a slot with its present mark and returns the new one, so slots outside the
    // range hand back what they had. From 7 to 3 covers the same slots as from 3 to 7.
    m_edits.setMarks([=](int slot, bool marked) {
        if (slot < first || slot > last)
            return marked;
        return toggleEach ? !marked : true;
    });
}

void RemoteGridInput::resetDrag()
{
    m_dragStartRow = -1;
    m_dragEndRow = -1;
    m_dragging = false;
    m_delegate.setDragRange(-1, -1);
}

bool RemoteGridInput::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_grid) {
        if (event->type() == QEvent::KeyPress)
            return keyPress(static_cast<QKeyEvent*>(event));
        return false;
    }
    if (watched != m_viewport)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        mousePress(static_cast<QMouseEvent*>(event));
        return false;
    case QEvent::MouseButtonDblClick:
        // The second press of a double click: a press as any other, then the editor.
        mousePress(static_cast<QMouseEvent*>(event));
        if (auto* mouse = static_cast<QMouseEvent*>(event);
            mouse->button() == Qt::LeftButton && m_grid.indexAt(mouse->position().toPoint()).isValid())
            Q_EMIT doubleClicked();
        return false;
    case QEvent::MouseMove:
        mouseMove(static_cast<QMouseEvent*>(event));
        return false;
    case QEvent::MouseButtonRelease:
        mouseRelease(static_cast<QMouseEvent*>(event));
        return false;
    case QEvent::Wheel:
        return wheel(static_cast<QWheelEvent*>(event));
    default:
        return false;
    }
}

bool RemoteGridInput::keyPress(QKeyEvent* event)
{
    // A key a child (the find bar) left alone is the grid's plain business:
    // it marks nothing.
    if (!m_grid.hasFocus())
        return false;
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        Q_EMIT enterPressed();
        return true;
    }
    // Shift+Delete counts as Delete too; with Ctrl or Alt the key is passed on below.
    if (key == Qt::Key_Delete && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        Q_EMIT deletePressed();
        return true;
    }
    const bool ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
    if (!(ctrl && ctrlKey(key))) {
        // The grid moves its current row as usual; the anchor follows below.
        QObject* grid = &m_grid;
        // Calling event() directly bypasses this filter, which sendEvent would enter again without
        // end. The QObject pointer is needed because event() is protected in the view's class. As
        // the key has now been delivered, the filter returns true, or the row would move twice.
        grid->event(event);
    }
    // Taken after the move, so a later Shift click starts its range at the row the keys reached.
    m_anchorRow = currentSlot();
    repaint();
    return true;
}

bool RemoteGridInput::ctrlKey(int key)
{
    const int current = currentSlot();
    switch (key) {
    case Qt::Key_Space:
        toggle(current);
        return true;
    case Qt::Key_Up:
        setCurrentSlot(current - 1);
        return true;
    case Qt::Key_Down:
        setCurrentSlot(current + 1);
        return true;
    case Qt::Key_PageUp:
        setCurrentSlot(current - visibleRows());
        return true;
    case Qt::Key_PageDown:
        setCurrentSlot(current + visibleRows());
        return true;
    default:
        return false;
    }
}

void RemoteGridInput::mousePress(QMouseEvent* event)
{
    const QModelIndex index = m_grid.indexAt(event->position().toPoint());
    if (!index.isValid())
        return;
    const int row = index.row();
    if (event->button() == Qt::RightButton) {
        // A right press leaves the marks alone and makes its row current, so the menu commands
        // work on the row under the pointer.
        m_grid.setCurrentIndex(index);
        m_anchorRow = row;
        repaint();
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    m_dragStartRow = row;
    m_grid.setCurrentIndex(index);
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool shift = (modifiers & Qt::ShiftModifier) != 0;
    const bool ctrl = (modifiers & Qt::ControlModifier) != 0;
    if (shift) {
        // Uses the old anchor, so it has to run before the anchor moves below. With the anchor at
        // 4, a Shift click on 8 marks 4 to 8; with Ctrl as well, each of the five is flipped.
        markRange(m_anchorRow, row, ctrl);
    } else if (!ctrl) {
        // Clears every other row but keeps this row's own mark, so that the toggle in mouseRelease
        // can unmark a row that was marked. With Ctrl alone nothing is cleared.
        m_edits.setMarks([row](int slot, bool marked) { return slot == row && marked; });
    }
    m_anchorRow = row;
    repaint();
}

void RemoteGridInput::mouseMove(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton) && !m_dragging) {
        // Drops a start row left behind by a press whose release did not arrive here.
        resetDrag();
        return;
    }
    // The press did not land on a row, so there is nothing to drag from.
    if (m_dragStartRow < 0)
        return;
    const bool started = m_dragging;
    const int endBefore = m_dragEndRow;
    m_dragging = true;
    const int row = m_grid.rowAt(qRound(event->position().y()));
    // Below the last row rowAt gives -1, and the end of the drag stays as it was.
    if (row >= 0) {
        m_dragEndRow = row;
        if (row != m_grid.currentIndex().row())
            m_grid.setCurrentIndex(m_grid.model()->index(row, qMax(m_grid.currentIndex().column(), 1)));
    }
    // A move within the same row changes nothing to draw.
    if (started && m_dragEndRow == endBefore)
        return;
    m_delegate.setDragRange(m_dragStartRow, m_dragEndRow);
    repaint();
}

void RemoteGridInput::mouseRelease(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool ctrl = (modifiers & Qt::ControlModifier) != 0;
    if (!m_dragging) {
        // A click without a drag flips the row under the pointer. In the position column it moves
        // the current row but flips nothing.
        const QModelIndex index = m_grid.indexAt(event->position().toPoint());
        // With Shift the press has already marked its range.
        if (!(modifiers & Qt::ShiftModifier) && index.isValid() && index.column() != 0)
            toggle(index.row());
    } else {
        const int end = qMax(m_dragEndRow, 0);
        // A drag from 5 to 8 marks these four slots, or flips each with Ctrl. When it ends on its
        // start row, without Ctrl the row is marked rather than flipped, so a slight movement
        // during a click leaves it marked whatever it was before.
        if (m_dragStartRow != end)
            markRange(m_dragStartRow, end, ctrl);
        else if (ctrl)
            toggle(currentSlot());
        else
            m_edits.setMarked(currentSlot(), true);
    }
    // Comes last, because the marking above still reads the rows cleared here.
    resetDrag();
    repaint();
}

bool RemoteGridInput::wheel(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier))
        return false;
    // Turning down gives a negative delta and leads to higher slots. A delta of 0, as from a
    // sideways wheel, moves nothing, but the event is still consumed and the view does not scroll.
    const int delta = event->angleDelta().y();
    if (delta < 0)
        setCurrentSlot(currentSlot() + WheelStep);
    else if (delta > 0)
        setCurrentSlot(currentSlot() - WheelStep);
    event->accept();
    return true;
}

void RemoteGridInput::MenuMarkClick()
{
    m_edits.setMarked(currentSlot(), true);
}

void RemoteGridInput::MenuUnmarkClick()
{
    m_edits.setMarked(currentSlot(), false);
}

void RemoteGridInput::MenuMarkAllClick()
{
    // The slot number is ignored, so empty slots are marked as well.
    m_edits.setMarks([](int, bool) { return true; });
}

void RemoteGridInput::MenuUnmarkAllClick()
{
    m_edits.setMarks([](int, bool) { return false; });
}

void RemoteGridInput::MenuSwapMArkedClick()
{
    m_edits.setMarks([](int, bool marked) { return !marked; });
}
