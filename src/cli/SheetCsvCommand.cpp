/*
 * Writes the remotes of a settings file as a spreadsheet list, and adds the rows of such a list to
 * a settings file. Both commands check all their arguments before they open a file, load the sheet
 * into memory, and write their result as the last step. The import works in two stages on one
 * sheet: plan sorts the rows into accepted and refused ones, then apply puts the accepted ones in,
 * so plan has to succeed first. A refused row does not stop the others, but it does change the
 * exit code.
 */
#include "cli/SheetCsvCommand.h"

#include <QFile>

#include <memory>

#include "cli/CliArguments.h"
#include "cli/CliCommands.h"
#include "cli/CliOutput.h"
#include "cli/SettingsFileReading.h"
#include "core/sheet/CsvReader.h"
#include "core/sheet/QelFileWriter.h"
#include "core/sheet/SettingsSheet.h"
#include "core/sheet/SheetCsvExport.h"
#include "core/sheet/SheetCsvImport.h"
#include "core/shell/SafeSave.h"

namespace {

using CliOutput::out;
using CliOutput::usageError;

const char ExportHelp[] =
    "usage: corvald-cli sheet export FILE.qel --csv OUT.csv [--all] [--separator ;|,|tab]\n"
    "                                [--headers polish|english]\n"
    "\n"
    "Writes the remotes of the settings file FILE.qel as a spreadsheet list: a\n"
    "header row, then one row per occupied slot (every slot with --all): slot,\n"
    "serial as the grid shows it (\"(M) 2311458\"), description, the four buttons\n"
    "as channel lists (\"1 3\"), copy lock, counter. UTF-8 with a byte-order mark,\n"
    "';' between fields unless --separator says otherwise, quotes where a field\n"
    "needs them. The headers are Polish unless --headers english.\n"
    "\n"
    "Exit codes:\n"
    "  0    done\n"
    "  1    OUT.csv cannot be written\n"
    "  2    FILE.qel is rejected (the reason on stderr)\n"
    "  64   bad arguments\n";

// The exit code 1 has two meanings here: either nothing could be written, or OUT was written
// without some of the rows. The error lines tell which.
const char ImportHelp[] =
    "usage: corvald-cli sheet import-csv SHEET.qel LIST.csv --out OUT.qel [--into slots|free]\n"
    "\n"
    "Adds the remotes of the spreadsheet list LIST.csv to the settings file\n"
    "SHEET.qel and writes the result to OUT.qel. Columns are found by their\n"
    "header names in Polish or English, in any order; the serial column is\n"
    "needed, a missing counter is 0, missing buttons switch nothing. Rows go\n"
    "into the slots they name (--into slots, the default) or into the first\n"
    "free slots in order (--into free). Each refused row is named on stderr with\n"
    "its line and reason (a bad serial, a slot out of range or already taken, a\n"
    "serial already in the sheet); the others are added.\n"
    "\n"
    "Exit codes:\n"
    "  0    done, every row added\n"
    "  1    OUT.qel cannot be written, or some rows were refused (the rest added)\n"
    "  2    SHEET.qel or LIST.csv is rejected (the reason on stderr)\n"
    "  64   bad arguments\n";

// Runs parse and answers --help/--version; false when the command is done
// (*code holds its exit code).
bool parseArguments(CliArguments& parsed, const QStringList& args, const QString& command, const char* help,
                    int* code)
{
    // Only Run returns true, and it leaves *code alone, so a caller may use the code only after
    // false. usageError prints the message and also supplies the exit code.
    switch (parsed.parse(args)) {
    case CliArguments::Help:
        out(QString::fromUtf8(help));
        *code = Cli::ExitOk;
        return false;
    case CliArguments::Version:
        out(CliArguments::versionText());
        *code = Cli::ExitOk;
        return false;
    case CliArguments::Error:
        *code = usageError(QStringLiteral("%1: %2").arg(command, parsed.problem()), help);
        return false;
    case CliArguments::Run:
        break;
    }
    return true;
}

} // namespace

// Goes from the settings file to the finished bytes in memory and only then to disk, so a rejected
// FILE.qel never touches OUT.csv.
int Cli::runSheetExport(const QStringList& args)
{
    const QString command = QStringLiteral("sheet export");
    CliArguments parsed({QStringLiteral("csv"), QStringLiteral("separator"), QStringLiteral("headers")},
                        {QStringLiteral("all")});
    int code = ExitOk;
    if (!parseArguments(parsed, args, command, ExportHelp, &code))
        return code;
    if (parsed.positional().size() != 1)
        return usageError(parsed.positional().isEmpty()
                              ? command + QStringLiteral(": missing FILE.qel")
                              : command +
                                    QStringLiteral(": unexpected argument '%1'").arg(parsed.positional()[1]),
                          ExportHelp);
    const QString csvPath = parsed.value(QStringLiteral("csv"));
    if (csvPath.isEmpty())
        return usageError(command + QStringLiteral(": missing --csv OUT.csv"), ExportHelp);
    // An empty name means the option was not given and leaves the semicolon in place. Besides the
    // forms in the help, the words "comma" and "semicolon" are accepted, which need no quoting in
    // a shell, and so is a real tab character.
    const QString separatorName = parsed.value(QStringLiteral("separator"));
    QChar separator = u';';
    if (separatorName == QLatin1String(",") || separatorName == QLatin1String("comma"))
        separator = u',';
    else if (separatorName == QLatin1String("tab") || separatorName == QLatin1String("\t"))
        separator = u'\t';
    else if (!separatorName.isEmpty() && separatorName != QLatin1String(";") &&
             separatorName != QLatin1String("semicolon"))
        return usageError(command + QStringLiteral(": --separator needs ; , or tab"), ExportHelp);
    // Only checked here, not converted. Further down, "english" selects the English columns, while
    // both "polish" and a missing option lead to the Polish ones.
    const QString headers = parsed.value(QStringLiteral("headers"));
    if (!headers.isEmpty() && headers != QLatin1String("polish") && headers != QLatin1String("english"))
        return usageError(command + QStringLiteral(": --headers needs polish or english"), ExportHelp);

    auto sheet = std::make_unique<SettingsSheet>();
    if (!SettingsFileReading::read(command, parsed.positional().first(), *sheet))
        return ExitBadFile;
    const QByteArray csv = SheetCsvExport::write(
        *sheet, headers == QLatin1String("english") ? SheetCsvColumns::english() : SheetCsvColumns::polish(),
        separator, parsed.has(QStringLiteral("all")));
    QString error;
    if (!SafeSave::save(csvPath, csv, &error)) {
        // Puts the first letter of the message in lower case, since it follows a colon: "Cannot
        // open" becomes "cannot open". An empty message stays empty, because left and mid accept
        // that.
        CliOutput::error(
            QStringLiteral("%1: %2: %3").arg(command, csvPath, error.left(1).toLower() + error.mid(1)));
        return ExitFailure;
    }
    return ExitOk;
}

