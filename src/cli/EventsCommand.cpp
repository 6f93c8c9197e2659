// corvald-cli events show: an events log read back as the window reads it.
#include <QFile>

#include "cli/CliArguments.h"
#include "cli/CliCommands.h"
#include "cli/CliOutput.h"
#include "core/events/EventLine.h"
#include "core/events/EventsLog.h"
#include "core/sheet/SerialWord.h"
#include "core/sheet/SheetJson.h"

namespace {

// The number is also written out in ShowHelp, so the two have to change together.
constexpr int DefaultLast = 5000;

const char EventsHelp[] = "usage: corvald-cli events COMMAND [ARGS...]\n"
                          "\n"
                          "The events log (log.txt beside the settings):\n"
                          "  show LOG [--last N] [--json]   the last events of an events log\n"
                          "\n"
                          "Run 'corvald-cli events show --help' for more.\n";

// The default and the upper limit stand here as plain numbers, while show() takes them from
// DefaultLast and EventsLog::MaxEvents. A change to either needs one in this text.
const char ShowHelp[] =
    "usage: corvald-cli events show LOG [--last N] [--json]\n"
    "\n"
    "Prints the last N events (default 5000, at most 1000000) of the events log LOG,\n"
    "oldest first, as the window reads them back: from the end of the file up to the\n"
    "first line that is no event (the log's header, or a damaged line, which is then\n"
    "named on stderr).\n"
    "One event a line: date, time, position (- for none), the button that drove each\n"
    "of channels 1 to 4 (P1..P4, - for none), serial number (- for none), description.\n"
    "With --json an array of objects (UTF-8): {\"date\": \"YYYY-MM-DD\", \"time\":\n"
    "\"HH:MM:SS\", \"slot\": position, \"description\": text, \"button\": n, \"channels\": mask\n"
    "(bit k = channel k+1), \"serial\": the serial word as the log holds it, a signed\n"
    "32-bit number}.\n"
    "\n"
    "A damaged line with no event after it makes LOG no events log: an error naming\n"
    "the line. A log holding only its header shows nothing.\n"
    "\n"
    "Exit codes:\n"
    "  0    done\n"
    "  1    LOG is no events log (no event follows its last line that is neither\n"
    "       an event nor the header's)\n"
    "  2    LOG cannot be read\n"
    "  64   bad arguments\n";

using CliOutput::out;
using CliOutput::usageError;

// Builds the object by hand so that it stays on one line. The description has no quotes in the
// pattern because SheetJson::quoted is left to supply them. All values go in with one arg() call,
// so a "%5" in a description is not replaced. The serial is printed as signed: the word 0xFFFFFFFF
// gives -1.
QString eventJson(const EventRecord& e)
{
    return QStringLiteral(R"({"date": "%1", "time": "%2", "slot": %3, "description": %4, "button": %5, )"
                          R"("channels": %6, "serial": %7})")
        .arg(e.dateText(), e.timeText(), QString::number(e.Slot), SheetJson::quoted(e.descriptionText()),
             QString::number(e.Button), QString::number(e.ChannelMask),
             QString::number(static_cast<std::int32_t>(e.Serial)));
}

// Keeps the columns aligned by padding: the position to 4 characters on the left, each channel to
// 3 and the serial to 14 on the right. The description comes last because its length varies. With
// button 2 and channel mask 0x05 the channel columns read P2, -, P2, -.
QString eventText(const EventRecord& e)
{
    // Both -1 and -2 print as "-" here, while the JSON form keeps the number and so the
    // difference.
    const bool noPosition = e.Slot == -1 || e.Slot == -2;
    QString channels;
    for (int c = 0; c < 4; ++c)
        channels += (e.ChannelMask & (1u << c) ? QStringLiteral("P%1").arg(e.Button) : QStringLiteral("-"))
                        .leftJustified(3);
    // The word is tested as a signed number, so zero and any word with its top bit set count as no
    // serial and print "-".
    const QString serial =
        static_cast<std::int32_t>(e.Serial) > 0 ? FormatSerial(e.Serial) : QStringLiteral("-");
    return QStringLiteral("%1 %2  %3  %4 %5  %6\n")
        .arg(e.dateText(), e.timeText(),
             (noPosition ? QStringLiteral("-") : QString::number(e.Slot)).rightJustified(4), channels,
             serial.leftJustified(14), e.descriptionText());
}

// The number of the line starting at offset (1 = the file's first), counted
// in blocks so a long log costs no memory.
qint64 lineNumberAt(const QString& path, qint64 offset)
{
    // Returns -1 when the file cannot be opened or ends before offset.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    qint64 lines = 1;
    while (file.pos() < offset) {
        const QByteArray block = file.read(std::min<qint64>(64 * 1024, offset - file.pos()));
        // An empty block means the file ended or the read failed. The position would no longer
        // move, and the loop would not end.
        if (block.isEmpty())
            return -1;
        lines += block.count('\n');
    }
    return lines;
}

// Whether the line at offset is one of the header's last two lines, where a
// short log's reading ends as it should.
bool inHeader(const QString& path, qint64 offset)
{
    QFile file(path);
    // The 4096 limit keeps a file without line breaks from being read whole. A first line without
    // the header's title means there is no header to allow for.
    if (!file.open(QIODevice::ReadOnly) || !file.readLine(4096).startsWith(EventLine::HeaderTitle))
        return false;
    // Reading the second line moves pos() to the start of the third, so an offset equal to pos()
    // still falls in the header.
    file.readLine(4096);
    return offset <= file.pos();
}

// Prints the events on stdout and remarks about the log on stderr, so the JSON stays parseable.
// The check for a file with no events at all comes before any output; a damaged line further back
// is named after the events.
int show(const CliArguments& args)
{
    const QStringList& positional = args.positional();
    if (positional.size() != 1)
        return usageError(
            positional.isEmpty()
                ? QStringLiteral("events show: missing LOG")
                : QStringLiteral("events show: unexpected argument '%1'").arg(positional.value(1)),
            ShowHelp);
    int last = DefaultLast;
    if (args.has(QStringLiteral("last"))) {
        bool ok = false;
        // toInt also fails on a number too large for an int, so 9999999999 gets the "needs a
        // number" message and not the one about the maximum.
        last = args.value(QStringLiteral("last")).toInt(&ok);
        if (!ok || last < 1)
            return usageError(QStringLiteral("events show: --last needs a number of events, 1 or more"),
                              ShowHelp);
        // What is shown is held in memory: no more than the window keeps.
        if (last > EventsLog::MaxEvents)
            return usageError(
                QStringLiteral("events show: --last can be at most %1 events").arg(EventsLog::MaxEvents),
                ShowHelp);
    }
    const QString path = positional.first();
    EventsLog log;
    // A negative result means nothing can be shown. An error that still left events to show is
    // handled after they are printed.
    if (log.ReadLast(path, last) < 0) {
        CliOutput::error(QStringLiteral("events show: ") + log.errorString());
        return Cli::ExitBadFile;
    }

    // Read back from its end, a file that gives no event before a line that is
    // no event (and not the header's) is no events log at all: an error, not
    // an empty list.
    const qint64 rejected = log.rejectedAt();
    // A negative offset means no line was rejected. Stopping inside the header is the normal end
    // of a short log and no damage.
    const bool damaged = rejected >= 0 && !inHeader(path, rejected);
    if (damaged && log.Count() == 0) {
        CliOutput::error(QStringLiteral("events show: %1: line %2 is no event and no event follows it "
                                        "(not an events log?)")
                             .arg(path)
                             .arg(lineNumberAt(path, rejected)));
        return Cli::ExitFailure;
    }

    // Written in pieces, so the text of many events is never held whole.
    constexpr int PerPiece = 1000;
    const bool json = args.has(QStringLiteral("json"));
    QString text;
    // An empty log needs its whole array here, since the loop that writes the closing bracket does
    // not run for it.
    if (json)
        text = log.Count() == 0 ? QStringLiteral("[]\n") : QStringLiteral("[\n  ");
    for (int i = 0; i < log.Count(); ++i) {
        // Each event also writes what follows it: a comma, or the closing bracket after the last
        // one. The array therefore stays well formed wherever the text is cut into pieces.
        if (json)
            text += eventJson(log.Item(i)) +
                    (i + 1 < log.Count() ? QStringLiteral(",\n  ") : QStringLiteral("\n]\n"));
        else
            text += eventText(log.Item(i));
        // With 2500 events, out() gets 1000, 1000 and, after the loop, the remaining 500. With
        // exactly 2000 the last call gets an empty text.
        if ((i + 1) % PerPiece == 0) {
            out(text);
            text.clear();
        }
    }
    out(text);

    // At this point events do follow the damaged line, so it is a remark and leaves the exit code
    // alone.
    if (damaged)
        CliOutput::error(
            QStringLiteral("events show: %1: line %2 is no event; the events before it are not shown")
                .arg(path)
                .arg(lineNumberAt(path, rejected)));
    // The events that could be read are already on stdout, but the exit code still tells that the
    // reading was not complete.
    if (!log.errorString().isEmpty()) {
        CliOutput::error(QStringLiteral("events show: ") + log.errorString());
        return Cli::ExitBadFile;
    }
    return Cli::ExitOk;
}

} // namespace

