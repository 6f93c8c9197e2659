#pragma once

#include <QAbstractTableModel>
#include <QStringList>

class SettingsSheet;

// The sheet's four channels, one per row, read straight from the sheet.
class ChannelGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int ColumnCount = 4;

    explicit ChannelGridModel(const SettingsSheet& sheet, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void setHeaders(const QStringList& headers);
    static QStringList defaultHeaders();
    static const int* defaultWidths(); // ColumnCount entries

    void refresh();

private:
    const SettingsSheet& m_sheet;
    QStringList m_headers;
};
