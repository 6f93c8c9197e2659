#include "gui/app/StartupArguments.h"

StartupArguments StartupArguments::parse(const QStringList& arguments)
{
    StartupArguments result;
    QStringList positional;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--port") && i + 1 < arguments.size()) {
            result.ports << arguments[++i];
            continue;
        }
        if (a.startsWith(QLatin1String("--port="))) {
            result.ports << a.mid(7);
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
    return argument.size() > 2 && argument[1] == u':';
#else
    return argument.size() > 1 && argument.startsWith(u'/');
#endif
}
