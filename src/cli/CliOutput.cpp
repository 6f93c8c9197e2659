#include "cli/CliOutput.h"

#include "cli/CliCommands.h"

#include <QtGlobal>

#include <cstdio>
#ifdef Q_OS_UNIX
#include <unistd.h>
#else
#include <fcntl.h>
#include <io.h>
#endif
#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace CliOutput {

namespace {

void write(std::FILE* to, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), to);
    std::fflush(to);
}

} // namespace

void out(const QString& text)
{
    write(stdout, text);
}

void err(const QString& text)
{
    write(stderr, text);
}

QString styled(const QString& text)
{
    // " The port is busy. " becomes "the port is busy". All trailing periods go, so an ellipsis of
    // three dots is lost too.
    QString s = text.trimmed();
    while (s.endsWith(u'.'))
        s.chop(1);
    // "The port" becomes "the port"; "PIN ..." keeps its capitals.
    if (s.size() >= 2 && s[0].isUpper() && s[1].isLower())
        s[0] = s[0].toLower();
    return s;
}

void error(const QString& text)
{
    err(QStringLiteral("corvald-cli: ") + styled(text) + u'\n');
}

void prepareStreams()
{
#ifdef Q_OS_WIN
    // The same bytes as on every other system: lines end in \n, not \r\n, so
    // files and pipes get what the Linux build writes; a console shows
    // UTF-8 as such.
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
    SetConsoleOutputCP(CP_UTF8);
#endif
}

bool progressWanted()
{
#ifdef Q_OS_UNIX
    return ::isatty(STDERR_FILENO) == 1;
#else
    return ::_isatty(2) != 0;
#endif
}

int usageError(const QString& problem, const QString& help)
{
    error(problem);
    err(help);
    return Cli::ExitUsage;
}

int usageError(const QString& problem, const char* help)
{
    return usageError(problem, QString::fromUtf8(help));
}

} // namespace CliOutput
