// corvald-cli language: the translators' tools over the language table.
#include <QFile>

#include <cstdio>
#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#endif

#include "cli/CliArguments.h"
#include "cli/CliCommands.h"
#include "cli/CliOutput.h"
#include "core/language/LanguageFile.h"
#include "core/language/LanguageFileCheck.h"
#include "core/shell/BoundedRead.h"
#include "core/shell/SafeSave.h"

namespace {

// Shown when no subcommand was recognised; template and check have their own help texts below.
const char LanguageHelp[] =
    "usage: corvald-cli language COMMAND [ARGS...]\n"
    "\n"
    "Language files (NAME.lng beside the program, or in the user's languages folder):\n"
    "  template [--out FILE]   the built-in texts as a language file\n"
    "  check FILE              what a language file gets wrong\n"
    "\n"
    "Run 'corvald-cli language COMMAND --help' for more.\n";

const char TemplateHelp[] =
    "usage: corvald-cli language template [--out FILE]\n"
    "\n"
    "Prints the built-in (Polish) texts as a language file, in code page 1250 with\n"
    "CR LF line ends, to stdout or to FILE. Line n belongs to entry n whatever it\n"
    "says; the key before the first '|' names the entry: its number and either\n"
    "\"message, PLACE, at most N\" (a message of at most N characters; \\n, \\t and \\\\\n"
    "are escapes there) or WINDOW.CONTROL with hint, item N, filter, placeholder\n"
    "(an empty field's grey text) or name (what a screen reader says for it); a\n"
    "caption when none of these follows; WINDOW alone is the window's title.\n"
    "\n"
    "Exit codes:\n"
    "  0    done\n"
    "  1    FILE cannot be written\n"
    "  64   bad arguments\n";

// Exit code 2 covers both a file with problems and a file that cannot be read; checkFile returns
// ExitBadFile for either.
const char CheckHelp[] = "usage: corvald-cli language check FILE\n"
                         "\n"
                         "Lists, one a line as FILE:LINE: KEY: PROBLEM, the messages whose printf\n"
                         "conversions (%i, %s, %5.1f...) differ from the built-in text's (the program\n"
                         "keeps its own text for them), the message lines longer than their capacity\n"
                         "(the program cuts them) and the lines missing at the end of FILE (their\n"
                         "entries keep their texts). Lines after 476 hold texts added later; a file\n"
                         "that ends before them gets them listed as \"missing (optional)\", which\n"
                         "alone leaves it clean.\n"
                         "\n"
                         "Exit codes:\n"
                         "  0    the file is clean\n"
                         "  2    a problem was found, or FILE cannot be read\n"
                         "  64   bad arguments\n";

using CliOutput::out;
using CliOutput::usageError;

// Works on bytes from start to end. CliOutput::out takes a QString, and going through it would not
// keep code page 1250 and the CR LF line ends as they are.
int writeTemplate(const CliArguments& args)
{
    if (!args.positional().isEmpty())
        return usageError(
            QStringLiteral("language template: unexpected argument '%1'").arg(args.positional().first()),
            TemplateHelp);
    const QByteArray bytes = LanguageFile().toBytes();
    // With --out the texts go to the file alone and stdout stays empty.
    if (args.has(QStringLiteral("out"))) {
        const QString path = args.value(QStringLiteral("out"));
        QString error;
        if (!SafeSave::save(path, bytes, &error)) {
            CliOutput::error(
                QStringLiteral("language template: cannot write %1: %2").arg(path, CliOutput::styled(error)));
            return Cli::ExitFailure;
        }
        return Cli::ExitOk;
    }
#ifdef Q_OS_WIN
    // In text mode Windows writes each LF as CR LF, which would turn the template's CR LF into CR
    // CR LF. The mode has to be set before the first byte is written.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    // The length is passed along, so the output does not depend on a terminating zero.
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
    std::fflush(stdout);
    return Cli::ExitOk;
}

// Reads the whole file within a size limit and prints the problems found in it. A file that cannot
// be opened, is too large or fails while being read ends with a message and is not checked.
int checkFile(const CliArguments& args)
{
    const QStringList& positional = args.positional();
    if (positional.size() != 1)
        return usageError(
            positional.isEmpty()
                ? QStringLiteral("language check: missing FILE")
                : QStringLiteral("language check: unexpected argument '%1'").arg(positional.value(1)),
            CheckHelp);
    const QString path = positional.first();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        CliOutput::error(QStringLiteral("language check: cannot open %1: %2").arg(path, file.errorString()));
        return Cli::ExitBadFile;
    }
    QByteArray bytes;
    // A file over the limit is refused rather than cut, since the lines lost by cutting would be
    // reported as missing.
    switch (BoundedRead::readAll(file, LanguageFile::MaxFileSize, &bytes)) {
    case BoundedRead::Outcome::Read:
        break;
    case BoundedRead::Outcome::TooLarge:
        CliOutput::error(QStringLiteral("language check: %1: %2")
                             .arg(path, BoundedRead::tooLargeText(LanguageFile::MaxFileSize)));
        return Cli::ExitBadFile;
    case BoundedRead::Outcome::Failed:
        CliOutput::error(QStringLiteral("language check: cannot read %1: %2").arg(path, file.errorString()));
        return Cli::ExitBadFile;
    }
    // The check gets the raw bytes, with no decoding done here.
    const QList<LanguageFileCheck::Problem> problems = LanguageFileCheck::check(bytes);
    QString text;
    // Starts true, so a file without problems is clean. One problem that is not optional makes it
    // false for good: two optional ones alone are listed and give exit code 0, and a third that is
    // not optional gives 2.
    bool clean = true;
    for (const LanguageFileCheck::Problem& p : problems) {
        // Key and problem go in with the last arg() call, so a conversion quoted in them, such as
        // %5.1f, is not taken for a place to fill.
        text += QStringLiteral("%1:%2: %3: %4\n").arg(path).arg(p.line).arg(p.key, p.problem);
        clean = clean && p.optional;
    }
    out(text);
    return clean ? Cli::ExitOk : Cli::ExitBadFile;
}

} // namespace

