#pragma once

#include <QString>

// Process creation the way the driver installer expects it: the program's path
// as the application name and a command line of its own that does not repeat
// that path (" -remove"), which QProcess cannot give (it always puts the
// program first).
namespace WindowsProcess {

// Starts application with commandLine, inheriting no handles, this process's
// environment and current folder; waits for it to end with no time limit.
// False when it could not be started.
bool runAndWait(const QString& application, const QString& commandLine);

// A message box with no owner window and the error icon.
void showError(const QString& caption, const QString& text);

} // namespace WindowsProcess
