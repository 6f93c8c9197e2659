/*
 * Paints the remote grid one cell at a time. paint() collects a cell's state from the index, the
 * view and the stored drag range into a Cell, colours() turns that into a background and a text
 * colour, and the column then decides whether pictures or shortened text go on top. Column 0
 * leaves this path early and is drawn as a raised button by paintFixed(). The drag range and the
 * admin callback are set from outside, and setting them does not repaint, so the caller has to
 * update the viewport.
 */
#include "gui/sheet/RemoteGridDelegate.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QPalette>
#include <qdrawutil.h>

#include "gui/sheet/GridImages.h"
#include "gui/sheet/RemoteGridModel.h"

namespace {

constexpr int AdminRows = 3; // the slots the administrative copy lock keeps

// Halves each channel sum and drops the remainder: 255 and 160 give 207. Alpha is not carried
// over, so the result is opaque.
QColor average(const QColor& a, const QColor& b)
{
    return QColor((a.red() + b.red()) >> 1, (a.green() + b.green()) >> 1, (a.blue() + b.blue()) >> 1);
}

// Every other column a shade darker, so the columns read apart.
QColor columnShade(const QColor& c)
{
    // The products are cut to whole numbers, so 255 becomes 242.
    return QColor(int(c.red() * 0.95), int(c.green() * 0.95), int(c.blue() * 0.95));
}

} // namespace

RemoteGridDelegate::RemoteGridDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void RemoteGridDelegate::setDragRange(int from, int to)
{
    m_dragFrom = from;
    m_dragTo = to;
}

bool RemoteGridDelegate::inDragRange(int row) const
{
    // Equal ends count as no range, so a drag that is still on its first row shows nothing.
    // Otherwise the ends may come in either order: 7 and 4 cover rows 4 to 7.
    if (m_dragFrom < 0 || m_dragTo < 0 || m_dragFrom == m_dragTo)
        return false;
    return row >= qMin(m_dragFrom, m_dragTo) && row <= qMax(m_dragFrom, m_dragTo);
}

RemoteGridDelegate::Colours RemoteGridDelegate::colours(const QPalette& palette, const Cell& cell)
{
    // The rules run from weak to strong: the current row wins over the mark and the admin shading,
    // and the drag range, applied last, replaces whatever was chosen before.
    Colours c{palette.color(QPalette::Base), palette.color(QPalette::Text)};
    // Blending with Highlight when the row is marked keeps both states visible in one colour. The
    // text keeps its normal colour here, and the column shading is left out.
    if (cell.current) {
        // Mid stands for the active border: a grey a shade darker than the buttons.
        c.background = average(palette.color(cell.marked ? QPalette::Highlight : QPalette::Base),
                               palette.color(QPalette::Mid));
    } else if (!cell.marked) {
        const bool shaded = cell.adminRowsShaded && cell.column != 0 && cell.row >= 0 && cell.row < AdminRows;
        // Dark stands for the application workspace.
        const QColor base = palette.color(shaded ? QPalette::Dark : QPalette::Base);
        // Odd columns keep the base colour and even ones get the darker shade.
        c.background = cell.column % 2 == 1 ? base : columnShade(base);
    } else {
        c.background = palette.color(QPalette::Highlight);
        if (cell.column != 0)
            c.text = palette.color(QPalette::HighlightedText);
    }
    if (cell.inDragRange) {
        c.background = palette.color(QPalette::ToolTipBase);
        c.text = palette.color(QPalette::ToolTipText);
    }
    return c;
}

void RemoteGridDelegate::paintFixed(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    // The panel's edge is 1 pixel wide, so the text area starts inside it, with 2 more pixels kept
    // free on the right. Pen and font are changed without being put back, which relies on the save
    // and restore in paint().
    const QPalette& palette = option.palette;
    painter->fillRect(option.rect, palette.color(QPalette::Button));
    qDrawShadePanel(painter, option.rect, palette, false, 1);
    const QRect inner = option.rect.adjusted(1, 1, -1, -1);
    painter->setPen(palette.color(QPalette::ButtonText));
    painter->setFont(option.font);
    painter->drawText(inner.adjusted(0, 0, -2, 0), Qt::AlignRight | Qt::AlignVCenter,
                      index.data(Qt::DisplayRole).toString());
}

void RemoteGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const
{
    // Each way out of this method needs its own restore(): column 0, the empty slot and the normal
    // end.
    painter->save();
    if (index.column() == 0) {
        paintFixed(painter, option, index);
        painter->restore();
        return;
    }
    Cell cell;
    cell.row = index.row();
    cell.column = index.column();
    // Compares rows and not columns, so the whole row is drawn as current. Without a view as the
    // option's widget, current stays false.
    if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget))
        cell.current = view->currentIndex().isValid() && view->currentIndex().row() == index.row();
    cell.marked = index.data(RemoteGridModel::MarkedRole).toBool();
    cell.inDragRange = inDragRange(index.row());
    // Asked only where it can show: it asks the link, under its lock.
    cell.adminRowsShaded =
        cell.row < AdminRows && cell.column != 0 && m_adminRowsShaded && m_adminRowsShaded();
    const Colours c = colours(option.palette, cell);
    const QRect r = option.rect;
    painter->fillRect(r, c.background);

    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // Centres the picture, giving an odd spare pixel to the top: 3 spare pixels leave 2 above and
    // 1 below. A row lower than the picture starts at its top edge.
    const int top = r.top() + qMax(0, (r.height() - GridImages::Size + 1) / 2);
    const int column = index.column();
    if (column >= RemoteGridModel::FirstButtonColumn && column < RemoteGridModel::CopyLockColumn) {
        // An empty slot gets its background alone, not the NoChannel picture, which is for a
        // stored remote whose button switches nothing.
        if (!index.data(RemoteGridModel::OccupiedRole).toBool()) {
            painter->restore();
            return;
        }
        const int channels = index.data(RemoteGridModel::ChannelsRole).toInt();
        if (channels == 0)
            painter->drawPixmap(r.left() + 24, top, GridImages::image(GridImages::NoChannel, ratio));
        // Bit ch has a fixed place, so a channel's picture stays in line from row to row: mask 5
        // draws images 0 and 2, at 1 and 33 pixels from the left.
        for (int ch = 0; ch < 4; ++ch)
            if (channels & (1 << ch))
                painter->drawPixmap(r.left() + 1 + 16 * ch, top, GridImages::image(ch, ratio));
    } else if (column == RemoteGridModel::CopyLockColumn) {
        if (index.data(RemoteGridModel::CopyLockRole).toBool())
            painter->drawPixmap(r.left() + r.width() / 2 - GridImages::Size / 2, top,
                                GridImages::image(GridImages::CopyLock, ratio));
    } else {
        const QRect text = r.adjusted(2, 0, -2, 0);
        painter->setPen(c.text);
        painter->setFont(option.font);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                          option.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(),
                                                        Qt::ElideRight, text.width()));
    }
    painter->restore();
}
