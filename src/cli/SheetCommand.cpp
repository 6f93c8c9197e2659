// corvald-cli sheet show | new | import | merge: settings files from the command line.
#include <QFile>

#include <memory>
#include <utility>

#include "cli/CliArguments.h"
#include "cli/CliCommands.h"
#include "cli/CliOutput.h"
#include "cli/DiffCommand.h"
#include "cli/SettingsFileReading.h"
#include "cli/SheetCsvCommand.h"
#include "cli/SheetReportCommand.h"
#include "core/search/SheetMerge.h"
#include "core/sheet/QelFileReader.h"
#include "core/sheet/QelFileWriter.h"
#include "core/sheet/SerialWord.h"
#include "core/sheet/SettingsSheet.h"
#include "core/sheet/SheetJson.h"
#include "core/shell/BoundedRead.h"

namespace {

// Shown when runSheet finds no command to run, and for help on sheet itself. It also lists the
// four commands that are handed to other functions, so a command added in either place needs a
// line here.
const char SheetHelp[] =
    "usage: corvald-cli sheet COMMAND [ARGS...]\n"
    "\n"
    "Settings files (.qel):\n"
    "  show FILE [--json]     print a settings file, readable or as JSON\n"
    "  new FILE               write an empty settings sheet\n"
    "  import JSON FILE       write a settings file from its JSON form\n"
    "  merge SHEET FILE --out OUT [--replace all|none]\n"
    "                         merge a settings file into a sheet\n"
    "  report FILE --pdf OUT  write the printed report of a settings file as PDF\n"
    "  export FILE --csv OUT  write the remotes of a settings file as a spreadsheet list\n"
    "  import-csv SHEET LIST --out OUT [--into slots|free]\n"
    "                         add the remotes of a spreadsheet list to a sheet\n"
    "  diff A B [--json]      what differs between two settings files\n"
    "\n"
    "Run 'corvald-cli sheet COMMAND --help' for more.\n";

const char ShowHelp[] = "usage: corvald-cli sheet show FILE [--json]\n"
                        "\n"
                        "Prints the settings file FILE: a readable summary, or with --json its JSON\n"
                        "form (UTF-8) that 'sheet import' turns back into the same file. \"remotes\"\n"
                        "lists, in slot order, every slot that is not a cleared slot.\n"
                        "\n"
                        "Exit codes:\n"
                        "  0    done\n"
                        "  2    FILE is rejected (the reason on stderr)\n"
                        "  64   bad arguments\n";

const char NewHelp[] = "usage: corvald-cli sheet new FILE\n"
                       "\n"
                       "Writes the empty settings sheet (704 cleared slots, 4 cleared channels,\n"
                       "no identifier) to FILE, replacing it.\n"
                       "\n"
                       "Exit codes:\n"
                       "  0    done\n"
                       "  1    FILE cannot be written\n"
                       "  64   bad arguments\n";

const char ImportHelp[] = "usage: corvald-cli sheet import JSON FILE\n"
                          "\n"
                          "Writes the settings file FILE from JSON (a file, or - for standard input)\n"
                          "in the form 'sheet show --json' prints. Slots and channels not listed are\n"
                          "cleared; missing fields take the cleared values; \"serialWord\" wins over\n"
                          "\"serial\" and \"multi\". A text longer than its field (identifier and remote\n"
                          "descriptions 255 characters, channel descriptions 200), a character that\n"
                          "code page 1250 cannot hold or a value out of range is an error, and then\n"
                          "nothing is written.\n"
                          "\n"
                          "Exit codes:\n"
                          "  0    done\n"
                          "  1    FILE cannot be written\n"
                          "  2    the JSON cannot be read or is not valid\n"
                          "  64   bad arguments\n";

// The default of none described here is set in merge, where an empty replace value becomes "none".
const char MergeHelp[] = "usage: corvald-cli sheet merge SHEET FILE --out OUT [--replace all|none]\n"
                         "\n"
                         "Merges the settings file FILE into the sheet SHEET as the description search does\n"
                         "with the file chosen: what matches is taken over (so descriptions come back; each\n"
                         "remote keeps SHEET's counter), what differs is replaced with --replace all, and\n"
                         "kept with --replace none (the default). A remote of FILE already in an earlier\n"
                         "slot of the sheet is left out with a warning on stderr. The identifier becomes\n"
                         "FILE's. The result is written to OUT, which may be SHEET itself; OUT is replaced\n"
                         "only when written whole.\n"
                         "\n"
                         "Exit codes:\n"
                         "  0    done\n"
                         "  1    OUT cannot be written\n"
                         "  2    SHEET or FILE is rejected\n"
                         "  64   bad arguments\n";

using CliOutput::err;
using CliOutput::out;
using CliOutput::usageError;

// A command's words split into positional arguments and its flag.
struct Arguments
{
    // What remains of the words after the options are taken out. Each command checks the count
    // itself, because the parser does not know how many it needs.
    QStringList positional;
    // Can only become true for show, the one command that declares the flag.
    bool json = false;
    // Empty when the option was not given, which merge rejects.
    QString out;     // merge
    // Empty when the option was not given, which merge reads as none.
    QString replace; // merge
};

// The order of the tests matters: Transient wins over Time, so a momentary channel never shows a
// time even if one is stored. After that, a Time of 0 means the channel has no time limit and is
// bistable.
QString modeText(const ChannelRecord& c)
{
    if (c.Transient)
        return QStringLiteral("momentary");
    if (c.Time == 0)
        return QStringLiteral("bistable");
    // Time counts tenths of a second, so 25 gives "monostable 2.5 s". Dividing by 10.0 and not 10
    // keeps the fraction.
    return QStringLiteral("monostable %1 s").arg(c.Time / 10.0, 0, 'f', 1);
}

// Button b's channels as digits ("13" = channels 1 and 3), "-" for none.
QString buttonText(std::uint16_t channels)
{
    // Bit 0 stands for channel 1, bit 3 for channel 4. The value 5 has bits 0 and 2 set and gives
    // "13"; 0 gives "-". Higher bits are ignored, so a value with only those set also gives "-".
    QString text;
    for (int c = 0; c < 4; ++c)
        if (channels & (1u << c))
            text += QChar(u'1' + c);
    return text.isEmpty() ? QStringLiteral("-") : text;
}

// Builds the whole text before anything is printed. The reader must be the one that has just read
// this sheet, since the version comes from it and not from the sheet.
QString summary(const QString& path, const SettingsSheet& sheet, const QelFileReader& reader)
{
    QString s;
    s += QStringLiteral("File:        %1\n").arg(path);
    s += QStringLiteral("Version:     %1").arg(reader.version());
    // The version line above has no line break yet, so that this note can follow on the same line.
    // The next piece therefore starts with the break.
    if (reader.newerVersion())
        s += QStringLiteral(" (newer than this program's; some settings may have been read wrongly)");
    s += QStringLiteral("\nIdentifier:  %1\n\nChannels\n").arg(sheet.Identifier.toString());
    s += QStringLiteral("  #  Mode                Double press  Description\n");
    for (std::size_t i = 0; i < sheet.Channels.size(); ++i) {
        const ChannelRecord& c = sheet.Channels[i];
        // A momentary channel gets "-" whatever its DoublePress holds, so a stored value that does
        // not apply is not shown as a setting.
        const QString doublePress = c.Transient
                                        ? QStringLiteral("-")
                                        : (c.DoublePress ? QStringLiteral("yes") : QStringLiteral("no"));
        // The padding has to agree with the column titles above: 18 characters for the mode plus
        // two spaces, then 12 for the double press. "monostable 2.5 s" takes 16 of the 18.
        // leftJustified does not cut a longer text; it would push the later columns to the right.
        s += QStringLiteral("  %1  %2  %3  %4\n")
                 .arg(QString::number(i + 1), modeText(c).leftJustified(18), doublePress.leftJustified(12),
                      c.Description.toString());
    }
    s += QStringLiteral("\nRemotes: %1 of %2 slots in use\n")
             .arg(sheet.countOccupied())
             .arg(SettingsSheet::RemoteCount);
    // Rows are gathered apart from the main text so that the table's title line can be left out
    // when no slot is listed.
    QString rows;
    for (std::size_t slot = 0; slot < sheet.Remotes.size(); ++slot) {
        const RemoteRecord& r = sheet.Remotes[slot];
        // Uses the same test as the JSON side, not isEmpty. A slot can therefore be empty and
        // still get a row, with "(empty)" in place of its serial.
        if (!SheetJson::isListed(r))
            continue;
        QString buttons;
        // Five columns hold the longest text, "1234", and one space. That trailing space is also
        // why only a single space separates the buttons from the lock column in the format below.
        for (const std::uint16_t b : r.ButtonChannels)
            buttons += buttonText(b).leftJustified(5);
        const QString serial = r.isEmpty() ? QStringLiteral("(empty)") : FormatSerial(r.SerialWord);
        rows += QStringLiteral("  %1  %2  %3  %4 %5  %6\n")
                    .arg(QString::number(slot + 1).rightJustified(4), serial.leftJustified(14),
                         QString::number(r.Counter).rightJustified(7), buttons,
                         (r.isCopyLocked() ? QStringLiteral("yes") : QStringLiteral("no")).leftJustified(4),
                         r.Description.toString());
    }
    if (!rows.isEmpty())
        s += QStringLiteral("  Slot  Serial          Counter  Buttons 1-4          Lock  Description\n") +
             rows;
    return s;
}

// Reads one file and prints it in one of two forms. Nothing goes to the output until the read has
// succeeded, so a rejected file leaves only its error line.
int show(const Arguments& a)
{
    // With two or more arguments, value(1) is the first one too many, and it is the one named in
    // the message.
    if (a.positional.size() != 1)
        return usageError(
            a.positional.isEmpty()
                ? QStringLiteral("sheet show: missing FILE")
                : QStringLiteral("sheet show: unexpected argument '%1'").arg(a.positional.value(1)),
            ShowHelp);
    const QString path = a.positional.first();
    SettingsSheet sheet;
    // Kept here and not inside the read helper, because both output forms ask it afterwards for
    // the version and whether that is newer.
    QelFileReader reader;
    if (!SettingsFileReading::read(QStringLiteral("sheet show"), path, sheet, reader))
        return Cli::ExitBadFile;
    if (a.json)
        out(QString::fromUtf8(SheetJson::toJson(sheet, reader.version(), reader.newerVersion())));
    else
        out(summary(path, sheet, reader));
    return Cli::ExitOk;
}

// The shared last step of new, import and merge. A failed write becomes ExitFailure here, whereas
// input that cannot be used gives ExitBadFile in the callers, so a script can tell the two apart.
int writeSheet(const QString& command, const QString& path, const SettingsSheet& sheet)
{
    QelFormat::Error error;
    if (!QelFileWriter::write(path, sheet, error)) {
        CliOutput::error(command + QStringLiteral(": ") + SettingsFileReading::writeProblem(path, error));
        return Cli::ExitFailure;
    }
    return Cli::ExitOk;
}

// A default-constructed SettingsSheet is the empty sheet that the help describes, so there is
// nothing to fill in. No check is made for an existing FILE, which is replaced without a question.
int create(const Arguments& a)
{
    if (a.positional.size() != 1)
        return usageError(
            a.positional.isEmpty()
                ? QStringLiteral("sheet new: missing FILE")
                : QStringLiteral("sheet new: unexpected argument '%1'").arg(a.positional.value(1)),
            NewHelp);
    return writeSheet(QStringLiteral("sheet new"), a.positional.first(), SettingsSheet());
}

// Works in three stages, each of which must succeed before the next: read the bytes, turn them
// into a sheet, write the sheet. FILE is only touched in the last one, so bad JSON leaves an
// existing FILE as it was.
int import(const Arguments& a)
{
    if (a.positional.size() != 2)
        return usageError(
            a.positional.size() < 2
                ? QStringLiteral("sheet import: missing %1")
                      .arg(a.positional.isEmpty() ? QStringLiteral("JSON and FILE") : QStringLiteral("FILE"))
                : QStringLiteral("sheet import: unexpected argument '%1'").arg(a.positional.value(2)),
            ImportHelp);
    const QString jsonPath = a.positional[0];
    QFile file;
    // A lone "-" means standard input, so a real file of that name has to be given as "./-". In
    // the other branch the comma operator sets the name first and yields the result of open.
    const bool opened = jsonPath == QLatin1String("-")
                            ? file.open(stdin, QIODevice::ReadOnly)
                            : (file.setFileName(jsonPath), file.open(QIODevice::ReadOnly));
    QByteArray json;
    // A failed open is turned into the outcome of a failed read, so that one branch below reports
    // both, with the text that the file object holds. The size bound also applies to standard
    // input, whose length is not known beforehand.
    const BoundedRead::Outcome read =
        opened ? BoundedRead::readAll(file, SheetJson::MaxFileSize, &json) : BoundedRead::Outcome::Failed;
    // Needs its own branch: the device reported no error here, so errorString would have nothing
    // useful to say about the size.
    if (read == BoundedRead::Outcome::TooLarge) {
        CliOutput::error(QStringLiteral("sheet import: %1: %2")
                             .arg(jsonPath, BoundedRead::tooLargeText(SheetJson::MaxFileSize)));
        return Cli::ExitBadFile;
    }
    if (read == BoundedRead::Outcome::Failed) {
        CliOutput::error(QStringLiteral("cannot read %1: %2").arg(jsonPath, file.errorString()));
        return Cli::ExitBadFile;
    }
    SettingsSheet sheet;
    QString error;
    if (!SheetJson::fromJson(json, sheet, &error)) {
        CliOutput::error(QStringLiteral("%1: %2").arg(jsonPath, error));
        return Cli::ExitBadFile;
    }
    return writeSheet(QStringLiteral("sheet import"), a.positional[1], sheet);
}

// Loads both files, merges the second into the first in memory, and writes the result to OUT. All
// options are checked before either file is opened.
int merge(const Arguments& a)
{
    if (a.positional.size() != 2)
        return usageError(
            a.positional.size() < 2
                ? QStringLiteral("sheet merge: missing %1")
                      .arg(a.positional.isEmpty() ? QStringLiteral("SHEET and FILE") : QStringLiteral("FILE"))
                : QStringLiteral("sheet merge: unexpected argument '%1'").arg(a.positional.value(2)),
            MergeHelp);
    if (a.out.isEmpty())
        return usageError(QStringLiteral("sheet merge: missing --out OUT"), MergeHelp);
    // From here on replace is never empty, so the check that follows only has to know the two
    // allowed words, and a misspelt one is refused instead of being treated as none.
    const QString replace = a.replace.isEmpty() ? QStringLiteral("none") : a.replace;
    if (replace != QLatin1String("all") && replace != QLatin1String("none"))
        return usageError(QStringLiteral("sheet merge: --replace needs all or none"), MergeHelp);

    // sheet is the target that MergeSheet changes and that gets written; file is only the source.
    auto sheet = std::make_unique<SettingsSheet>();
    auto file = std::make_unique<SettingsSheet>();
    QelFileReader reader;
    // SHEET must be read first and FILE second. The same reader serves both, and held() is asked
    // after the loop, so it describes the last file read. In the opposite order the merge would
    // work with what SHEET held.
    for (auto [path, into] :
         {std::pair{a.positional[0], sheet.get()}, std::pair{a.positional[1], file.get()}}) {
        if (!SettingsFileReading::read(QStringLiteral("sheet merge"), path, *into, reader))
            return Cli::ExitBadFile;
    }
    const QelRecordsHeld held = reader.held(); // the second file's
    const ReplaceAnswer answer =
        replace == QLatin1String("all") ? ReplaceAnswer::YesAll : ReplaceAnswer::NoAll;
    // Stands in for the questions a user would be asked. Every question gets the same answer,
    // fixed by --replace, so the command never waits for input. Warnings are printed as they come
    // and do not change the exit code.
    MergeAsker asker;
    asker.ask = [answer](const QString&) { return answer; };
    asker.warn = [](const QString& warning) { CliOutput::error(QStringLiteral("sheet merge: ") + warning); };
    MergeSheet(*sheet, *file, held, asker);
    // Taken over only if FILE really held an identifier. Otherwise SHEET keeps its own, and is not
    // given the blank one of a sheet that was never filled in.
    if (held.identifier)
        sheet->Identifier = file->Identifier;
    // Both inputs are complete in memory by now, which is what allows OUT to be the same file as
    // SHEET.
    return writeSheet(QStringLiteral("sheet merge"), a.out, *sheet);
}

} // namespace

