// corvald-cli search: the settings files of folders scored against a sheet
// (a settings file or a receiver's memory), best first, as the window's
// description search scores them.
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <csignal>
#include <memory>

#include "cli/CliArguments.h"
#include "cli/CliCommands.h"
#include "cli/CliOutput.h"
#include "cli/LinkReceiverCommands.h"
#include "cli/LinkSession.h"
#include "cli/SettingsFileReading.h"
#include "core/link/ImageSheetCopy.h"
#include "core/search/FileSearch.h"
#include "core/sheet/SettingsSheet.h"

namespace {

const char SearchUsage[] =
    "usage: corvald-cli search (--sheet FILE | --receiver [--port NAME] [--pin-file FILE])\n"
    "                          [--criteria LIST] [--no-skip-empty] [--json] PATH...\n"
    "       corvald-cli search --serial N [--json] PATH...   (see search --serial N --help)\n"
    "\n"
    "Scores settings files against a sheet and prints them best first, one line each:\n"
    "the match in per cent and the path. Each PATH is a folder, searched with its\n"
    "subfolders (not those whose name begins with '.') for files named *.qel in any\n"
    "letter case, or a file, scored whatever its name. Equal scores keep the order found.\n"
    "\n"
    "--sheet FILE       the sheet is the settings file FILE\n"
    "--receiver         the sheet is the connected receiver's whole memory, read first\n"
    "--criteria LIST    what is compared, comma-separated, from channel-descriptions,\n"
    "                   channel-settings, remote-descriptions, serials, counters, buttons,\n"
    "                   copy-locks; default: channel-settings,serials\n"
    "--no-skip-empty    also compare the slots that are empty in both\n"
    "--json             print a JSON array of {\"path\", \"score\"} (score unrounded) instead\n";

const char SearchExitCodes[] =
    "A file that cannot be read is named on stderr with the reason, and the search goes on.\n"
    "\n"
    "Exit codes:\n"
    "  0    done\n"
    "  2    the sheet file is rejected, or a PATH does not exist\n"
    "  3    a missing or wrong PIN (--receiver)\n"
    "  4    the link failed (--receiver)\n"
    "  64   bad arguments\n"
    "  130  interrupted while reading the receiver (Ctrl-C)\n";

// The help is joined from three parts because the port and PIN options are described by a text
// kept in ReceiverCommands; it has to stand between the options and the exit codes.
QString searchHelp()
{
    return QString::fromUtf8(SearchUsage) + QString::fromUtf8(ReceiverCommands::PortAndPinHelp) + u'\n' +
           QString::fromUtf8(SearchExitCodes);
}

// The criteria named in list, all others off; false with *problem when a
// name is unknown.
bool parseCriteria(const QString& list, ScanCriteria* criteria, QString* problem)
{
    // Ties each word of --criteria to a flag by member pointer, so the clearing loop and the
    // lookup share one table. A new criterion needs a row here and its name in SearchUsage.
    struct Name
    {
        const char* name;
        bool ScanCriteria::*flag;
    };
    static const Name names[] = {{"channel-descriptions", &ScanCriteria::channelDescriptions},
                                 {"channel-settings", &ScanCriteria::channelSettings},
                                 {"remote-descriptions", &ScanCriteria::remoteDescriptions},
                                 {"serials", &ScanCriteria::serials},
                                 {"counters", &ScanCriteria::counters},
                                 {"buttons", &ScanCriteria::buttons},
                                 {"copy-locks", &ScanCriteria::copyLocks}};
    // Clearing comes first so that the list replaces the defaults instead of adding to them:
    // "serials" alone leaves channel-settings off.
    for (const Name& n : names)
        criteria->*n.flag = false;
    // Empty parts are dropped and blanks around a name are trimmed, so "serials, buttons," turns
    // on exactly serials and buttons.
    for (const QString& word : list.split(u',', Qt::SkipEmptyParts)) {
        const QString name = word.trimmed();
        const Name* found = nullptr;
        for (const Name& n : names)
            if (name == QLatin1String(n.name))
                found = &n;
        if (!found) {
            *problem = QStringLiteral("unknown criterion '%1'").arg(name);
            return false;
        }
        criteria->*found->flag = true;
    }
    return true;
}

// The receiver's whole memory as a sheet (no descriptions: it holds none).
int readReceiver(const CliArguments& args, SettingsSheet& sheet)
{
    LinkSession::catchInterrupts();
    const int code = ReceiverCommands::withSession(args, true, [&sheet](LinkSession& session) -> int {
        ReceiverSession& s = session.session();
        const bool complete = session.runOperation([&s] { return s.startReadAll(); });
        // The image is copied only after a complete read, so a partly read memory never reaches
        // the sheet.
        if (complete)
            CopyImageToSheet(s.image(), sheet);
        // finish() is called whether or not the read completed, and its exit code takes
        // precedence. Only when it reports success for an incomplete read is the code changed to
        // ExitLink; otherwise runSearch would take ExitOk as leave to score against an unfilled
        // sheet.
        const int finished = ReceiverCommands::finish(session);
        if (finished == Cli::ExitOk && !complete) {
            CliOutput::error(QStringLiteral("search: the receiver's memory was not read whole"));
            return Cli::ExitLink;
        }
        return finished;
    });
    // The link is closed: from here Ctrl-C simply ends the search.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    return code;
}

// Keeps the order of results() in both forms. JSON carries the score as it is, while the text form
// rounds it to two decimals.
void print(const FileSearch& search, bool json)
{
    if (json) {
        QJsonArray array;
        for (const ScanResult& r : search.results())
            array.append(QJsonObject{{QStringLiteral("path"), r.path}, {QStringLiteral("score"), r.score}});
        CliOutput::out(QString::fromUtf8(QJsonDocument(array).toJson()));
        return;
    }
    QString text;
    // The width of 6 lines up scores up to 100: 87.5 becomes " 87.50" and 100 becomes "100.00".
    // The path is appended as a QString, outside the format string.
    for (const ScanResult& r : search.results())
        text += QString::asprintf("%6.2f %%  ", r.score) + r.path + u'\n';
    CliOutput::out(text);
}

} // namespace

