// corvald-cli receiver info | read | write | press | monitor: a receiver
// through its programmer, as the main window reaches it.
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "cli/CliArguments.h"
#include "cli/CliCommands.h"
#include "cli/CliOutput.h"
#include "cli/LinkPin.h"
#include "cli/LinkReceiverCommands.h"
#include "cli/LinkSession.h"
#include "cli/MonitorLog.h"
#include "core/sheet/SerialWord.h"

using CliOutput::out;
using CliOutput::usageError;

// LinkSession::finish returns the session's failure code and the commands pass it on as the
// process exit code without translation, so the two enums must agree on these values.
static_assert(int(ReceiverSession::FailurePin) == int(Cli::ExitPin) &&
                  int(ReceiverSession::FailureLink) == int(Cli::ExitLink),
              "the session's failure codes are the CLI's exit codes");

// Shared with the other commands that reach a receiver.
const char ReceiverCommands::PortAndPinHelp[] =
    "--port NAME      the programmer's port (COM5, /dev/ttyACM0, a path); default: the only\n"
    "                 programmer found ('corvald-cli ports' lists them)\n"
    "--pin-file FILE  the receiver's PIN (first line) when it requires one; else the\n"
    "                 CORVALD_PIN environment variable. Never give a PIN as an argument.\n";

