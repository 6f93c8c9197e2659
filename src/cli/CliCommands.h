#pragma once

#include <QStringList>

// The command families of corvald-cli; each returns the process exit code.
namespace Cli {

enum ExitCode
{
    ExitOk = 0,
    ExitFailure = 1,
    ExitDiffer = 1,   // diff: the two sides differ (nothing is written by a diff)
    ExitBadFile = 2,  // a file the reader rejects, or a security change the receiver's rules refuse
    ExitPin = 3,      // a missing or wrong PIN
    ExitLink = 4,     // the link failed
    ExitVerify = 5,   // the memory read back differs from what was written
    ExitCutShort = 6, // a whole write ended part-way: the receiver holds part of the sheet
    ExitUsage = 64,   // bad arguments
};

int runSheet(const QStringList& args);
int runPorts(const QStringList& args);
int runReceiver(const QStringList& args);
int runEvents(const QStringList& args);
int runSearch(const QStringList& args);
// search --serial N: the files that hold a remote.
bool isSerialSearch(const QStringList& args);
int runSerialSearch(const QStringList& args);
int runLanguage(const QStringList& args);
int runJournal(const QStringList& args);

} // namespace Cli
