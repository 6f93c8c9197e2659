#include "cli/CliArguments.h"

#include "cli/CliOutput.h"

CliArguments::CliArguments(const QStringList& valueOptions, const QStringList& flags,
                           const QStringList& repeatable)
    : m_valueOptions(valueOptions), m_repeatable(repeatable)
{
    // "-abc" is not three short options here: only -h is short.
    m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Lets options follow the positional words, as in "show LOG --json".
    m_parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    m_parser.addOption(QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")}));
    m_parser.addOption(QCommandLineOption(QStringLiteral("version")));
    for (const QString& name : valueOptions)
        m_parser.addOption(QCommandLineOption(name, QString(), QStringLiteral("value")));
    for (const QString& name : flags)
        m_parser.addOption(QCommandLineOption(name));
}

CliArguments::Outcome CliArguments::parse(const QStringList& words)
{
    const bool parsed = m_parser.parse(QStringList{QStringLiteral("corvald-cli")} + words);
    // --help and --version win over anything else on the line.
    if (m_parser.isSet(QStringLiteral("help")))
        return Help;
    if (m_parser.isSet(QStringLiteral("version")))
        return Version;
    if (!parsed) {
        const QStringList unknown = m_parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            // The word as it was typed: "-dash.qel" is reported as that, not as "--dash.qel".
            const QString& name = unknown.first();
            QString typed = (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
            for (const QString& word : words) {
                if (word == QLatin1String("--"))
                    break;
                const QString option = word.section(u'=', 0, 0);
                if (option == u'-' + name || option == QStringLiteral("--") + name) {
                    typed = option;
                    break;
                }
            }
            m_problem = QStringLiteral("unknown option '%1'").arg(typed);
            // A file whose name begins with a dash reads as an option.
            if (typed.size() > 1 && typed[1] != u'-')
                m_problem += QStringLiteral(" (for a file named so, put -- before it: -- %1)").arg(typed);
        } else {
            // Qt's own text ("Missing value after '--out'.") in the house style.
            m_problem = CliOutput::styled(m_parser.errorText());
        }
        return Error;
    }
    for (const QString& name : m_valueOptions) {
        if (!m_repeatable.contains(name) && m_parser.values(name).size() > 1) {
            m_problem = QStringLiteral("--%1 given twice").arg(name);
            return Error;
        }
    }
    m_positional = m_parser.positionalArguments();
    return Run;
}

QString CliArguments::versionText()
{
    return QStringLiteral("corvald-cli %1\n").arg(QStringLiteral(CORVALD_VERSION));
}
