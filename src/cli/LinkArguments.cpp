/*
 * Sorts a command's words into positional arguments, options with values and a help flag, and
 * writes UTF-8 text to stdout or stderr. Parsing reports trouble through the problem field and
 * prints nothing itself, so a caller has to look at that field before using the rest.
 */
#include "cli/LinkArguments.h"

#include <QtGlobal>

#include <cstdio>
#ifdef Q_OS_UNIX
#include <unistd.h>
#else
#include <io.h>
#endif

// Stops at the first bad word and returns what was gathered up to there, with problem set.
LinkArguments LinkArguments::parse(const QStringList& words, const QStringList& valueOptions)
{
    LinkArguments args;
    for (int i = 0; i < words.size(); ++i) {
        const QString& word = words[i];
        if (word == QLatin1String("--help") || word == QLatin1String("-h")) {
            args.help = true;
            continue;
        }
        // A lone "--" and words with a single dash, such as "-x", count as positional.
        if (!word.startsWith(QLatin1String("--")) || word.size() == 2) {
            args.positional.append(word);
            continue;
        }
        const QString name = word.mid(2);
        if (!valueOptions.contains(name)) {
            args.problem = QStringLiteral("unknown option '%1'").arg(word);
            return args;
        }
        if (i + 1 >= words.size()) {
            args.problem = QStringLiteral("%1 needs a value").arg(word);
            return args;
        }
        if (args.options.contains(name)) {
            args.problem = QStringLiteral("%1 given twice").arg(word);
            return args;
        }
        // The next word is taken as the value whatever it looks like, and ++i keeps the loop from
        // reading it again: "--out --help" stores "--help".
        args.options.insert(name, words[++i]);
    }
    return args;
}

namespace LinkOutput {

void out(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

void err(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

bool progressWanted()
{
#ifdef Q_OS_UNIX
    return ::isatty(STDERR_FILENO) == 1;
#else
    return ::_isatty(2) != 0;
#endif
}

} // namespace LinkOutput
