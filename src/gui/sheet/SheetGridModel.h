#pragma once

#include <QAbstractTableModel>
#include <QStringList>

class SettingsSheet;

// What the sheet's grids share: a fixed number of rows and columns read
// straight from the sheet, and column titles a language file may replace.
// The grids keep no data of their own; subclasses give the cells.
class SheetGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    SheetGridModel(const SettingsSheet& sheet, int rows, const QStringList& headers,
                   QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Column titles; a list of another length is ignored.
    void setHeaders(const QStringList& headers);

    // The sheet changed as a whole: every cell is read again.
    void refresh();

protected:
    bool inRange(const QModelIndex& index) const;
    const SettingsSheet& m_sheet;

private:
    int m_rows;
    QStringList m_headers;
};
