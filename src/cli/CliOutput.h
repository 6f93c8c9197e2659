#pragma once

#include <QString>

// What corvald-cli prints. Every error line reads "corvald-cli: text", the
// text starting in lower case and without a closing period, whoever wrote it.
namespace CliOutput {

void out(const QString& text);
void err(const QString& text);
// One error line in the house style (see above).
void error(const QString& text);
QString styled(const QString& text);
// A bad command line: the problem as an error line, then the command's help;
// returns the exit code for bad arguments.
int usageError(const QString& problem, const QString& help);
int usageError(const QString& problem, const char* help);
// Sets up stdout and stderr before anything is written (on Windows: no
// line-end translation, UTF-8 in the console).
void prepareStreams();

// Progress goes to stderr only when it is a terminal.
bool progressWanted();

} // namespace CliOutput
