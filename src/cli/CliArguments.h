#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

// The words of one corvald-cli command, parsed with QCommandLineParser:
// --help (-h) and --version everywhere, the command's own options (each
// value option at most once), and positional arguments.
class CliArguments
{
public:
    enum Outcome
    {
        Run,
        Help,
        Version,
        Error, // problem() says what is wrong
    };

    // valueOptions take a value (--out FILE); flags do not (--json).
    // repeatable: value options that may be given more than once.
    CliArguments(const QStringList& valueOptions, const QStringList& flags = {},
                 const QStringList& repeatable = {});

    Outcome parse(const QStringList& words);

    const QStringList& positional() const { return m_positional; }
    QString value(const QString& name) const { return m_parser.value(name); }
    QStringList values(const QString& name) const { return m_parser.values(name); }
    bool has(const QString& name) const { return m_parser.isSet(name); }
    const QString& problem() const { return m_problem; }

    static QString versionText();

private:
    QCommandLineParser m_parser;
    QStringList m_valueOptions;
    QStringList m_repeatable;
    QStringList m_positional;
    QString m_problem;
};
