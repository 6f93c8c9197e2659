// corvald-cli ports: the programmer ports, one per line, with their USB description.
#include "cli/CliArguments.h"
#include "cli/CliCommands.h"
#include "cli/CliOutput.h"
#include "cli/LinkSession.h"
#include "platform/serial/ProgrammerDiscovery.h"

namespace {

const char PortsHelp[] = "usage: corvald-cli ports [--port PATH]...\n"
                         "\n"
                         "Lists the ports of the QEL ORV programmers plugged in (USB 04d8:fe3a), one\n"
                         "per line: the port's name, a tab and its description. Ports named with\n"
                         "--port or in CORVALD_PORTS (paths separated by ':') are listed too while\n"
                         "their path exists.\n"
                         "\n"
                         "Exit codes:\n"
                         "  0    done (also when none is found)\n"
                         "  64   bad arguments\n";

} // namespace

// Prints the list once and ends, without opening a port. Bad arguments put both the complaint and
// the help on stderr, so a script reading stdout gets no port lines mixed with messages.
int Cli::runPorts(const QStringList& words)
{
    const QString port = QStringLiteral("port");
    // The option is named in the third list as well because it may be repeated; values() below
    // then yields all the names given, not just one.
    CliArguments args({port}, {}, {port});
    switch (args.parse(words)) {
    case CliArguments::Help:
        CliOutput::out(QString::fromLatin1(PortsHelp));
        return ExitOk;
    case CliArguments::Version:
        CliOutput::out(CliArguments::versionText());
        return ExitOk;
    case CliArguments::Error:
        CliOutput::error(QStringLiteral("ports: ") + args.problem());
        CliOutput::err(QString::fromLatin1(PortsHelp));
        return ExitUsage;
    case CliArguments::Run:
        break;
    }
    // The command takes no positional arguments, so a port has to be named with --port: "ports
    // COM5" is refused.
    if (!args.positional().isEmpty()) {
        CliOutput::error(QStringLiteral("ports: unexpected argument '%1'").arg(args.positional().first()));
        CliOutput::err(QString::fromLatin1(PortsHelp));
        return ExitUsage;
    }
    // Bare Unix device names are completed first, so "--port ttyACM0" is looked for as
    // /dev/ttyACM0.
    QStringList named;
    for (const QString& name : args.values(port))
        named.append(LinkSession::normalisePortName(name));
    ProgrammerDiscovery discovery;
    discovery.setExplicitPorts(named);
    const ProgrammerPortList ports = discovery.listNow();
    // stdout stays a clean list (empty here); the hint is for the person.
    if (ports.isEmpty())
        CliOutput::error(QStringLiteral("no programmer found; plug one in (USB 04d8:fe3a), or name its "
                                        "port with --port PATH or in CORVALD_PORTS"));
    for (const ProgrammerPort& p : ports)
        CliOutput::out(p.name + u'\t' + p.description + u'\n');
    // Finding no programmer is an answer and not a failure, so an empty list ends with ExitOk too.
    // A script has to test the output, not the exit code.
    return ExitOk;
}
