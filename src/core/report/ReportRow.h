#pragma once

#include <QStringList>

// One printed band: which band of the layout, its texts with their values
// filled in, and for a table's row the row of that table's header, printed
// again at the top of each page the table continues on.
struct ReportRow
{
    int band = -1;
    int headerRow = -1;
    QStringList texts;
};
