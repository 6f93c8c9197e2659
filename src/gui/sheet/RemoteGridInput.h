#pragma once

#include <QObject>

class QKeyEvent;
class QMouseEvent;
class QTableView;
class QWheelEvent;
class RemoteGridDelegate;
class SheetDocument;
class SheetEdits;

// The remote grid's keyboard and mouse: moving the current row, marking
// slots by click, Shift and Ctrl ranges, drags and keys, and the marking
// commands of the context menu. Marks live in the sheet's records; marking
// is no change of the sheet, so it touches neither the flags nor the
// history. Rows here are slots (0..703).
class RemoteGridInput : public QObject
{
    Q_OBJECT

public:
    RemoteGridInput(const SheetDocument& document, SheetEdits& edits, QTableView& grid,
                    RemoteGridDelegate& delegate, QObject* parent = nullptr);

    int currentSlot() const;
    void setCurrentSlot(int slot);
    // The row a Shift range is taken from.
    int anchorRow() const { return m_anchorRow; }
    bool dragging() const { return m_dragging; }

    void MenuMarkClick();
    void MenuUnmarkClick();
    void MenuMarkAllClick();
    void MenuUnmarkAllClick();
    void MenuSwapMArkedClick();

Q_SIGNALS:
    // Enter on the grid; whether the editor opens is the commands' decision.
    void enterPressed();
    // Delete on the grid: the commands delete the marked remotes (or the current one).
    void deletePressed();
    void doubleClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool keyPress(QKeyEvent* event);
    bool ctrlKey(int key);
    void mousePress(QMouseEvent* event);
    void mouseMove(QMouseEvent* event);
    void mouseRelease(QMouseEvent* event);
    bool wheel(QWheelEvent* event);
    // Rows from..to (either order): marked, or each toggled.
    void markRange(int from, int to, bool toggle);
    void toggle(int slot);
    void resetDrag();
    int visibleRows() const;
    void repaint();

    const SheetDocument& m_document;
    SheetEdits& m_edits; // the marks
    QTableView& m_grid;
    // Held apart from the grid: the filter sees the viewport's last events
    // while the grid is already being destroyed.
    const QObject* m_viewport = nullptr; // compared, never used
    RemoteGridDelegate& m_delegate;
    int m_anchorRow = 0;
    int m_dragStartRow = -1; // -1: no drag
    int m_dragEndRow = -1;
    bool m_dragging = false;
};
