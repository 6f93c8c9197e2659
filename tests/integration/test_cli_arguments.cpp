// corvald-cli's command line across every command: --help and --version
// everywhere, each command's own help, what a bad line is told, and the
// hint of a 'ports' that finds nothing.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "support/SimProcess.h"

namespace {

QProcessEnvironment noPorts()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CORVALD_PORTS"), QString());
    env.remove(QStringLiteral("CORVALD_PIN"));
    return env;
}

QString joined(const QStringList& words)
{
    return words.join(u' ');
}

QByteArray firstLine(const QByteArray& text)
{
    return text.left(text.indexOf('\n'));
}

} // namespace

// Every command and subcommand: --help prints that command's own usage on
// stdout, --version the program's version; both win over anything else.
TEST(CliArguments, HelpAndVersionOnEveryCommand)
{
    const QStringList commands[] = {
        {},
        {"sheet"},
        {"sheet", "show"},
        {"sheet", "new"},
        {"sheet", "import"},
        {"ports"},
        {"receiver"},
        {"receiver", "info"},
        {"receiver", "read"},
        {"receiver", "write"},
        {"receiver", "press"},
        {"receiver", "monitor"},
    };
    for (const QStringList& command : commands) {
        SCOPED_TRACE(qPrintable(joined(command)));
        const QByteArray usage = QStringLiteral("usage: corvald-cli %1")
                                     .arg(command.isEmpty() ? QStringLiteral("COMMAND") : joined(command))
                                     .toUtf8();
        for (const QStringList& extra :
             {QStringList{"--help"}, QStringList{"-h"}, QStringList{"--help", "--bogus"}}) {
            const CliRun help = runCli(command + extra, noPorts());
            EXPECT_EQ(help.exitCode, 0) << help.err.constData();
            EXPECT_TRUE(help.out.startsWith(usage)) << help.out.constData();
            EXPECT_TRUE(help.err.isEmpty()) << help.err.constData();
        }
        const CliRun version = runCli(command + QStringList{"--version"}, noPorts());
        EXPECT_EQ(version.exitCode, 0) << version.err.constData();
        EXPECT_EQ(version.out, QByteArray("corvald-cli " CORVALD_VERSION "\n"));
    }
}

// A bad line: exit 64, nothing on stdout, and one error line that names the
// command and what is wrong, then the command's usage.
TEST(CliArguments, BadLinesNameTheCommandAndTheProblem)
{
    struct Case
    {
        QStringList args;
        const char* message; // the first line of stderr, after "corvald-cli: "
        const char* usage;   // the command whose usage follows
    };
    const Case cases[] = {
        {{}, "missing COMMAND", "COMMAND"},
        {{"nonsense"}, "unknown command 'nonsense'", "COMMAND"},
        {{"--bogus"}, "unknown option '--bogus'", "COMMAND"},
        {{"sheet", "show"}, "sheet show: missing FILE", "sheet show"},
        {{"ports", "extra"}, "ports: unexpected argument 'extra'", "ports"},
        {{"ports", "--bogus"}, "ports: unknown option '--bogus'", "ports"},
        {{"receiver"}, "receiver: missing COMMAND", "receiver"},
        {{"receiver", "nonsense"}, "receiver: unknown command 'nonsense'", "receiver"},
        {{"receiver", "write"}, "receiver write: missing FILE", "receiver write"},
        {{"receiver", "write", "a.qel", "b.qel"},
         "receiver write: unexpected argument 'b.qel'",
         "receiver write"},
        {{"receiver", "read"}, "receiver read: missing --out FILE", "receiver read"},
        {{"receiver", "read", "--out"}, "receiver read: missing value after '--out'", "receiver read"},
        {{"receiver", "info", "--port", "a", "--port", "b"},
         "receiver info: --port given twice",
         "receiver info"},
        {{"receiver", "info", "--pin-file", "p"},
         "receiver info: unknown option '--pin-file'",
         "receiver info"},
        {{"receiver", "monitor", "--bogus"},
         "receiver monitor: unknown option '--bogus'",
         "receiver monitor"},
        {{"receiver", "press"}, "receiver press: missing --button N", "receiver press"},
        {{"receiver", "press", "--button", "5"}, "receiver press: --button needs N 1..4", "receiver press"},
        {{"receiver", "press", "--button", "1", "--channels", "16"},
         "receiver press: --channels needs a mask 0..15 (bit k = channel k+1)",
         "receiver press"},
        {{"receiver", "press", "--button", "1", "--hold-ms", "-1"},
         "receiver press: --hold-ms needs 0..10000",
         "receiver press"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(joined(c.args)));
        const CliRun run = runCli(c.args, noPorts());
        EXPECT_EQ(run.exitCode, 64);
        EXPECT_TRUE(run.out.isEmpty()) << run.out.constData();
        EXPECT_EQ(firstLine(run.err), QByteArray("corvald-cli: ") + c.message);
        EXPECT_TRUE(run.err.contains("\nusage: corvald-cli " + QByteArray(c.usage))) << run.err.constData();
    }
}

// Each command's help lists the exit codes that command can give, and only
// those (the codes after "Exit codes:", one a line).
TEST(CliArguments, EachCommandsHelpListsItsOwnExitCodes)
{
    const struct
    {
        QStringList command;
        QList<int> codes;
    } cases[] = {
        {{"receiver", "info"}, {0, 4, 64, 130}},
        {{"receiver", "read"}, {0, 1, 2, 3, 4, 64, 130}},
        {{"receiver", "write"}, {0, 1, 2, 3, 4, 5, 6, 64, 130}},
        {{"receiver", "press"}, {0, 3, 4, 64, 130}},
        {{"receiver", "monitor"}, {0, 1, 2, 3, 4, 64, 130}},
        {{"receiver", "security"}, {0, 2, 3, 4, 64, 130}},
        {{"receiver", "reset"}, {0, 3, 4, 64, 130}},
        {{"events", "show"}, {0, 1, 2, 64}},
    };
    const QRegularExpression codeLine(QStringLiteral("^  (\\d+) +\\S"));
    for (const auto& c : cases) {
        SCOPED_TRACE(qPrintable(joined(c.command)));
        const CliRun help = runCli(c.command + QStringList{"--help"}, noPorts());
        ASSERT_EQ(help.exitCode, 0);
        const QString text = QString::fromUtf8(help.out);
        const qsizetype start = text.indexOf(QStringLiteral("\nExit codes:\n"));
        ASSERT_GE(start, 0) << help.out.constData();
        QList<int> listed;
        for (const QString& line : text.mid(start).split(u'\n')) {
            const QRegularExpressionMatch m = codeLine.match(line);
            if (m.hasMatch())
                listed.append(m.captured(1).toInt());
        }
        EXPECT_EQ(listed, c.codes) << help.out.constData();
    }
}

// Nothing plugged in and nothing named: the list on stdout stays empty and
// the person is told on stderr how to plug in or name a port.
TEST(CliArguments, PortsFindingNothingSaysHowToPlugInOrNameAPort)
{
    const CliRun run = runCli({"ports"}, noPorts());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.isEmpty()) << run.out.constData();
    EXPECT_TRUE(run.err.startsWith("corvald-cli: no programmer found")) << run.err.constData();
    EXPECT_TRUE(run.err.contains("plug")) << run.err.constData();
    EXPECT_TRUE(run.err.contains("--port")) << run.err.constData();
    EXPECT_TRUE(run.err.contains("CORVALD_PORTS")) << run.err.constData();
}
