#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// The words of a receiver command: positional arguments and --name VALUE
// options, each option allowed once.
struct LinkArguments
{
    QStringList positional;
    QMap<QString, QString> options; // without the leading "--"
    bool help = false;
    QString problem; // empty when the words made sense

    // valueOptions: the options the command takes (each with a value).
    static LinkArguments parse(const QStringList& words, const QStringList& valueOptions);

    QString value(const QString& name) const { return options.value(name); }
    bool has(const QString& name) const { return options.contains(name); }
};

namespace LinkOutput {

void out(const QString& text);
void err(const QString& text);
// Progress goes to stderr only when it is a terminal.
bool progressWanted();

} // namespace LinkOutput
