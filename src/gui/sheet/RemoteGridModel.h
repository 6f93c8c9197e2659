#pragma once

#include "gui/sheet/SheetGridModel.h"

// The 704 remote slots of the sheet, one per row, read straight from the sheet.
// Column 0 is the position ("Nr p."); the grid keeps no data of its own.
class RemoteGridModel : public SheetGridModel
{
    Q_OBJECT

public:
    static constexpr int ColumnCount = 8;

    explicit RemoteGridModel(const SheetDocument& document, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    static QStringList defaultHeaders();
    static const int* defaultWidths(); // ColumnCount entries
};
