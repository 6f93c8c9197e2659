// corvald-cli ports: the programmer ports, one per line, with their USB description.
#include "cli/CliCommands.h"
#include "cli/LinkArguments.h"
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
                         "Exit codes: 0 done (also when none is found); 64 bad arguments.\n";

} // namespace

int Cli::runPorts(const QStringList& words)
{
    QStringList named;
    for (int i = 0; i < words.size(); ++i) {
        if (words[i] == QLatin1String("--help") || words[i] == QLatin1String("-h")) {
            LinkOutput::out(QString::fromUtf8(PortsHelp));
            return ExitOk;
        }
        if (words[i] == QLatin1String("--port") && i + 1 < words.size()) {
            named.append(LinkSession::normalisePortName(words[++i]));
            continue;
        }
        LinkOutput::err(QStringLiteral("corvald-cli: bad argument '%1'\n").arg(words[i]) +
                        QString::fromUtf8(PortsHelp));
        return ExitUsage;
    }
    ProgrammerDiscovery discovery;
    discovery.setExplicitPorts(named);
    for (const ProgrammerPort& port : discovery.listNow())
        LinkOutput::out(port.name + u'\t' + port.description + u'\n');
    return ExitOk;
}