namespace {

using ReceiverCommands::PortAndPinHelp;

// The group's summary; each command's help lists only the codes it can give.
const char ExitCodesHelp[] =
    "Exit codes:\n"
    "  0    done\n"
    "  1    a file cannot be written (read --out, monitor --log, write --backup), or\n"
    "       the receiver and the settings file differ (diff)\n"
    "  2    a settings file or a new PIN file is rejected, or a security change\n"
    "       is refused (nothing written)\n"
    "  3    a missing or wrong PIN\n"
    "  4    the link failed (no such port, busy, permission, no programmer found,\n"
    "       no answer within 10 s, receiver lost for 30 s)\n"
    "  5    the memory read back differs from what was written (write --verify)\n"
    "  6    a write was cut short (Ctrl-C, the programmer lost): the receiver holds\n"
    "       part of the file\n"
    "  64   bad arguments\n"
    "  130  interrupted (Ctrl-C)\n";

using ExitCodeList = std::vector<std::pair<int, const char*>>;

// The codes of every command that reaches a receiver (3 only with a PIN).
const ExitCodeList CommonExitCodes = {
    {Cli::ExitOk, "done"},
    {Cli::ExitPin, "a missing or wrong PIN"},
    {Cli::ExitLink, "the link failed (no such port, busy, permission, no programmer found, no answer "
                    "within 10 s, receiver lost for 30 s)"},
    {Cli::ExitUsage, "bad arguments (also several programmers found without --port)"},
    {LinkSession::ExitInterrupted, "interrupted (Ctrl-C)"},
};

// "Exit codes:" and one code a line in code order, the command's own
// meanings replacing the common ones; long meanings wrap under themselves.
QString exitCodesHelp(const ExitCodeList& own, bool needsPin)
{
    // The map sorts the codes and holds one meaning for each, so the order of the lists does not
    // matter. The command's own list is applied second, which is how 'write' replaces the common
    // text for ExitLink and 'diff' the one for ExitOk.
    std::map<int, QString> codes;
    for (const auto& [code, meaning] : CommonExitCodes) {
        // A command that takes no PIN does not list the PIN code, unless its own list were to add
        // it.
        if (code != Cli::ExitPin || needsPin)
            codes[code] = QString::fromLatin1(meaning);
    }
    for (const auto& [code, meaning] : own)
        codes[code] = QString::fromLatin1(meaning);
    constexpr qsizetype Width = 80;
    const QString indent(7, u' ');
    QString text = QStringLiteral("Exit codes:\n");
    for (const auto& [code, meaning] : codes) {
        // Pads the code to the width of the indent, so meanings line up: "  3" gets four spaces
        // after it and "  130" gets two, both ending at column 7.
        QString line = QStringLiteral("  %1").arg(code).leftJustified(indent.size());
        bool first = true;
        for (const QString& word : meaning.split(u' ')) {
            // The 1 counts the joining space, so a line may be exactly 80 characters long. The
            // first word of a line is never moved, so a word too long for the width gets a line of
            // its own instead of causing endless breaks.
            if (!first && line.size() + 1 + word.size() > Width) {
                text += line + u'\n';
                line = indent;
                first = true;
            }
            line += (first ? QString() : QStringLiteral(" ")) + word;
            first = false;
        }
        // The loop above writes out only the lines it breaks, so the last one is still pending
        // here.
        text += line + u'\n';
    }
    return text;
}

// The help of the group as a whole. It is kept by hand apart from the subcommand table in
// runReceiver, so a new or changed command has to be entered in both places.
QString receiverHelp()
{
    return QStringLiteral(
               "usage: corvald-cli receiver COMMAND [--port NAME] [--pin-file FILE] [OPTIONS]\n"
               "\n"
               "A receiver through its USB programmer:\n"
               "  info                              firmware version, MULTI, whether a PIN is required\n"
               "  read --out FILE [--descriptions-from FILE]\n"
               "                                    the receiver's whole memory into a settings file\n"
               "  write FILE [--verify] [--backup]  a settings file's remotes and channels into the "
               "receiver\n"
               "  press --button N [--channels MASK] [--hold-ms MS]\n"
               "                                    a virtual press of button N\n"
               "  monitor [--log FILE [--sheet FILE]]\n"
               "                                    print each remote signal until interrupted (Ctrl-C),\n"
               "                                    and log it as the window does\n"
               "  security [--pin-required yes|no] [--new-pin-file FILE] [--global-lock on|off]\n"
               "           [--admin-lock on|off]    the PIN and the copy locks; prints their state\n"
               "  reset                             reset the receiver\n"
               "  diff FILE [--json]                what differs between the receiver and a settings file\n"
               "\n") +
           QString::fromLatin1(PortAndPinHelp) +
           QStringLiteral("\nProgress goes to stderr when it is a terminal. Every command ends with the "
                          "sign-off.\nRun 'corvald-cli receiver COMMAND --help' for a command's options "
                          "and\nthe exit codes it can give.\n\n") +
           QString::fromLatin1(ExitCodesHelp);
}

// One row of the table in runReceiver, which both the argument checks and the help text are made
// from. The rows are filled in by position, so a field added or moved here means changing every
// row.
struct Subcommand
{
    const char* name;
    // May run over several lines; the continuation lines carry their own indent, as in 'security'.
    const char* usage;       // after "usage: corvald-cli receiver "
    const char* description; // what it does, for its --help
    // Listing port or pin-file here is not needed: runReceiver appends them before it parses.
    QStringList options;     // value options besides --port (and --pin-file when it needs a PIN)
    QStringList flags;       // options without a value
    // Fewer and more are both usage errors, checked before run is called.
    int positionals;         // exactly this many
    // May be null when positionals is 0, because it is read only when too few were given.
    const char* missing;     // what a missing positional is called
    // Decides whether --pin-file is accepted and whether the help mentions it and the PIN exit
    // code. It does not itself load a PIN: that follows from the needAccess a command passes to
    // withSession, so the two must agree.
    bool needsPin;
    // Gets arguments whose number and required options are already checked; its result is the exit
    // code.
    int (*run)(const CliArguments&);
    ExitCodeList exitCodes; // besides (or instead of) the common ones
};

QString subcommandHelp(const Subcommand& c)
{
    QString help = QStringLiteral("usage: corvald-cli receiver %1\n\n%2\n")
                       .arg(QString::fromLatin1(c.usage), QString::fromLatin1(c.description));
    // Without a PIN only the --port entry is wanted, which is the first two lines of
    // PortAndPinHelp. section() drops the newline after the second, so it is put back. If the
    // --port text grows or shrinks by a line, this range has to follow.
    if (c.needsPin)
        help += QString::fromLatin1(PortAndPinHelp);
    else
        help += QString::fromLatin1(PortAndPinHelp).section(u'\n', 0, 1) + u'\n';
    return help + u'\n' + exitCodesHelp(c.exitCodes, c.needsPin);
}

// Accepts low and high themselves. On failure *value is left as it was; empty text, trailing
// characters and numbers too large for an int all fail.
bool parseNumber(const QString& text, int low, int high, int* value)
{
    bool ok = false;
    // Base 0 takes the base from the prefix as C does: "0x0F" is 15 and "010" is 8, so a leading
    // zero changes the value.
    const int v = text.toInt(&ok, 0);
    if (!ok || v < low || v > high)
        return false;
    *value = v;
    return true;
}

// The port to use: --port, or the only programmer found.
bool choosePort(const CliArguments& args, QString* port, int* exitCode)
{
    // A named port is taken without looking for programmers, so a port that discovery does not
    // list can still be used; whether it works shows when the session opens it.
    if (args.has(QStringLiteral("port"))) {
        *port = LinkSession::normalisePortName(args.value(QStringLiteral("port")));
        return true;
    }
    ProgrammerDiscovery discovery;
    const ProgrammerPortList ports = discovery.listNow();
    // Chosen silently only when there is no doubt. With two or more the user has to decide, since
    // a command such as write or reset on the wrong receiver could not be taken back by choosing
    // again.
    if (ports.size() == 1) {
        *port = ports.first().name;
        return true;
    }
    if (ports.isEmpty()) {
        CliOutput::error(QStringLiteral("no programmer found; plug it in, or name its port with --port"));
        *exitCode = Cli::ExitLink;
    } else {
        // Several programmers count as a usage error, unlike none, which is a link error.
        // runReceiver reacts to ExitUsage by printing the command's help after this message.
        CliOutput::error(QStringLiteral("%1 programmers found; choose one with --port "
                                        "('corvald-cli ports' lists them)")
                             .arg(ports.size()));
        *exitCode = Cli::ExitUsage;
    }
    return false;
}

} // namespace

