// corvald-cli search --serial: which settings files of folders hold a remote.
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "cli/CliArguments.h"
#include "cli/CliCommands.h"
#include "cli/CliOutput.h"
#include "cli/SettingsFileReading.h"
#include "core/search/SerialFinder.h"
#include "core/sheet/SerialWord.h"

namespace {

// The exit codes listed at the end must match what runSerialSearch returns. A file that cannot be
// read has no code of its own: it is named in an error line, and the result still depends only on
// whether a hit was found.
const char SerialHelp[] = "usage: corvald-cli search --serial N [--json] PATH...\n"
                          "\n"
                          "Finds the remote with serial number N (decimal, \"(M)\" before it allowed) in\n"
                          "the settings files of the PATHs (folders with their subfolders, not those whose\n"
                          "name begins with '.', and files), and prints one line per slot that holds it:\n"
                          "the file, the slot, the serial as the grid shows it, the sheet's identifier and\n"
                          "the remote's description, tab-separated. --json prints a JSON array of\n"
                          "{\"path\", \"slot\", \"serial\", \"multi\", \"identifier\", \"description\",\n"
                          "\"modified\"} instead. A file that cannot be read is named on stderr.\n"
                          "\n"
                          "Exit codes:\n"
                          "  0    the remote was found\n"
                          "  1    no file holds it\n"
                          "  2    a PATH does not exist\n"
                          "  64   bad arguments\n";

} // namespace

// Looks at the raw words before any parsing, so a caller can tell this form of search from others.
// Both spellings count, "--serial 123" and "--serial=123"; a longer word such as "--serials" does
// not, because the prefix test includes the equals sign.
bool Cli::isSerialSearch(const QStringList& words)
{
    for (const QString& w : words)
        if (w == QLatin1String("--serial") || w.startsWith(QLatin1String("--serial=")))
            return true;
    return false;
}

// Checks every argument before the finder starts, so a usage error or a missing PATH ends the
// command without any searching.
int Cli::runSerialSearch(const QStringList& words)
{
    CliArguments args({QStringLiteral("serial")}, {QStringLiteral("json")});
    switch (args.parse(words)) {
    case CliArguments::Help:
        CliOutput::out(QString::fromUtf8(SerialHelp));
        return ExitOk;
    case CliArguments::Version:
        CliOutput::out(CliArguments::versionText());
        return ExitOk;
    case CliArguments::Error:
        return CliOutput::usageError(QStringLiteral("search: ") + args.problem(), SerialHelp);
    case CliArguments::Run:
        break;
    }
    // A result of 0 means that no usable serial was given. Zero lies outside the accepted range of
    // 1 to SerialMask, so it can serve as that mark.
    const std::uint32_t serial = SerialFinder::parse(args.value(QStringLiteral("serial")));
    if (serial == 0)
        return CliOutput::usageError(
            QStringLiteral("search: --serial needs a serial number, 1 to %1").arg(SerialWord::SerialMask),
            SerialHelp);
    if (args.positional().isEmpty())
        return CliOutput::usageError(QStringLiteral("search: missing PATH"), SerialHelp);
    bool missing = false;
    // The loop does not stop at the first missing PATH: each one is named in a single run, and
    // only then does the command give up.
    for (const QString& path : args.positional())
        if (!QFileInfo::exists(path)) {
            CliOutput::error(QStringLiteral("search: no such file or folder: %1").arg(path));
            missing = true;
        }
    if (missing)
        return ExitBadFile;

    SerialFinder finder(serial);
    const bool progress = CliOutput::progressWanted();
    // The carriage return makes each count overwrite the previous one on the same line. The
    // newline after run ends that line, so the errors below do not land on top of the last count.
    if (progress)
        finder.setProgress([](int read, const QString&) {
            CliOutput::err(QStringLiteral("\rsearching: %1 files").arg(read));
        });
    finder.run(args.positional());
    if (progress)
        CliOutput::err(QStringLiteral("\n"));
    for (const ScanError& e : finder.errors())
        CliOutput::error(QStringLiteral("search: ") + SettingsFileReading::problem(e.path, e.cause));
    // Slots are counted from 0 in a hit and from 1 for the user, in both output forms: slot 0
    // prints as 1. With no hits the JSON form still prints a valid, empty array, while the plain
    // form has no lines.
    if (args.has(QStringLiteral("json"))) {
        QJsonArray array;
        for (const SerialFinder::Hit& hit : finder.hits())
            array.append(QJsonObject{{QStringLiteral("path"), hit.path},
                                     {QStringLiteral("slot"), hit.slot + 1},
                                     {QStringLiteral("serial"), qint64(SerialWord::serial(hit.serialWord))},
                                     {QStringLiteral("multi"), SerialWord::isMulti(hit.serialWord)},
                                     {QStringLiteral("identifier"), hit.identifier},
                                     {QStringLiteral("description"), hit.description},
                                     {QStringLiteral("modified"), hit.modified.toString(Qt::ISODate)}});
        CliOutput::out(QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented)));
    } else {
        // The five fields go into one arg call, which fills all markers in a single pass. With
        // chained calls, a "%2" inside a path or description would be taken for a marker.
        QString text;
        for (const SerialFinder::Hit& hit : finder.hits())
            text += QStringLiteral("%1\t%2\t%3\t%4\t%5\n")
                        .arg(hit.path, QString::number(hit.slot + 1), FormatSerial(hit.serialWord),
                             hit.identifier, hit.description);
        CliOutput::out(text);
    }
    return finder.hits().isEmpty() ? ExitFailure : ExitOk;
}
