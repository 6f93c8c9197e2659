// corvald: the desktop program. Creates the windows in their start-up order
// and runs until the main window closes; answers --help and --version
// without a display.
#include <QApplication>
#include <QStringList>

#include <cstdio>

#include "gui/app/Application.h"
#include "gui/app/StartupArguments.h"
#include "platform/desktop/TerminationSignals.h"

int main(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const StartupArguments asked = StartupArguments::parse(arguments);
    if (asked.help || asked.version) {
        const QString text = asked.help ? StartupArguments::usage()
                                        : QStringLiteral("corvald %1\n").arg(QStringLiteral(CORVALD_VERSION));
        std::fputs(text.toLocal8Bit().constData(), stdout);
        return 0;
    }
    // First: from here on the end of the session closes the window properly.
    TerminationSignals::install();
    QApplication app(argc, argv);
    return Application::run(app);
}