// "show" is parsed with its own options. For anything else the words are parsed merely to find
// --help or --version and to choose the error message.
int Cli::runEvents(const QStringList& words)
{
    const QString command = words.value(0);
    if (command == QLatin1String("show")) {
        CliArguments args({QStringLiteral("last")}, {QStringLiteral("json")});
        switch (args.parse(words.mid(1))) {
        case CliArguments::Help:
            out(QString::fromUtf8(ShowHelp));
            return ExitOk;
        case CliArguments::Version:
            out(CliArguments::versionText());
            return ExitOk;
        case CliArguments::Error:
            return usageError(QStringLiteral("events show: ") + args.problem(), ShowHelp);
        case CliArguments::Run:
            break;
        }
        return show(args);
    }

    CliArguments args({});
    const CliArguments::Outcome outcome = args.parse(words);
    if (outcome == CliArguments::Help) {
        out(QString::fromUtf8(EventsHelp));
        return ExitOk;
    }
    if (outcome == CliArguments::Version) {
        out(CliArguments::versionText());
        return ExitOk;
    }
    if (command.isEmpty())
        return usageError(QStringLiteral("events: missing COMMAND"), EventsHelp);
    // The parser's message is used when the first word is itself an option. For "events list
    // --foo" the parser fails as well, but the unknown command "list" is the more useful thing to
    // name.
    if (outcome == CliArguments::Error && command.startsWith(u'-'))
        return usageError(QStringLiteral("events: ") + args.problem(), EventsHelp);
    return usageError(QStringLiteral("events: unknown command '%1'").arg(command), EventsHelp);
}
