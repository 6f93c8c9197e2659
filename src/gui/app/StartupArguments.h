#pragma once

#include <QString>
#include <QStringList>

// What the command line asks of the program: ports to list beside the
// programmers found by USB identity ("--port PATH", repeatable) and a
// settings file to load once the window is shown (the last argument, only
// when it is an absolute path; anything else is ignored without a word).
struct StartupArguments
{
    QStringList ports;
    QString settingsFile;

    // arguments as QCoreApplication::arguments() gives them (program first).
    static StartupArguments parse(const QStringList& arguments);
    // A drive-letter path ("C:...") on Windows, a path from the root elsewhere.
    static bool isAbsoluteSettingsPath(const QString& argument);
};
