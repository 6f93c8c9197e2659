#pragma once

#include <QAbstractTableModel>
#include <QStringList>

class SheetDocument;

// What the sheet's grids share: a fixed number of rows and columns read
// straight from the sheet document, and column titles a language file may
// replace. The grids keep no data of their own and follow the document's
// change signals; subclasses give the cells.
class SheetGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    SheetGridModel(const SheetDocument& document, int rows, const QStringList& headers,
                   QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Column titles; a list of another length is ignored.
    void setHeaders(const QStringList& headers);

protected:
    bool inRange(const QModelIndex& index) const;
    // Rows first..last are read again (clamped to the grid).
    void rowsChanged(int first, int last);
    const SheetDocument& m_document;

private:
    int m_rows;
    QStringList m_headers;
};
