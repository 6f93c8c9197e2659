/*
 * Picks between two folder layouts by one test on disk: whether the share folder next to the
 * program's own folder exists. The test is repeated on each call; nothing is cached.
 */
#include "platform/desktop/ProgramFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ProgramFiles {

namespace {

QString shareFolder(const QString& programFolder)
{
    // /opt/x/bin becomes /opt/x/share/corvald; cleanPath() folds the ".." as text, without
    // following symlinks.
    return QDir::cleanPath(programFolder + QStringLiteral("/../share/corvald"));
}

} // namespace

bool installed(const QString& programFolder)
{
    return QFileInfo(shareFolder(programFolder)).isDir();
}

QString folder(Kind kind, const QString& programFolder)
{
    const QString beside = QDir::cleanPath(programFolder);
    const bool isInstalled = installed(programFolder);
    switch (kind) {
    case Kind::Languages:
        return isInstalled ? shareFolder(programFolder) + QStringLiteral("/languages") : beside;
    case Kind::Manual:
        return (isInstalled ? shareFolder(programFolder) : beside) + QStringLiteral("/manual");
    case Kind::Modules:
        return isInstalled ? QDir::cleanPath(programFolder + QStringLiteral("/../lib/corvald")) : beside;
    }
    // Reached only by a value outside the enumerators.
    return beside;
}

QString folder(Kind kind)
{
    return folder(kind, QCoreApplication::applicationDirPath());
}

} // namespace ProgramFiles