namespace ReceiverCommands {

// The code is read after the sign-off, so a failure that happens while closing is reported as
// well. Calling it on a session already finished closes nothing again but would print the error a
// second time.
int finish(LinkSession& session)
{
    const int code = session.finish();
    if (code != Cli::ExitOk)
        CliOutput::error(session.session().errorString());
    return code;
}

// The PIN is loaded first, then the port is chosen, then the connection made, so a bad PIN source
// ends the command before any port is opened. The session lives in this function: body must not
// keep a reference to it, and its destructor signs off if body returned without doing so.
int withSession(const CliArguments& args, bool needAccess, const std::function<int(LinkSession&)>& body)
{
    std::optional<QString> pin;
    // With no access needed pin stays empty and neither the file nor CORVALD_PIN is looked at, so
    // a malformed variable cannot stop 'info'.
    if (needAccess) {
        QString problem;
        // True with pin still empty means that no PIN was given, which is not an error yet. If the
        // receiver turns out to require one, LinkSession::runUntil ends the session with
        // FailurePin.
        if (!LinkPin::load(args.value(QStringLiteral("pin-file")), &pin, &problem)) {
            CliOutput::error(problem);
            return Cli::ExitPin;
        }
    }
    QString port;
    int code = Cli::ExitOk;
    if (!choosePort(args, &port, &code))
        return code;
    LinkSession session(port);
    // The session already holds the reason, such as a busy port, a missing PIN or Ctrl-C, and
    // finish prints it and gives its code.
    if (!session.connectReceiver(needAccess, pin))
        return finish(session);
    // From here the sign-off is the body's task: the bodies in this file call finish themselves,
    // because their exit code depends on it.
    return body(session);
}

int info(const CliArguments& args)
{
    return withSession(args, false, [&](LinkSession& session) -> int {
        const ReceiverSession& s = session.session();
        // The values are copied while the session is still open and printed only after a sign-off
        // without failure, so stdout stays empty when the command fails.
        const FirmwareVersion version = s.version();
        const bool multi = s.isMulti();
        const bool pinRequired = s.pinRequired();
        const int code = finish(session);
        if (code == Cli::ExitOk) {
            out(QStringLiteral("firmware: %1.%2\nmulti: %3\npin required: %4\n")
                    .arg(version.Major)
                    .arg(version.Minor)
                    .arg(multi ? QStringLiteral("yes") : QStringLiteral("no"))
                    .arg(pinRequired ? QStringLiteral("yes") : QStringLiteral("no")));
        }
        return code;
    });
}

// Checks all its numbers before withSession, so a bad value ends with ExitUsage and the receiver
// is never contacted.
int press(const CliArguments& args)
{
    int button = 0;
    if (!parseNumber(args.value(QStringLiteral("button")), 1, 4, &button)) {
        CliOutput::error(QStringLiteral("receiver press: --button needs N 1..4"));
        return Cli::ExitUsage;
    }
    // By default a button switches the channel of its own number: button 3 gives 1 << 2 = 4, which
    // is bit 2, channel 3.
    int mask = 1 << (button - 1);
    // Mask 0 is accepted and means no channel. The default above survives only when the option is
    // absent.
    if (args.has(QStringLiteral("channels")) &&
        !parseNumber(args.value(QStringLiteral("channels")), 0, 15, &mask)) {
        CliOutput::error(
            QStringLiteral("receiver press: --channels needs a mask 0..15 (bit k = channel k+1)"));
        return Cli::ExitUsage;
    }
    int holdMs = 500;
    if (args.has(QStringLiteral("hold-ms")) &&
        !parseNumber(args.value(QStringLiteral("hold-ms")), 0, 10000, &holdMs)) {
        CliOutput::error(QStringLiteral("receiver press: --hold-ms needs 0..10000"));
        return Cli::ExitUsage;
    }

    return withSession(args, true, [&](LinkSession& session) -> int {
        ReceiverSession& s = session.session();
        // The press repeats its momentary channels, which the link takes from
        // its image: the receiver's own settings block first.
        std::array<std::uint16_t, 4> masks{1, 2, 4, 8};
        // Only the pressed button's entry is replaced; the other three keep their own channel.
        // Buttons count from 1 on the command line and from 0 here and in s.press, so button 4 is
        // index 3.
        masks[static_cast<std::size_t>(button - 1)] = static_cast<std::uint16_t>(mask);
        // The && runs the press only after the settings block was read. Its result is dropped on
        // purpose: runOperation leaves a failure code in the session when something goes wrong,
        // and finish turns that into the message and exit code.
        session.runOperation([&s] { return s.readSettingsBlock(); }) &&
            session.runOperation([&] { return s.press(button - 1, masks, holdMs); });
        return finish(session);
    });
}

int monitor(const CliArguments& args)
{
    // Held outside the session's body so that the log outlives the session whose signal handlers
    // use it.
    std::unique_ptr<MonitorLog> log;
    if (args.has(QStringLiteral("log"))) {
        log = std::make_unique<MonitorLog>();
        QString problem;
        int code = Cli::ExitOk;
        // Opened before the connection, so a rejected sheet or a log that cannot be written ends
        // the command without touching the receiver. An absent --sheet arrives as an empty path,
        // which MonitorLog takes as none.
        if (!log->open(args.value(QStringLiteral("log")), args.value(QStringLiteral("sheet")), &problem,
                       &code)) {
            CliOutput::error(QStringLiteral("receiver monitor: ") + problem);
            return code;
        }
    }
    return withSession(args, true, [&](LinkSession& session) -> int {
        ReceiverSession& s = session.session();
        AnswerRouter& router = s.router();
        bool logFailed = false;
        // The session is the context object, so the connection ends with it. Signals arrive while
        // runUntil below is running its event loop.
        QObject::connect(&router, &AnswerRouter::knownRemote, &session,
                         [&log, &logFailed](std::uint32_t serialWord, std::uint16_t, int button, int slot) {
                             // Slots count from 0 and positions from 1, so slot 11 is printed as
                             // position 12. The line is printed before logging is tried, so a
                             // signal that cannot be logged still shows on stdout.
                             out(QStringLiteral("T position %1 button %2 serial %3\n")
                                     .arg(slot + 1)
                                     .arg(button)
                                     .arg(FormatSerial(serialWord)));
                             // After the first failure nothing more is added, so errorString still
                             // describes that failure when it is printed below.
                             if (log && !logFailed)
                                 logFailed = !log->add(serialWord, button, slot);
                         });
        // Unknown remotes are printed but never logged, having no slot to log them under.
        QObject::connect(
            &router, &AnswerRouter::unknownRemote, &session,
            [](std::uint32_t serialWord, std::uint16_t, int button) {
                out(QStringLiteral("N button %1 serial %2\n").arg(button).arg(FormatSerial(serialWord)));
            });
        // Set after both handlers are connected, so the signals it brings have somewhere to go.
        s.setWatchIdle(true);
        CliOutput::err(QStringLiteral("corvald-cli: monitoring %1; Ctrl-C ends\n").arg(session.portName()));
        // A signal that cannot be logged ends the watch: no event is lost unsaid.
        session.runUntil([&logFailed] { return logFailed; });
        // Tested before the session's own outcome: a lost log line gives ExitFailure even if the
        // link failed or Ctrl-C came at the same time. The session is signed off without using its
        // code, then the log's error is printed.
        if (logFailed) {
            session.finish();
            CliOutput::error(QStringLiteral("receiver monitor: ") + log->errorString());
            return Cli::ExitFailure;
        }
        // Ctrl-C is the normal end of monitoring, so it gives ExitOk and no message. The failure
        // code is compared too, because a session that failed for another reason must still report
        // it, even if an interrupt arrived as well. Ctrl-C during the connection does not get here
        // and ends with 130 through withSession.
        if (session.interrupted() && s.failureCode() == LinkSession::ExitInterrupted) {
            session.finish();
            return Cli::ExitOk;
        }
        return finish(session);
    });
}

} // namespace ReceiverCommands

