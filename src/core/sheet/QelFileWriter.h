#pragma once

#include <QByteArray>
#include <QString>

#include "core/sheet/QelFormat.h"

class SettingsSheet;

// Writes a sheet as a settings file (.qel): the header, 704 remote entries,
// 4 channel entries, 704 remote descriptions, 4 channel descriptions and the
// identifier. Marked flags are never written.
//
// The file is written to a temporary file beside the target and replaces it
// only when everything was written, so a failed save leaves the previous
// file as it was.
class QelFileWriter
{
public:
    // The size of the file of an empty sheet (and of every file we write
    // whose texts are all empty).
    static constexpr qsizetype EmptySheetSize = 26170;

    // True on success; otherwise *error (when given) gets the error text (in
    // the current language), which ends with the file-name line and the path.
    static bool write(const QString& path, const SettingsSheet& sheet, QString* error = nullptr);
    // The same with the failure kept as its message and arguments (path set),
    // for a caller that words it itself.
    static bool write(const QString& path, const SettingsSheet& sheet, QelFormat::Error& error);
    // The file's bytes.
    static QByteArray toBytes(const SettingsSheet& sheet);
};
