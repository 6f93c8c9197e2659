// corvald-cli: command-line access to the core. Each command lives in its own
// file; this entry only dispatches.
#include <QCoreApplication>

#include <cstdio>
#include <cstring>

#include "cli/CliCommands.h"
#include "cli/CliOutput.h"
#include "cli/SheetReportCommand.h"

namespace {

// The caller picks the stream: stdout when help was asked for, stderr when the command line was
// wrong, so that piped output stays free of usage text.
void printUsage(std::FILE* to)
{
    std::fputs("usage: corvald-cli COMMAND [ARGS...]\n"
               "\n"
               "commands:\n"
               "  sheet show FILE [--json]     print a settings file\n"
               "  sheet new FILE               write an empty settings sheet\n"
               "  sheet import JSON FILE       write a settings file from its JSON form\n"
               "  sheet merge SHEET FILE --out OUT [--replace all|none]\n"
               "                               merge a settings file into a sheet\n"
               "  sheet report FILE --pdf OUT  write a settings file's printed report as PDF\n"
               "  sheet export FILE --csv OUT  write a settings file's remotes as a spreadsheet list\n"
               "  sheet import-csv SHEET LIST --out OUT\n"
               "                               add a spreadsheet list's remotes to a sheet\n"
               "  sheet diff A B [--json]      what differs between two settings files\n"
               "  ports                        list the programmers' ports\n"
               "  receiver info|read|write|press|monitor|security|reset|diff\n"
               "                               a receiver through its programmer\n"
               "  events show LOG [--last N] [--json]\n"
               "                               the last events of an events log\n"
               "  search (--sheet FILE | --receiver) PATH...\n"
               "                               the settings files best matching a sheet\n"
               "  search --serial N PATH...    the settings files holding a remote\n"
               "  language template|check      the translators' tools for language files\n"
               "  journal [--identifier TEXT] [--since DATE] [--json]\n"
               "                               the journal of writes to receivers\n"
               "\n"
               "Run 'corvald-cli COMMAND --help' for a command's options.\n",
               to);
}

} // namespace

int main(int argc, char** argv)
{
    // Comes before anything in this function that can print.
    CliOutput::prepareStreams();
    // Owns the application until main returns, so it exists for as long as the command runs. Its
    // kind depends on argv, which is why it is chosen before the command is looked up.
    const std::unique_ptr<QCoreApplication> app = Cli::makeApplication(argc, argv);
    QStringList args = app->arguments();
    // Drops the program name, leaving the command in front.
    args.removeFirst();
    if (args.isEmpty()) {
        CliOutput::error(QStringLiteral("missing COMMAND"));
        printUsage(stderr);
        return Cli::ExitUsage;
    }
    // Taking the command off the list leaves each handler only its own words: "sheet report a
    // --pdf b" reaches runSheet as "report a --pdf b".
    const QString command = args.takeFirst();
    // These options count only as the first word; in "sheet --help" the option is passed on to
    // runSheet.
    if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
        printUsage(stdout);
        return Cli::ExitOk;
    }
    if (command == QLatin1String("--version")) {
        std::printf("corvald-cli %s\n", CORVALD_VERSION);
        return Cli::ExitOk;
    }
    // Commands match by exact, case-sensitive spelling, and the handler's return value becomes the
    // exit code of the process.
    if (command == QLatin1String("sheet"))
        return Cli::runSheet(args);
    if (command == QLatin1String("ports"))
        return Cli::runPorts(args);
    if (command == QLatin1String("receiver"))
        return Cli::runReceiver(args);
    if (command == QLatin1String("events"))
        return Cli::runEvents(args);
    if (command == QLatin1String("search"))
        return Cli::runSearch(args);
    if (command == QLatin1String("language"))
        return Cli::runLanguage(args);
    if (command == QLatin1String("journal"))
        return Cli::runJournal(args);
    // Reached when no command matched. A leading dash only changes the wording: "--foo" is an
    // unknown option, "foo" an unknown command, and so is an empty word.
    CliOutput::error(command.startsWith(u'-') ? QStringLiteral("unknown option '%1'").arg(command)
                                              : QStringLiteral("unknown command '%1'").arg(command));
    printUsage(stderr);
    return Cli::ExitUsage;
}
