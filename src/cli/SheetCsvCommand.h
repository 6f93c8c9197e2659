#pragma once

#include <QStringList>

// corvald-cli sheet export | import-csv: a sheet's remotes as a spreadsheet
// list and back.
namespace Cli {

int runSheetExport(const QStringList& args);
int runSheetImportCsv(const QStringList& args);

} // namespace Cli
