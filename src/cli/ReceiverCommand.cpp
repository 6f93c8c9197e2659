// corvald-cli receiver info | read | write | press | monitor: a receiver
// through its programmer, as the main window reaches it.
#include <optional>

#include "cli/CliCommands.h"
#include "cli/LinkPin.h"
#include "cli/LinkReceiverCommands.h"
#include "cli/LinkSession.h"
#include "core/link/AnswerFrame.h"
#include "core/sheet/SerialWord.h"

using LinkOutput::err;
using LinkOutput::out;

namespace {

const char ReceiverHelp[] =
    "usage: corvald-cli receiver COMMAND [--port NAME] [--pin-file FILE] [OPTIONS]\n"
    "\n"
    "A receiver through its USB programmer:\n"
    "  info                              firmware version, MULTI, whether a PIN is required\n"
    "  read --out FILE [--descriptions-from FILE]\n"
    "                                    the receiver's whole memory into a settings file\n"
    "  write FILE                        a settings file's remotes and channels into the receiver\n"
    "  press --button N [--channels MASK] [--hold-ms MS]\n"
    "                                    a virtual press: button N (1..4) switches MASK\n"
    "                                    (bit k = channel k+1; default: channel N) for MS ms (default 500)\n"
    "  monitor                           print each remote signal until interrupted (Ctrl-C)\n"
    "\n"
    "--port NAME      the programmer's port (COM5, /dev/ttyACM0, a path); default: the only\n"
    "                 programmer found ('corvald-cli ports' lists them)\n"
    "--pin-file FILE  the receiver's PIN (first line) when it requires one; else the\n"
    "                 CORVALD_PIN environment variable. Never give a PIN as an argument.\n"
    "\n"
    "Progress goes to stderr when it is a terminal. Every command ends with the sign-off.\n"
    "Exit codes: 0 done; 1 the output file cannot be written; 2 a settings file cannot be\n"
    "read; 3 a missing or wrong PIN; 4 the link failed (no such port, busy, permission,\n"
    "no answer within 10 s, receiver lost for 30 s); 64 bad arguments; 130 interrupted.\n";

int usageError(const QString& problem)
{
    err(QStringLiteral("corvald-cli: ") + problem + u'\n' + QString::fromUtf8(ReceiverHelp));
    return Cli::ExitUsage;
}

bool parseNumber(const QString& text, int low, int high, int* value)
{
    bool ok = false;
    const int v = text.toInt(&ok, 0);
    if (!ok || v < low || v > high)
        return false;
    *value = v;
    return true;
}

} // namespace

