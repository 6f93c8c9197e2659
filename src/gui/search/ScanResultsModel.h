#pragma once

#include <QAbstractTableModel>
#include <QList>

#include "core/search/ScanResult.h"

// The search's results as the results list shows them: the row number, the
// match and the file's full path, one row per result in the results' order.
class ScanResultsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        NumberColumn,
        ScoreColumn,
        PathColumn,
        ColumnCount
    };

    using QAbstractTableModel::QAbstractTableModel;

    // The designed widths of the columns.
    static const int* defaultWidths();

    void setResults(const QList<ScanResult>& results);
    const QList<ScanResult>& results() const { return m_results; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<ScanResult> m_results;
};
