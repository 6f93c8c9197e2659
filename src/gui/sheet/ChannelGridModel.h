#pragma once

#include "gui/sheet/SheetGridModel.h"

// The sheet's four channels, one per row, read straight from the sheet.
class ChannelGridModel : public SheetGridModel
{
    Q_OBJECT

public:
    static constexpr int ColumnCount = 4;

    explicit ChannelGridModel(const SheetDocument& document, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    static QStringList defaultHeaders();
    static const int* defaultWidths(); // ColumnCount entries
};
