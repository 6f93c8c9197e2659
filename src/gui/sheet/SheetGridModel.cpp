/*
 * Gives the sheet's grids their table shape, titles and change signals, while subclasses supply
 * the cells. The row count is fixed at construction and the column count is the number of titles.
 */
#include "gui/sheet/SheetGridModel.h"

#include "core/sheet/SheetDocument.h"

SheetGridModel::SheetGridModel(const SheetDocument& document, int rows, const QStringList& headers,
                               QObject* parent)
    : QAbstractTableModel(parent), m_document(document), m_rows(rows), m_headers(headers)
{
}

int SheetGridModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells of a table have no children.
    return parent.isValid() ? 0 : m_rows;
}

int SheetGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_headers.size());
}

QVariant SheetGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < m_headers.size())
        return m_headers[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

void SheetGridModel::setHeaders(const QStringList& headers)
{
    // Another length would change columnCount() without the views being told.
    if (headers.size() != m_headers.size())
        return;
    m_headers = headers;
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, int(m_headers.size()) - 1);
}

void SheetGridModel::rowsChanged(int first, int last)
{
    // In a grid of 704 rows, 700 to 900 becomes 700 to 703. A range wholly outside ends with first
    // above last and is dropped.
    first = qMax(first, 0);
    last = qMin(last, m_rows - 1);
    if (first > last || m_headers.isEmpty())
        return;
    Q_EMIT dataChanged(index(first, 0), index(last, int(m_headers.size()) - 1));
}

bool SheetGridModel::inRange(const QModelIndex& index) const
{
    return index.isValid() && index.row() < m_rows && index.column() < m_headers.size();
}
