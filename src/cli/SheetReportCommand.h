#pragma once

#include <QCoreApplication>
#include <QStringList>

#include <memory>

// corvald-cli sheet report: a settings file's report as a PDF file.
namespace Cli {

// The application for the command line argv: a GUI application on the
// offscreen platform for a report (fonts and painting need one, a display
// does not), else the core application.
std::unique_ptr<QCoreApplication> makeApplication(int& argc, char** argv);

int runSheetReport(const QStringList& args);

} // namespace Cli