int Cli::runSearch(const QStringList& words)
{
    if (isSerialSearch(words))
        return runSerialSearch(words);
    CliArguments args({QStringLiteral("sheet"), QStringLiteral("criteria"), QStringLiteral("port"),
                       QStringLiteral("pin-file")},
                      {QStringLiteral("receiver"), QStringLiteral("no-skip-empty"), QStringLiteral("json")});
    const QString help = searchHelp();
    switch (args.parse(words)) {
    case CliArguments::Help:
        CliOutput::out(help);
        return ExitOk;
    case CliArguments::Version:
        CliOutput::out(CliArguments::versionText());
        return ExitOk;
    case CliArguments::Error:
        return CliOutput::usageError(QStringLiteral("search: ") + args.problem(), help);
    case CliArguments::Run:
        break;
    }
    const bool fromSheet = args.has(QStringLiteral("sheet"));
    const bool fromReceiver = args.has(QStringLiteral("receiver"));
    if (fromSheet == fromReceiver)
        return CliOutput::usageError(
            QStringLiteral("search: give exactly one of --sheet FILE and --receiver"), help);
    if (!fromReceiver && (args.has(QStringLiteral("port")) || args.has(QStringLiteral("pin-file"))))
        return CliOutput::usageError(QStringLiteral("search: --port and --pin-file need --receiver"), help);
    if (args.positional().isEmpty())
        return CliOutput::usageError(QStringLiteral("search: missing PATH"), help);
    ScanCriteria criteria;
    QString problem;
    if (args.has(QStringLiteral("criteria")) &&
        !parseCriteria(args.value(QStringLiteral("criteria")), &criteria, &problem))
        return CliOutput::usageError(QStringLiteral("search: ") + problem, help);
    criteria.skipEmpty = !args.has(QStringLiteral("no-skip-empty"));

    // Every missing PATH named before anything is read.
    bool missing = false;
    for (const QString& path : args.positional()) {
        if (!QFileInfo::exists(path)) {
            CliOutput::error(QStringLiteral("search: no such file or folder: %1").arg(path));
            missing = true;
        }
    }
    if (missing)
        return ExitBadFile;

    auto sheet = std::make_unique<SettingsSheet>();
    if (fromSheet) {
        if (!SettingsFileReading::read(QStringLiteral("search"), args.value(QStringLiteral("sheet")), *sheet))
            return ExitBadFile;
    } else {
        const int code = readReceiver(args, *sheet);
        if (code != ExitOk)
            return code;
    }

    FileSearch search(*sheet, criteria);
    const bool progress = CliOutput::progressWanted();
    if (progress)
        search.setProgress([](int scored, const QString&) {
            CliOutput::err(QStringLiteral("\rsearching: %1 files").arg(scored));
        });
    search.run(args.positional());
    if (progress)
        CliOutput::err(QStringLiteral("\n"));
    for (const ScanError& e : search.errors())
        CliOutput::error(QStringLiteral("search: ") + SettingsFileReading::problem(e.path, e.cause));
    print(search, args.has(QStringLiteral("json")));
    return ExitOk;
}
