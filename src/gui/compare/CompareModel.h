#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>

#include "core/compare/ComparisonRows.h"
#include "core/compare/ComparisonSide.h"
#include "core/compare/SheetComparison.h"

// The differences of two sides, one field a row, side by side: position,
// field, the first side's value, the second side's. Texts are made only for
// the rows shown, so a whole sheet of differences opens at once.
class CompareModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        PositionColumn,
        FieldColumn,
        FirstColumn,
        SecondColumn,
        ColumnCount
    };

    explicit CompareModel(QObject* parent = nullptr);

    // Compares first with second; the names head their columns.
    void compare(ComparisonSide first, ComparisonSide second, const QString& firstName,
                 const QString& secondName);
    // No sides, no rows; the columns named as given.
    void clear(const QString& firstName = {}, const QString& secondName = {});

    const SheetComparison& comparison() const { return m_comparison; }
    const ComparisonSide& first() const { return m_first; }
    const ComparisonSide& second() const { return m_second; }
    // The row's line; nullptr outside the rows.
    const ComparisonRow* line(int row) const;
    // The slot a row is about, -1 for a row that is no slot's.
    int slotOf(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    ComparisonSide m_first;
    ComparisonSide m_second;
    QString m_firstName;
    QString m_secondName;
    SheetComparison m_comparison;
    QList<ComparisonRow> m_rows;
};