// The two subcommands share one parsing path and differ in help text, options and the function
// called. Other words are parsed just for --help, --version and the choice of error message.
int Cli::runLanguage(const QStringList& words)
{
    const QString command = words.value(0);
    const bool isTemplate = command == QLatin1String("template");
    if (isTemplate || command == QLatin1String("check")) {
        const char* help = isTemplate ? TemplateHelp : CheckHelp;
        // --out is declared for template alone; check takes no option with a value.
        CliArguments args(isTemplate ? QStringList{QStringLiteral("out")} : QStringList{});
        // mid(1) drops the subcommand's name, which would otherwise be counted as a positional
        // argument.
        switch (args.parse(words.mid(1))) {
        case CliArguments::Help:
            out(QString::fromUtf8(help));
            return ExitOk;
        case CliArguments::Version:
            out(CliArguments::versionText());
            return ExitOk;
        case CliArguments::Error:
            return usageError(QStringLiteral("language %1: ").arg(command) + args.problem(), help);
        case CliArguments::Run:
            break;
        }
        return isTemplate ? writeTemplate(args) : checkFile(args);
    }

    // No options are declared here, so an option other than help or version should come back as an
    // error, whose text is used further down.
    CliArguments args({});
    const CliArguments::Outcome outcome = args.parse(words);
    if (outcome == CliArguments::Help) {
        out(QString::fromUtf8(LanguageHelp));
        return ExitOk;
    }
    if (outcome == CliArguments::Version) {
        out(CliArguments::versionText());
        return ExitOk;
    }
    // Comes before the unknown-command message, which would otherwise quote an empty name.
    if (command.isEmpty())
        return usageError(QStringLiteral("language: missing COMMAND"), LanguageHelp);
    // A first word starting with a dash is a bad option and gets the parser's message. In
    // "language chek --foo" the parser's complaint is passed over and the command "chek" is named.
    if (outcome == CliArguments::Error && command.startsWith(u'-'))
        return usageError(QStringLiteral("language: ") + args.problem(), LanguageHelp);
    return usageError(QStringLiteral("language: unknown command '%1'").arg(command), LanguageHelp);
}
