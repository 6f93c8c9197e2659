#pragma once

#include <QString>

#include "core/sheet/QelFormat.h"

class QelFileReader;
class SettingsSheet;

// Every corvald-cli command that reads a settings file reads it here, so a
// file it cannot use is told the same way everywhere, in English and on one
// line: "corvald-cli: sheet show: FILE: no such file". The reader's own text
// is the window's (in its language, over several lines) and stays its own.
namespace SettingsFileReading {

// Reads path into sheet; false after the error line, "COMMAND: PATH: reason".
bool read(const QString& command, const QString& path, SettingsSheet& sheet, QelFileReader& reader);
bool read(const QString& command, const QString& path, SettingsSheet& sheet);

// "PATH: reason" for the reader's error on path.
QString problem(const QString& path, const QelFormat::Error& error);
// "PATH: reason" for the writer's error (QelFileWriter) on path.
QString writeProblem(const QString& path, const QelFormat::Error& error);

} // namespace SettingsFileReading
