#pragma once

#include <QByteArray>
#include <QChar>

#include "core/sheet/SheetCsvColumns.h"

class SettingsSheet;

// A sheet's remotes as a spreadsheet list: a header row, then one row per
// occupied slot (every slot with all), the fields as the grid shows them.
// UTF-8 with a byte-order mark, CRLF line ends, quotes only where a field
// needs them (RFC 4180), so a spreadsheet opens it with its Polish letters.
namespace SheetCsvExport {

QByteArray write(const SettingsSheet& sheet, const SheetCsvColumns::Names& names, QChar separator = u';',
                 bool all = false);

// A field quoted when it holds the separator, a quote, a line break or
// spaces at either end.
QString field(const QString& text, QChar separator);

} // namespace SheetCsvExport
