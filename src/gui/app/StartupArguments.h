#pragma once

#include <QString>
#include <QStringList>

// What the command line asks of the program: ports to list beside the
// programmers found by USB identity ("--port PATH", repeatable) and a
// settings file to load once the window is shown (the last argument, only
// when it is an absolute path; anything else is ignored without a word); or
// only the usage or the version, answered before any window exists.
struct StartupArguments
{
    QStringList ports;
    QString settingsFile;
    bool help = false;    // "-h" or "--help": print usage() and end
    bool version = false; // "-v" or "--version": print the version and end

    // The text "--help" prints.
    static QString usage();

    // arguments as QCoreApplication::arguments() gives them (program first).
    static StartupArguments parse(const QStringList& arguments);
    // A drive-letter path ("C:...") on Windows, a path from the root elsewhere.
    static bool isAbsoluteSettingsPath(const QString& argument);
};
