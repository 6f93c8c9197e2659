#pragma once

#include <QStringList>

// corvald-cli sheet diff: two settings files compared.
namespace Cli {

int runSheetDiff(const QStringList& args);

} // namespace Cli