// Picks the command by the first word. Four commands go straight to functions that parse the rest
// themselves; show, new, import and merge share the parsing below; anything else ends in the
// general help or a usage error.
int Cli::runSheet(const QStringList& args)
{
    // value(0) gives an empty string when there are no words at all, so the comparisons below need
    // no separate check for that.
    const QString command = args.value(0);
    if (command == QLatin1String("report"))
        return runSheetReport(args.mid(1));
    if (command == QLatin1String("export"))
        return runSheetExport(args.mid(1));
    if (command == QLatin1String("import-csv"))
        return runSheetImportCsv(args.mid(1));
    if (command == QLatin1String("diff"))
        return runSheetDiff(args.mid(1));
    // Ties a command's name to its help and its function. The function gets words that are already
    // parsed, and its return value is the exit code.
    struct Command
    {
        const char* name;
        const char* help;
        int (*run)(const Arguments&);
    };
    static const Command commands[] = {{"show", ShowHelp, show},
                                       {"new", NewHelp, create},
                                       {"import", ImportHelp, import},
                                       {"merge", MergeHelp, merge}};
    for (const Command& c : commands) {
        if (command != QLatin1String(c.name))
            continue;
        // The options depend on the function in the table entry: only show knows --json, and only
        // merge knows --out and --replace. A new command with options needs its own case here as
        // well as a row in the table.
        const QStringList flags = c.run == show ? QStringList{QStringLiteral("json")} : QStringList{};
        const QStringList values =
            c.run == merge ? QStringList{QStringLiteral("out"), QStringLiteral("replace")} : QStringList{};
        CliArguments parsed(values, flags);
        switch (parsed.parse(args.mid(1))) {
        case CliArguments::Help:
            out(QString::fromUtf8(c.help));
            return ExitOk;
        case CliArguments::Version:
            out(CliArguments::versionText());
            return ExitOk;
        case CliArguments::Error:
            return usageError(QStringLiteral("sheet %1: %2").arg(command, parsed.problem()), c.help);
        case CliArguments::Run:
            break;
        }
        Arguments a;
        a.positional = parsed.positional();
        // The parser is asked only about options that were declared to it for this command. For
        // the other commands the fields keep false or an empty string.
        a.json = !flags.isEmpty() && parsed.has(QStringLiteral("json"));
        a.out = values.isEmpty() ? QString() : parsed.value(QStringLiteral("out"));
        a.replace = values.isEmpty() ? QString() : parsed.value(QStringLiteral("replace"));
        return c.run(a);
    }
    // No command matched. The whole list is parsed again, first word included, so that "sheet
    // --help" and "sheet --version" are answered here.
    CliArguments parsed({});
    const CliArguments::Outcome outcome = parsed.parse(args);
    if (outcome == CliArguments::Help) {
        out(QString::fromUtf8(SheetHelp));
        return ExitOk;
    }
    if (outcome == CliArguments::Version) {
        out(CliArguments::versionText());
        return ExitOk;
    }
    // An Error outcome is not handled on its own and falls through to these messages. For "sheet
    // --foo" the first word is taken as the command, giving "unknown command '--foo'".
    if (command.isEmpty())
        return usageError(QStringLiteral("sheet: missing COMMAND"), SheetHelp);
    return usageError(QStringLiteral("sheet: unknown command '%1'").arg(command), SheetHelp);
}
