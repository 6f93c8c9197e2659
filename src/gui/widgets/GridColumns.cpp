/*
 * Computes a base width for each column from its designed width, its title and an optional sample
 * text, then hands leftover viewport width to one stretch column. Changed titles or header font
 * lead to refit, which measures everything again and ends in stretch; a resized viewport or
 * another column's new width needs stretch alone. The object is a child of its grid, which is how
 * of() finds it again.
 */
#include "gui/widgets/GridColumns.h"

#include <QEvent>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTableView>

namespace {

// The width of the widest line of a (possibly two-line) title.
int textWidth(const QFontMetrics& metrics, const QString& text)
{
    // For "Code\nnumber" the result is the width of the wider word, not of both together.
    int widest = 0;
    for (const QString& line : text.split(u'\n'))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    return widest;
}

} // namespace

GridColumns::GridColumns(QTableView* grid, const int* widths, int stretchColumn)
    : QObject(grid), m_grid(grid), m_stretchColumn(stretchColumn)
{
    // The grid must have its model before this point: the column count is read once, and widths
    // must hold at least that many entries.
    const int count = grid->model() ? grid->model()->columnCount() : 0;
    for (int c = 0; c < count; ++c)
        m_designed.append(widths[c]);
    m_samples.resize(count);
    m_base = m_designed;
    grid->viewport()->installEventFilter(this);
    grid->horizontalHeader()->installEventFilter(this);
    connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column) {
        // The stretch column's own changes are ignored, as stretch makes them itself.
        if (column != m_stretchColumn)
            stretch();
    });
    connect(grid->model(), &QAbstractItemModel::headerDataChanged, this, &GridColumns::refit);
    refit();
}

void GridColumns::fitText(int column, const QString& text)
{
    if (column < 0 || column >= m_samples.size())
        return;
    // One sample is kept per column, so a later text replaces the earlier one.
    m_samples[column] = text;
    refit();
}

void GridColumns::refit()
{
    QHeaderView* header = m_grid->horizontalHeader();
    const QFontMetrics titleMetrics(header->font());
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    // Cells have the same frame margin on each side as the titles, plus the
    // grid line.
    const int cellMargin = 2 * margin + 2;
    const QFontMetrics cellMetrics(m_grid->font());
    int lines = 1;
    for (int c = 0; c < m_designed.size(); ++c) {
        const QString title = m_grid->model()->headerData(c, Qt::Horizontal).toString();
        lines = qMax(lines, int(title.count(u'\n')) + 1);
        // Designed 80, title 90 and margin 4 give max(80, 90 + 8 + 2) = 100.
        int need = qMax(m_designed[c], textWidth(titleMetrics, title) + 2 * margin + 2);
        if (!m_samples[c].isEmpty())
            need = qMax(need, cellMetrics.horizontalAdvance(m_samples[c]) + cellMargin);
        m_base[c] = need;
        if (c != m_stretchColumn)
            m_grid->setColumnWidth(c, need);
    }
    if (header->height() < lines * titleMetrics.height() + 2 * margin)
        header->setMinimumHeight(lines * titleMetrics.height() + 2 * margin);
    // Needed even after the loop's own resize signals, since these come only for widths that
    // really changed and may have seen half-updated base widths.
    stretch();
}

int GridColumns::fullWidth() const
{
    int width = 2 * m_grid->frameWidth();
    // Base widths are summed, not current ones, so a column already stretched does not inflate the
    // result.
    for (int c = 0; c < m_base.size(); ++c)
        if (!m_grid->isColumnHidden(c))
            width += m_base[c];
    int room = m_grid->maximumHeight();
    if (const QScreen* screen = m_grid->screen())
        room = qMin(room, screen->availableGeometry().height());
    room -= m_grid->horizontalHeader()->sizeHint().height() + 2 * m_grid->frameWidth();
    const Qt::ScrollBarPolicy policy = m_grid->verticalScrollBarPolicy();
    if (policy == Qt::ScrollBarAlwaysOn ||
        (policy == Qt::ScrollBarAsNeeded && m_grid->verticalHeader()->length() > room))
        width += m_grid->verticalScrollBar()->sizeHint().width();
    return width;
}

GridColumns* GridColumns::of(const QTableView* grid)
{
    return grid ? grid->findChild<GridColumns*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void GridColumns::stretch()
{
    if (m_stretching || m_stretchColumn < 0 || m_stretchColumn >= m_base.size())
        return;
    // Setting the width can resize the viewport, for instance when a scroll bar appears, and that
    // would call stretch again from within.
    m_stretching = true;
    int others = 0;
    for (int c = 0; c < m_base.size(); ++c)
        if (c != m_stretchColumn && !m_grid->isColumnHidden(c))
            others += m_grid->columnWidth(c);
    const int spare = m_grid->viewport()->width() - others;
    // With a viewport of 500, others at 320 and a base of 150 the column gets 180; at 400 only 80
    // is spare, so it stays at 150.
    m_grid->setColumnWidth(m_stretchColumn, qMax(m_base[m_stretchColumn], spare));
    m_stretching = false;
}

bool GridColumns::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched == m_grid->viewport())
        stretch();
    else if (event->type() == QEvent::FontChange && watched == m_grid->horizontalHeader())
        refit();
    return QObject::eventFilter(watched, event);
}
