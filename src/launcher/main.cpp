// drvstarter: reinstalls the programmer's USB driver by running the driver
// installer from its own folder twice, first with -remove, then with -auto.
#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>

#include <cstdio>
#include <memory>

#include "launcher/DriverLauncher.h"

namespace {

const char* const ErrorCaption = "Error";
const char* const ErrorText = "Can not run driver installer application.";

// A message box needs a screen; without one (a console, a service, the
// offscreen platform of tests) the message goes to stderr.
bool displayAvailable()
{
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    return true;
#else
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.startsWith("offscreen") || platform.startsWith("minimal"))
        return false;
    return qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
#endif
}

} // namespace

int main(int argc, char** argv)
{
    const bool gui = displayAvailable();
    std::unique_ptr<QCoreApplication> app;
    if (gui)
        app = std::make_unique<QApplication>(argc, argv);
    else
        app = std::make_unique<QCoreApplication>(argc, argv);

    DriverLauncher launcher(QCoreApplication::applicationDirPath());
    if (launcher.run())
        return 0;

    if (gui)
        QMessageBox::critical(nullptr, QString::fromLatin1(ErrorCaption), QString::fromLatin1(ErrorText));
    else
        std::fprintf(stderr, "%s: %s\n", ErrorCaption, ErrorText);
    return 1;
}
