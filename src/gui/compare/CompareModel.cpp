/*
 * Presents the comparison of two sheets as a read-only table. Each compare or clear replaces the
 * sides, their comparison, the rows and the column names together inside one model reset, so views
 * never see a mix of old and new. The rows only say what differs; the cell texts are made on
 * request from the two sides kept here.
 */
#include "gui/compare/CompareModel.h"

#include <utility>

#include "core/compare/ComparisonTexts.h"

CompareModel::CompareModel(QObject* parent) : QAbstractTableModel(parent) {}

void CompareModel::compare(ComparisonSide first, ComparisonSide second, const QString& firstName,
                           const QString& secondName)
{
    beginResetModel();
    m_first = std::move(first);
    m_second = std::move(second);
    // Compares the members, as the parameters have just been moved from.
    m_comparison = SheetComparison::compare(m_first, m_second);
    m_rows = ComparisonRows(m_comparison);
    m_firstName = firstName;
    m_secondName = secondName;
    endResetModel();
    // Columns 0 to 3: the names of the two sides are header texts and may have changed.
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

void CompareModel::clear(const QString& firstName, const QString& secondName)
{
    beginResetModel();
    m_first = {};
    m_second = {};
    m_comparison = {};
    m_rows.clear();
    m_firstName = firstName;
    m_secondName = secondName;
    endResetModel();
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

// The pointer leads into m_rows, so it must not be kept past the next compare() or clear().
const ComparisonRow* CompareModel::line(int row) const
{
    return row >= 0 && row < m_rows.size() ? &m_rows[row] : nullptr;
}

int CompareModel::slotOf(int row) const
{
    const ComparisonRow* l = line(row);
    return l && l->kind == ComparisonRow::Kind::Slot ? l->index : -1;
}

int CompareModel::rowCount(const QModelIndex& parent) const
{
    // A table has no child rows: below a valid index the count is 0.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CompareModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CompareModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.model() != this || role != Qt::DisplayRole)
        return {};
    const ComparisonRow* l = line(index.row());
    if (!l)
        return {};
    switch (index.column()) {
    case PositionColumn:
        return ComparisonTexts::position(*l);
    case FieldColumn:
        return ComparisonTexts::field(*l);
    case FirstColumn:
        return ComparisonTexts::value(*l, m_first);
    case SecondColumn:
        return ComparisonTexts::value(*l, m_second);
    default:
        return {};
    }
}

QVariant CompareModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers and other roles keep Qt's defaults, so rows are numbered from 1.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case PositionColumn:
        return ComparisonTexts::positionHeader();
    case FieldColumn:
        return ComparisonTexts::fieldHeader();
    case FirstColumn:
        return m_firstName;
    case SecondColumn:
        return m_secondName;
    default:
        return {};
    }
}
