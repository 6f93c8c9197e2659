#pragma once

#include "gui/sheet/SheetGridModel.h"

// The 704 remote slots of the sheet, one per row, read straight from the sheet.
// Column 0 is the position ("Nr p."); the grid keeps no data of its own.
// The display texts also serve screen readers and the find bar; the grid
// draws the buttons' channels and the copy lock as pictures from the roles.
class RemoteGridModel : public SheetGridModel
{
    Q_OBJECT

public:
    static constexpr int ColumnCount = 8;
    static constexpr int FirstButtonColumn = 3;
    static constexpr int CopyLockColumn = 7;

    enum Role
    {
        MarkedRole = Qt::UserRole + 1, // bool, every column
        OccupiedRole,                  // bool, every column: the slot holds a remote
        ChannelsRole,                  // int 0..15, button columns: the channels the button switches
        CopyLockRole,                  // bool, copy-lock column
    };

    explicit RemoteGridModel(const SheetDocument& document, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    static QStringList defaultHeaders();
    static const int* defaultWidths(); // ColumnCount entries
};
