#pragma once

#include <QAbstractTableModel>
#include <QStringList>

class SettingsSheet;

// The 704 remote slots of the sheet, one per row, read straight from the sheet.
// Column 0 is the position ("Nr p."); the grid keeps no data of its own.
class RemoteGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int ColumnCount = 8;

    explicit RemoteGridModel(const SettingsSheet& sheet, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Column titles, replaceable by a language file.
    void setHeaders(const QStringList& headers);
    static QStringList defaultHeaders();
    static const int* defaultWidths(); // ColumnCount entries

    // The sheet changed as a whole: every cell is read again.
    void refresh();

private:
    const SettingsSheet& m_sheet;
    QStringList m_headers;
};
