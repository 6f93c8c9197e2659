/*
 * Serves the search results to a table view from the model's own copy of the list. Row r shows the
 * result at position r without any sorting here, so a row number also picks the same result from
 * the list. Setting new results resets the model, after which attached views ask again for its
 * sizes, cells and headers.
 */
#include "gui/search/ScanResultsModel.h"

#include <QGuiApplication>
#include <QPalette>

#include "core/language/Texts.h"
#include "core/search/ScoreText.h"

const int* ScanResultsModel::defaultWidths()
{
    static const int widths[ColumnCount] = {24, 60, 300};
    return widths;
}

void ScanResultsModel::setResults(const QList<ScanResult>& results)
{
    // The reset pair makes views drop their old indexes and selection. Swapping the list outside
    // it would leave them pointing at rows that may be gone.
    beginResetModel();
    m_results = results;
    endResetModel();
}

int ScanResultsModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has rows, and a cell asked as a parent has none.
    return parent.isValid() ? 0 : int(m_results.size());
}

int ScanResultsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ScanResultsModel::data(const QModelIndex& index, int role) const
{
    // Must come before at(), which takes only a row inside the list.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ScanResult& result = m_results.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case NumberColumn:
            // Counted from 1: list position 0 shows as "1".
            return QString::number(index.row() + 1);
        case ScoreColumn:
            return ScoreText(result.score);
        case PathColumn:
            return result.path;
        }
        break;
    case Qt::ToolTipRole:
        if (index.column() == PathColumn)
            return result.path;
        break;
    case Qt::TextAlignmentRole:
        if (index.column() != PathColumn)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        break;
    case Qt::BackgroundRole:
        // The row number reads as the grid's fixed column.
        if (index.column() == NumberColumn)
            return QGuiApplication::palette().button();
        break;
    }
    return {};
}

QVariant ScanResultsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case NumberColumn:
        return Texts::text(157);
    case ScoreColumn:
        return Texts::text(158);
    case PathColumn:
        return Texts::text(159);
    }
    return {};
}
