// corvald-cli sheet report FILE --pdf OUT: the sheet's printed report as a PDF.
#include "cli/SheetReportCommand.h"

#include <QDateTime>

#include <cstring>

#include "cli/CliArguments.h"
#include "cli/CliCommands.h"
#include "cli/CliOutput.h"
#include "cli/SettingsFileReading.h"
#include "core/report/ReportContent.h"
#include "core/sheet/SettingsSheet.h"

#ifdef CORVALD_CLI_REPORT
#include <QGuiApplication>

#include "paint/ReportPdf.h"
#endif

namespace {

const char ReportHelp[] = "usage: corvald-cli sheet report FILE --pdf OUT\n"
                          "\n"
                          "Writes the printed report of the settings file FILE (its remotes with their\n"
                          "buttons and copy locks, its channels with their modes) to the PDF file OUT,\n"
                          "A4 pages as the program prints them. Needs no display. OUT is replaced only\n"
                          "once the new file is whole.\n"
                          "\n"
                          "Exit codes:\n"
                          "  0    done\n"
                          "  1    FILE is rejected or OUT cannot be written (the reason on stderr)\n"
                          "  64   bad arguments\n";

using CliOutput::out;
using CliOutput::usageError;

} // namespace

std::unique_ptr<QCoreApplication> Cli::makeApplication(int& argc, char** argv)
{
#ifdef CORVALD_CLI_REPORT
    // Runs on the raw arguments because no application object exists yet to decode them. The count
    // is tested first, so argv[1] and argv[2] are read only when present: "corvald-cli sheet
    // report a --pdf b" has argc 6 and matches, "corvald-cli sheet" has 2 and falls through.
    if (argc >= 3 && std::strcmp(argv[1], "sheet") == 0 && std::strcmp(argv[2], "report") == 0) {
        // The report is painted on no screen: whatever display the user has
        // (or has not) plays no part.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Qt picks its platform plugin while this object is constructed, so the variable above has
        // to be set before it. Qt also keeps the reference to argc, which must outlive the
        // application.
        return std::make_unique<QGuiApplication>(argc, argv);
    }
#endif
    return std::make_unique<QCoreApplication>(argc, argv);
}

int Cli::runSheetReport(const QStringList& args)
{
    CliArguments parsed({QStringLiteral("pdf")});
    switch (parsed.parse(args)) {
    case CliArguments::Help:
        out(QString::fromUtf8(ReportHelp));
        return ExitOk;
    case CliArguments::Version:
        out(CliArguments::versionText());
        return ExitOk;
    case CliArguments::Error:
        return usageError(QStringLiteral("sheet report: %1").arg(parsed.problem()), ReportHelp);
    case CliArguments::Run:
        break;
    }
    const QStringList& positional = parsed.positional();
    // Exactly one FILE is accepted. With two or more, value(1) names the second, the first one too
    // many.
    if (positional.size() != 1)
        return usageError(
            positional.isEmpty()
                ? QStringLiteral("sheet report: missing FILE")
                : QStringLiteral("sheet report: unexpected argument '%1'").arg(positional.value(1)),
            ReportHelp);
    const QString pdf = parsed.value(QStringLiteral("pdf"));
    // A missing option and an empty value are refused alike, before FILE is opened.
    if (!parsed.has(QStringLiteral("pdf")) || pdf.isEmpty())
        return usageError(QStringLiteral("sheet report: missing --pdf OUT"), ReportHelp);

    SettingsSheet sheet;
    // On failure nothing is printed here, unlike the write below, which adds its own message.
    if (!SettingsFileReading::read(QStringLiteral("sheet report"), positional.first(), sheet))
        return ExitFailure;
#ifdef CORVALD_CLI_REPORT
    // The content is prepared in full before the PDF is written, stamped with the moment of this
    // call.
    const ReportContent content =
        ReportContent::prepare(ReportLayout::sheetReport(), sheet, QDateTime::currentDateTime());
    QString error;
    if (!ReportPdf::write(content, pdf, &error)) {
        CliOutput::error(QStringLiteral("cannot write %1: %2").arg(pdf, error));
        return ExitFailure;
    }
    return ExitOk;
#else
    // A build without painting still checks the arguments and reads FILE first, so bad arguments
    // end as a usage error and only a good command line gets this far.
    CliOutput::error(
        QStringLiteral("sheet report: this build has no report painting (built without Qt Gui)"));
    return ExitFailure;
#endif
}