// The order of the stages matters: load the sheet, read the list, plan, report the refused rows,
// apply, write. Each return before the write leaves OUT.qel untouched.
int Cli::runSheetImportCsv(const QStringList& args)
{
    const QString command = QStringLiteral("sheet import-csv");
    CliArguments parsed({QStringLiteral("out"), QStringLiteral("into")});
    int code = ExitOk;
    if (!parseArguments(parsed, args, command, ImportHelp, &code))
        return code;
    const QStringList& positional = parsed.positional();
    if (positional.size() != 2)
        return usageError(positional.size() < 2
                              ? command + QStringLiteral(": missing %1")
                                              .arg(positional.isEmpty()
                                                       ? QStringLiteral("SHEET.qel and LIST.csv")
                                                       : QStringLiteral("LIST.csv"))
                              : command + QStringLiteral(": unexpected argument '%1'").arg(positional[2]),
                          ImportHelp);
    const QString outPath = parsed.value(QStringLiteral("out"));
    if (outPath.isEmpty())
        return usageError(command + QStringLiteral(": missing --out OUT.qel"), ImportHelp);
    // An empty value stands for slots. The call to plan below compares only with "free", so a
    // misspelt word has to be refused here or it would silently place rows by slot.
    const QString into = parsed.value(QStringLiteral("into"));
    if (!into.isEmpty() && into != QLatin1String("slots") && into != QLatin1String("free"))
        return usageError(command + QStringLiteral(": --into needs slots or free"), ImportHelp);

    // The sheet is read before the list, so if both are unusable only the sheet is named.
    auto sheet = std::make_unique<SettingsSheet>();
    if (!SettingsFileReading::read(command, positional[0], *sheet))
        return ExitBadFile;
    const QString& csvPath = positional[1];
    QFile file(csvPath);
    if (!file.open(QIODevice::ReadOnly)) {
        CliOutput::error(QStringLiteral("%1: %2: %3").arg(command, csvPath, file.errorString()));
        return ExitBadFile;
    }
    // One byte past the bound tells a file that is too large without reading it all.
    const QByteArray csv = file.read(CsvReader::MaxBytes + 1);
    // read returns an empty array both for an empty file and for a failure at the start, and may
    // return part of the data if it fails later. Only the error state tells these cases apart.
    if (file.error() != QFileDevice::NoError) {
        CliOutput::error(QStringLiteral("%1: %2: %3").arg(command, csvPath, file.errorString()));
        return ExitBadFile;
    }
    // A false result from plan rejects the list as a whole and ends the command. Single bad rows
    // do not do that; they are kept in refused() with their line and reason.
    SheetCsvImport import;
    if (!import.plan(*sheet, csv,
                     into == QLatin1String("free") ? SheetCsvImport::Placement::Free
                                                   : SheetCsvImport::Placement::Slots)) {
        CliOutput::error(QStringLiteral("%1: %2: %3").arg(command, csvPath, import.errorString()));
        return ExitBadFile;
    }
    // Printed before anything is written, so the reasons appear even if the write then fails. Each
    // line has the form PATH:LINE: reason, and the offending text follows in quotes only when
    // there is one.
    for (const SheetCsvImport::Refused& r : import.refused())
        CliOutput::error(QStringLiteral("%1: %2:%3: %4%5")
                             .arg(command, csvPath, QString::number(r.line),
                                  SheetCsvImport::reasonText(r.reason),
                                  r.field.isEmpty() ? QString() : QStringLiteral(" ('%1')").arg(r.field)));
    import.apply(*sheet);
    QString error;
    // The sheet and the list are both fully in memory, so OUT.qel may be the same file as
    // SHEET.qel.
    if (!QelFileWriter::write(outPath, *sheet, &error)) {
        CliOutput::error(QStringLiteral("%1: %2: %3").arg(command, outPath, error));
        return ExitFailure;
    }
    // Reached only after a successful write, so "added" speaks of rows that really are in OUT.qel.
    // With 8 rows accepted and 2 refused it reports 8 and 2, and the exit code is then ExitFailure
    // although the file was written.
    out(QStringLiteral("added %1 remotes from %2, refused %3\n")
            .arg(import.rows().size())
            .arg(csvPath)
            .arg(import.refused().size()));
    return import.refused().isEmpty() ? ExitOk : ExitFailure;
}
