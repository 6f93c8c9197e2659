/*
 * Turns the command line into a plain record of what was asked for, without acting on any of it.
 * One pass over the arguments takes out the options it knows and collects the rest as positional;
 * afterwards the last of those may become the settings file, if it also ends the command line and
 * is an absolute path.
 */
#include "gui/app/StartupArguments.h"

StartupArguments StartupArguments::parse(const QStringList& arguments)
{
    StartupArguments result;
    QStringList positional;
    // Starts at 1 because entry 0 is the program itself.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // Takes the next argument as its value and steps over it. A "--port" that ends the line
        // has no value and falls through to the positional ones, where it is no absolute path and
        // so has no effect.
        if (a == QLatin1String("--port") && i + 1 < arguments.size()) {
            result.ports << arguments[++i];
            continue;
        }
        if (a.startsWith(QLatin1String("--port="))) {
            // The prefix "--port=" is 7 characters long, so "--port=/dev/ttyUSB0" gives
            // "/dev/ttyUSB0".
            result.ports << a.mid(7);
            continue;
        }
        if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
            result.help = true;
            continue;
        }
        if (a == QLatin1String("-v") || a == QLatin1String("--version")) {
            result.version = true;
            continue;
        }
        positional << a;
    }
    // Only the last argument may name the file; an option's value never does.
    if (!positional.isEmpty() && arguments.last() == positional.last() &&
        isAbsoluteSettingsPath(positional.last()))
        result.settingsFile = positional.last();
    return result;
}

bool StartupArguments::isAbsoluteSettingsPath(const QString& argument)
{
#ifdef Q_OS_WIN
    // The length test comes first so that argument[1] exists; "C:" alone is too short to name a
    // file.
    return argument.size() > 2 && argument[1] == u':';
#else
    // The root "/" alone does not count.
    return argument.size() > 1 && argument.startsWith(u'/');
#endif
}

QString StartupArguments::usage()
{
    return QStringLiteral("Usage: corvald [--port PATH]... [FILE.qel]\n"
                          "Corvald USB: sets up QEL ORV radio receivers through their USB programmer.\n"
                          "\n"
                          "  --port PATH    list PATH (a serial device or the simulator's link) beside\n"
                          "                 the programmers found by their USB identity; repeatable\n"
                          "  -h, --help     show this help and end\n"
                          "  -v, --version  show the program's version and end\n"
                          "\n"
                          "FILE.qel, an absolute path given last, is loaded once the window is shown;\n"
                          "while the program already runs, the running window loads it instead.\n"
                          "Scripts use corvald-cli; see corvald(1) and corvald-cli(1).\n");
}
