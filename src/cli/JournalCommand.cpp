// corvald-cli journal: the journal of every write that reached a receiver.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "cli/CliArguments.h"
#include "cli/CliCommands.h"
#include "cli/CliOutput.h"
#include "core/events/JournalLine.h"
#include "core/events/WriteJournal.h"

namespace {

// Shown for --help and with argument errors. The JSON keys listed here are the ones runJournal
// inserts below, so they have to be kept in step.
const char JournalHelp[] =
    "usage: corvald-cli journal [--identifier TEXT] [--since DATE] [--json] [--file PATH]\n"
    "\n"
    "Prints the journal of writes to receivers, newest first, one line per write,\n"
    "tab-separated: time, the receiver's version, the sheet's identifier, its file,\n"
    "what kind of write (whole, remotes, settings, security, reset), what was\n"
    "written, and whether it completed, was cut short or failed. The journal is\n"
    "written by the window and by 'receiver write'; it never holds a PIN.\n"
    "\n"
    "--identifier TEXT  only the writes of sheets whose identifier holds TEXT (any case)\n"
    "--since DATE       only the writes on or after DATE (YYYY-MM-DD)\n"
    "--json             a JSON array of {\"time\", \"receiver\", \"identifier\", \"file\",\n"
    "                   \"kind\", \"written\", \"outcome\"} instead\n"
    "--file PATH        another journal than the user's own\n"
    "\n"
    "Exit codes:\n"
    "  0    done (also when the journal is empty or not yet written)\n"
    "  1    the journal cannot be read\n"
    "  64   bad arguments\n";

} // namespace

// Checks all arguments before the journal is touched, then reads the matching entries into memory
// and prints them either as a JSON array or as tab-separated lines.
int Cli::runJournal(const QStringList& words)
{
    CliArguments args({QStringLiteral("identifier"), QStringLiteral("since"), QStringLiteral("file")},
                      {QStringLiteral("json")});
    switch (args.parse(words)) {
    case CliArguments::Help:
        CliOutput::out(QString::fromUtf8(JournalHelp));
        return ExitOk;
    case CliArguments::Version:
        CliOutput::out(CliArguments::versionText());
        return ExitOk;
    case CliArguments::Error:
        return CliOutput::usageError(QStringLiteral("journal: ") + args.problem(), JournalHelp);
    case CliArguments::Run:
        break;
    }
    // All choices are made through options, so any plain word is an error; the first one is named.
    if (!args.positional().isEmpty())
        return CliOutput::usageError(
            QStringLiteral("journal: unexpected argument '%1'").arg(args.positional()[0]), JournalHelp);
    WriteJournal::Filter filter;
    filter.identifier = args.value(QStringLiteral("identifier"));
    // Without --since the filter keeps the date it was constructed with. A date that is given must
    // exist: 30 February is refused just like text that is no date.
    if (args.has(QStringLiteral("since"))) {
        filter.since = QDate::fromString(args.value(QStringLiteral("since")), Qt::ISODate);
        if (!filter.since.isValid())
            return CliOutput::usageError(QStringLiteral("journal: --since needs a date, YYYY-MM-DD"),
                                         JournalHelp);
    }
    WriteJournal journal(args.has(QStringLiteral("file")) ? args.value(QStringLiteral("file"))
                                                          : WriteJournal::defaultPath());
    QList<JournalEntry> entries;
    // On failure nothing goes to stdout, not even an empty array, so a script can tell an
    // unreadable journal from one without matching writes.
    if (!journal.read(filter, &entries)) {
        CliOutput::error(QStringLiteral("journal: %1: %2").arg(journal.path(), journal.errorString()));
        return ExitFailure;
    }
    // Damaged lines do not fail the command: the count goes out as a message, the remaining
    // entries are still printed and the exit code stays ExitOk.
    if (journal.skippedLines() > 0)
        CliOutput::error(QStringLiteral("journal: %1: %2 damaged lines skipped")
                             .arg(journal.path())
                             .arg(journal.skippedLines()));
    // No matching entries give an empty array, so the output is valid JSON in that case too.
    if (args.has(QStringLiteral("json"))) {
        QJsonArray array;
        // Entries are put out in the order in which read() delivered them. Nothing sorts here, so
        // the "newest first" of the help text rests on WriteJournal.
        for (const JournalEntry& e : entries)
            array.append(
                QJsonObject{{QStringLiteral("time"), e.when.toString(Qt::ISODate)},
                            {QStringLiteral("receiver"), e.receiver},
                            {QStringLiteral("identifier"), e.identifier},
                            {QStringLiteral("file"), e.file},
                            {QStringLiteral("kind"), QLatin1String(JournalLine::kindWord(e.kind))},
                            {QStringLiteral("written"), e.written},
                            {QStringLiteral("outcome"), QLatin1String(JournalLine::outcomeWord(e.outcome))}});
        CliOutput::out(QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented)));
        return ExitOk;
    }
    // Nothing is put between the entries, so each result of JournalLine::format has to bring its
    // own line break. With no entries the text is empty.
    QByteArray text;
    for (const JournalEntry& e : entries)
        text += JournalLine::format(e);
    CliOutput::out(QString::fromUtf8(text));
    return ExitOk;
}
