#pragma once

#include <QString>

// Where the program's own files are (manual/, *.lng): the executable's folder,
// or ../share/corvald beside it when the program is installed.
namespace ProgramFolder {

QString path();

} // namespace ProgramFolder