// Finds the subcommand by its first word, parses the remaining words with that command's options,
// checks what must be present and runs it. Only if no row matches does it get to the general help
// and the errors for unknown commands at the end.
int Cli::runReceiver(const QStringList& words)
{
    // Built once, on the first call. Each exit code list holds only what differs from
    // CommonExitCodes or adds to it, so a command whose failures mean something else must restate
    // the code here, as 'write' does for ExitLink. The help shown to users comes from these texts,
    // so a change in a command's behaviour belongs here too.
    static const Subcommand subcommands[] = {
        {"info",
         "info [--port NAME]",
         "Prints the receiver's firmware version, whether it is a MULTI receiver and whether\n"
         "it requires a PIN (never the PIN itself). Needs no PIN.\n",
         {},
         {},
         0,
         nullptr,
         false,
         ReceiverCommands::info,
         {}},
        {"read",
         "read --out FILE [--descriptions-from FILE] [--port NAME] [--pin-file FILE]",
         "Reads the receiver's whole memory into the settings file FILE. The descriptions and\n"
         "the identifier come from --descriptions-from (the receiver holds none). Only a\n"
         "complete read writes FILE.\n",
         {QStringLiteral("out"), QStringLiteral("descriptions-from")},
         {},
         0,
         nullptr,
         true,
         ReceiverCommands::read,
         {{ExitFailure, "FILE cannot be written (its folder is missing, or the write failed)"},
          {ExitBadFile, "the --descriptions-from file is rejected (nothing read)"}}},
        {"write",
         "write FILE [--verify] [--backup] [--port NAME] [--pin-file FILE]",
         "Writes the remotes and channels of the settings file FILE into the receiver. The\n"
         "receiver's own PIN, PIN requirement and copy locks stay as they are. A write cut\n"
         "short (Ctrl-C, the programmer lost) leaves the receiver holding part of FILE and\n"
         "part of what it held: it says so on one line, with the way back, and ends with\n"
         "exit code 6.\n"
         "\n"
         "--backup  first read the whole memory into the backups folder, as the window keeps\n"
         "          a copy of every whole read, and print its path; nothing is written unless\n"
         "          the copy is saved. A receiver written wrongly goes back with\n"
         "          'corvald-cli receiver write COPY'.\n"
         "--verify  read the whole memory back afterwards and list on stdout each block that\n"
         "          differs from what was written, one line each: \"block N (slots A-B) differs\"\n"
         "          (slots 0..703; position = slot + 1) or \"block 0 (settings) differs\"; exit\n"
         "          code 5 when any does. The remotes' counters, which the receiver advances\n"
         "          with every signal, are not compared.\n",
         {},
         {QStringLiteral("verify"), QStringLiteral("backup")},
         1,
         "FILE",
         true,
         ReceiverCommands::write,
         {{ExitFailure, "with --backup, the copy cannot be saved (nothing written)"},
          {ExitBadFile, "FILE is rejected (nothing written)"},
          {ExitLink, "the link failed before the write began (no such port, busy, permission, no "
                     "programmer found, no answer within 10 s, receiver lost for 30 s)"},
          {ExitVerify, "with --verify, the memory read back differs from what was written"},
          {ExitCutShort, "the write was cut short (Ctrl-C, the programmer lost): the receiver holds part "
                         "of FILE and part of what it held before"},
          {LinkSession::ExitInterrupted, "interrupted (Ctrl-C) before the write began (nothing written)"}}},
        {"press",
         "press --button N [--channels MASK] [--hold-ms MS] [--port NAME] [--pin-file FILE]",
         "A virtual press: button N (1..4) switches the channels of MASK (bit k = channel\n"
         "k+1, 0..15; default: channel N) for MS milliseconds (0..10000, default 500).\n",
         {QStringLiteral("button"), QStringLiteral("channels"), QStringLiteral("hold-ms")},
         {},
         0,
         nullptr,
         true,
         ReceiverCommands::press,
         {}},
        {"monitor",
         "monitor [--log FILE [--sheet FILE.qel]] [--port NAME] [--pin-file FILE]",
         "Prints each remote signal the receiver hears, one line each, until interrupted\n"
         "(Ctrl-C, which ends with exit code 0).\n"
         "\n"
         "--log FILE        also append each signal of a stored remote (T) to the events log\n"
         "                  FILE, one line each as the window's events log has them; a new\n"
         "                  FILE starts with the log's header. A line that cannot be written\n"
         "                  ends the command with exit code 1.\n"
         "--sheet FILE.qel  the settings file standing in for the receiver's memory: the\n"
         "                  event takes the slot's description and serial word, and the\n"
         "                  pressed button's channels when the slot holds the remote heard.\n"
         "                  Without it: no description, no channels, the signal's serial.\n",
         {QStringLiteral("log"), QStringLiteral("sheet")},
         {},
         0,
         nullptr,
         true,
         ReceiverCommands::monitor,
         {{ExitOk, "done (also when Ctrl-C ends the monitoring)"},
          {ExitFailure, "the log cannot be opened, or a line of it cannot be written"},
          {ExitBadFile, "the --sheet file is rejected"},
          {LinkSession::ExitInterrupted, "interrupted (Ctrl-C) before the monitoring began"}}},
        {"security",
         "security [--pin-required yes|no] [--new-pin-file FILE]\n"
         "       [--global-lock on|off] [--admin-lock on|off] [--port NAME] [--pin-file FILE]",
         "Changes the receiver's PIN and copy locks, only those asked for, and prints the\n"
         "resulting state: firmware, pin required, global lock, admin lock (never the PIN).\n"
         "Without options it only prints the state.\n"
         "\n"
         "--pin-required yes|no  whether the receiver asks for its PIN; yes needs a PIN\n"
         "                       already in the receiver, or --new-pin-file; no keeps the digits\n"
         "--new-pin-file FILE    a new PIN, the file's first line: five digits, not all zeros;\n"
         "                       the receiver then requires it\n"
         "--global-lock on|off   the global copy lock; on switches the admin lock off\n"
         "--admin-lock on|off    the administrative copy lock (firmware 2.7 and later); on\n"
         "                       switches the global lock off\n"
         "The two locks are never on together: asking for both on is refused. A refused\n"
         "change (a bad new PIN, the admin lock below 2.7, a PIN required with none to\n"
         "require) ends with exit code 2 and writes nothing.\n",
         {QStringLiteral("pin-required"), QStringLiteral("new-pin-file"), QStringLiteral("global-lock"),
          QStringLiteral("admin-lock")},
         {},
         0,
         nullptr,
         true,
         ReceiverCommands::security,
         {{ExitBadFile, "the new PIN file is rejected, or a change is refused (nothing written)"}}},
        {"reset",
         "reset [--port NAME] [--pin-file FILE]",
         "Resets the receiver and waits for its answer. Asks nothing first.\n",
         {},
         {},
         0,
         nullptr,
         true,
         ReceiverCommands::reset,
         {}},
        {"diff",
         "diff FILE [--json] [--ignore-counters] [--port NAME] [--pin-file FILE]",
         "Reads the receiver's whole memory (as 'read' does) and compares it with the\n"
         "settings file FILE: prints what differs, one line for each field, FILE's value\n"
         "left of the bar (\"position 12: serial: 1234 | 5678\"), then a summary line;\n"
         "nothing when they are equal. Only what the receiver keeps is compared: the\n"
         "remotes' serials, buttons, copy locks and counters, the channels' times and modes\n"
         "(no descriptions, no identifier). The receiver is only read. With --json the same\n"
         "as one JSON object.\n"
         "\n"
         "--ignore-counters  leave the remotes' counters out: the receiver advances a\n"
         "                   remote's counter with every signal it hears\n",
         {},
         {QStringLiteral("json"), QStringLiteral("ignore-counters")},
         1,
         "FILE",
         true,
         ReceiverCommands::diff,
         {{ExitOk, "the receiver holds what FILE holds"},
          {ExitDiffer, "the receiver and FILE differ (the differences on stdout)"},
          {ExitBadFile, "FILE is rejected (the receiver is not read)"}}},
    };

    // value(0) gives an empty string when there are no words, which matches no row and ends at the
    // missing COMMAND error below.
    const QString command = words.value(0);
    for (const Subcommand& c : subcommands) {
        if (command != QLatin1String(c.name))
            continue;
        QStringList options = c.options;
        options << QStringLiteral("port");
        // A command without a PIN does not know --pin-file at all, so it cannot seem to accept one
        // and then ignore it.
        if (c.needsPin)
            options << QStringLiteral("pin-file");
        CliArguments args(options, c.flags);
        const QString help = subcommandHelp(c);
        const QString prefix = QStringLiteral("receiver %1: ").arg(command);
        // Help and version requests leave before the checks below, so 'receiver write --help'
        // works without a FILE.
        switch (args.parse(words.mid(1))) {
        case CliArguments::Help:
            out(help);
            return ExitOk;
        case CliArguments::Version:
            out(CliArguments::versionText());
            return ExitOk;
        case CliArguments::Error:
            return usageError(prefix + args.problem(), help);
        case CliArguments::Run:
            break;
        }
        // After this check and the next the count is exact, so a command can take its positionals
        // by index.
        if (args.positional().size() < c.positionals)
            return usageError(prefix + QStringLiteral("missing %1").arg(QString::fromLatin1(c.missing)),
                              help);
        if (args.positional().size() > c.positionals)
            return usageError(
                prefix +
                    QStringLiteral("unexpected argument '%1'").arg(args.positional().value(c.positionals)),
                help);
        // Tests for an empty value and not just for the option, so --out with an empty name is
        // refused here and not after a long read.
        if (command == QLatin1String("read") && args.value(QStringLiteral("out")).isEmpty())
            return usageError(prefix + QStringLiteral("missing --out FILE"), help);
        // Only presence is checked here; press itself checks that the value is a number from 1 to
        // 4.
        if (command == QLatin1String("press") && !args.has(QStringLiteral("button")))
            return usageError(prefix + QStringLiteral("missing --button N"), help);
        // monitor looks at --sheet only while opening a log, so without --log the file would be
        // ignored without a word.
        if (command == QLatin1String("monitor") && args.has(QStringLiteral("sheet")) &&
            !args.has(QStringLiteral("log")))
            return usageError(prefix + QStringLiteral("--sheet needs --log FILE"), help);
        // Ctrl-C ends a command with the sign-off, and never leaves a partial file.
        LinkSession::catchInterrupts();
        // Interrupts have to be caught before this call, because the LinkSession made inside it
        // connects to the interrupt pipe only in its constructor.
        const int code = c.run(args);
        // The command has already printed its own error, such as a bad --channels mask or several
        // programmers found; the help follows it on stderr, leaving stdout clean.
        if (code == ExitUsage)
            CliOutput::err(help);
        return code;
    }

    // No row matched, so the words are parsed again with no options of any kind, just to recognise
    // a request for help or the version.
    CliArguments args({});
    const CliArguments::Outcome outcome = args.parse(words);
    // Comes before the unknown command error, so a help request is answered with the group's help
    // whatever else the parser let through.
    if (outcome == CliArguments::Help) {
        out(receiverHelp());
        return ExitOk;
    }
    if (outcome == CliArguments::Version) {
        out(CliArguments::versionText());
        return ExitOk;
    }
    if (command.isEmpty())
        return usageError(QStringLiteral("receiver: missing COMMAND"), receiverHelp());
    // With a leading dash the first word is a bad option and not a command name, so the parser's
    // own explanation is given. Any other first word is named as the unknown command, even if a
    // later word was the one the parser objected to.
    if (outcome == CliArguments::Error && command.startsWith(u'-'))
        return usageError(QStringLiteral("receiver: ") + args.problem(), receiverHelp());
    return usageError(QStringLiteral("receiver: unknown command '%1'").arg(command), receiverHelp());
}