namespace ReceiverCommands {

bool choosePort(const LinkArguments& args, QString* port, int* exitCode)
{
    if (args.has(QStringLiteral("port"))) {
        *port = LinkSession::normalisePortName(args.value(QStringLiteral("port")));
        return true;
    }
    ProgrammerDiscovery discovery;
    const ProgrammerPortList ports = discovery.listNow();
    if (ports.size() == 1) {
        *port = ports.first().name;
        return true;
    }
    if (ports.isEmpty()) {
        err(QStringLiteral("corvald-cli: no programmer found; plug it in, or name its port with --port\n"));
        *exitCode = Cli::ExitLink;
    } else {
        err(QStringLiteral("corvald-cli: %1 programmers found; choose one with --port "
                           "('corvald-cli ports' lists them)\n")
                .arg(ports.size()));
        *exitCode = Cli::ExitUsage;
    }
    return false;
}

bool connect(LinkSession& session, const LinkArguments& args, bool needAccess)
{
    std::optional<QString> pin;
    if (needAccess) {
        QString problem;
        if (!LinkPin::load(args.value(QStringLiteral("pin-file")), &pin, &problem)) {
            session.setFailure(Cli::ExitPin, problem);
            return false;
        }
    }
    if (!session.connectReceiver())
        return false;
    return !needAccess || session.grantAccess(pin);
}

int finish(LinkSession& session)
{
    session.signOff();
    if (session.failureCode() != 0)
        err(QStringLiteral("corvald-cli: %1\n").arg(session.failureText()));
    return session.failureCode();
}

int withSession(const LinkArguments& args, bool needAccess, const std::function<int(LinkSession&)>& body)
{
    QString port;
    int code = Cli::ExitOk;
    if (!choosePort(args, &port, &code))
        return code;
    LinkSession session(port);
    if (!connect(session, args, needAccess))
        return finish(session);
    return body(session);
}

int info(const LinkArguments& args)
{
    return withSession(args, false, [&](LinkSession& session) -> int {
        Qel_Orv_Wr727Tx& link = session.link();
        const FirmwareVersion version = link.Version();
        const bool multi = link.IsMulti();
        const bool pinRequired = link.PinRequired();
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

int press(const LinkArguments& args)
{
    int button = 0;
    if (!args.has(QStringLiteral("button")) ||
        !parseNumber(args.value(QStringLiteral("button")), 1, 4, &button))
        return usageError(QStringLiteral("press needs --button N with N 1..4"));
    int mask = 1 << (button - 1);
    if (args.has(QStringLiteral("channels")) &&
        !parseNumber(args.value(QStringLiteral("channels")), 0, 15, &mask))
        return usageError(QStringLiteral("--channels needs a mask 0..15 (bit k = channel k+1)"));
    int holdMs = 500;
    if (args.has(QStringLiteral("hold-ms")) &&
        !parseNumber(args.value(QStringLiteral("hold-ms")), 0, 10000, &holdMs))
        return usageError(QStringLiteral("--hold-ms needs 0..10000"));

    return withSession(args, true, [&](LinkSession& session) -> int {
        // The press repeats its momentary channels, which the link takes from
        // its image: the receiver's own settings block.
        if (!session.readSettingsBlock())
            return finish(session);
        Qel_Orv_Wr727Tx& link = session.link();
        std::array<std::uint16_t, 4> masks{1, 2, 4, 8};
        masks[std::size_t(button - 1)] = std::uint16_t(mask);
        link.VirtualPress(button - 1, masks);
        if (session.holdFor(holdMs)) {
            link.VirtualRelease();
            // The press is over once its first frame has gone out.
            session.wait([&link] { return !link.IsVirtualPressPending(); },
                         QStringLiteral("the press to go out"), [] { return 0; });
        }
        return finish(session);
    });
}

int monitor(const LinkArguments& args)
{
    return withSession(args, true, [&](LinkSession& session) -> int {
        session.setFrameHandler([](const AnswerFrame& frame) {
            if (frame.command() == 'T') {
                out(QStringLiteral("T position %1 button %2 serial %3\n")
                        .arg(frame.slot() + 1)
                        .arg(frame.button())
                        .arg(FormatSerial(frame.serialWord())));
            } else if (frame.command() == 'N') {
                out(QStringLiteral("N button %1 serial %2\n")
                        .arg(frame.button())
                        .arg(FormatSerial(frame.serialWord())));
            }
        });
        err(QStringLiteral("corvald-cli: monitoring %1; Ctrl-C ends\n").arg(session.portName()));
        session.wait([] { return false; }, QStringLiteral("the receiver's signals"));
        if (session.interrupted() && session.failureCode() == LinkSession::ExitInterrupted) {
            session.signOff();
            return Cli::ExitOk;
        }
        return finish(session);
    });
}

} // namespace ReceiverCommands

int Cli::runReceiver(const QStringList& words)
{
    static const QStringList options = {QStringLiteral("port"),   QStringLiteral("pin-file"),
                                        QStringLiteral("out"),    QStringLiteral("descriptions-from"),
                                        QStringLiteral("button"), QStringLiteral("channels"),
                                        QStringLiteral("hold-ms")};
    const LinkArguments args = LinkArguments::parse(words, options);
    if (args.help) {
        out(QString::fromUtf8(ReceiverHelp));
        return ExitOk;
    }
    if (!args.problem.isEmpty())
        return usageError(args.problem);
    // Ctrl-C ends a command with the sign-off, and never leaves a partial file.
    LinkSession::catchInterrupts();
    const QString command = args.positional.value(0);
    const int extra = int(args.positional.size()) - 1;
    if (command == QLatin1String("info") && extra == 0)
        return ReceiverCommands::info(args);
    if (command == QLatin1String("read") && extra == 0)
        return ReceiverCommands::read(args);
    if (command == QLatin1String("write") && extra == 1)
        return ReceiverCommands::write(args);
    if (command == QLatin1String("press") && extra == 0)
        return ReceiverCommands::press(args);
    if (command == QLatin1String("monitor") && extra == 0)
        return ReceiverCommands::monitor(args);
    if (command.isEmpty())
        return usageError(QStringLiteral("receiver needs a command"));
    return usageError(QStringLiteral("bad arguments for 'receiver %1'").arg(command));
}
