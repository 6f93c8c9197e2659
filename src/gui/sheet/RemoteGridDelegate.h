#pragma once

#include <QColor>
#include <QStyledItemDelegate>

#include <functional>

class QPalette;

// Draws the remote grid's cells from the sheet: the current row, the marked
// slots, the range a drag would mark, the first three slots shaded while the
// receiver's administrative copy lock holds them, the channel and copy-lock
// pictures. Colours come from the grid's palette.
class RemoteGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // What decides a cell's colours.
    struct Cell
    {
        int row = 0;    // slot 0..703
        int column = 0; // 0 = the fixed position column
        bool current = false;
        bool marked = false;
        bool inDragRange = false;
        bool adminRowsShaded = false;
    };
    struct Colours
    {
        QColor background;
        QColor text;
    };

    explicit RemoteGridDelegate(QObject* parent = nullptr);

    // Rows from..to (either order, both included) show as the range a drag
    // would mark; equal rows or -1 show none.
    void setDragRange(int from, int to);
    // Whether the receiver's administrative copy lock is on and the PIN
    // satisfied: the first three slots are then shaded.
    void setAdminRowsShaded(std::function<bool()> shaded) { m_adminRowsShaded = std::move(shaded); }

    static Colours colours(const QPalette& palette, const Cell& cell);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    bool inDragRange(int row) const;
    void paintFixed(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;

    int m_dragFrom = -1;
    int m_dragTo = -1;
    std::function<bool()> m_adminRowsShaded;
};
