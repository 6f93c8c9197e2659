/*
 * Finds the folder with the program's own files, looking at the disk afresh on each call.
 */
#include "gui/app/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ProgramFolder {

QString path()
{
    const QString exeFolder = QCoreApplication::applicationDirPath();
    // For example, /usr/bin gives /usr/share/corvald. A manual entry beside the executable takes
    // precedence over it.
    const QString installed = QDir::cleanPath(exeFolder + QStringLiteral("/../share/corvald"));
    if (!QFileInfo::exists(exeFolder + QStringLiteral("/manual")) && QFileInfo(installed).isDir())
        return installed;
    return exeFolder;
}

} // namespace ProgramFolder
