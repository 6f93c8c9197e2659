// drvstarter: reinstalls the programmer's USB driver by running the driver
// installer from its own folder twice, first with -remove, then with -auto.
#include <QCoreApplication>

#include <cstdio>
#include <memory>

#include "launcher/DriverLauncher.h"

#ifdef Q_OS_WIN
#include "launcher/WindowsProcess.h"
#else
#include <QApplication>
#include <QMessageBox>
#endif

namespace {

const char* const ErrorCaption = "Error";
const char* const ErrorText = "Can not run driver installer application.";

#ifndef Q_OS_WIN
// A message box needs a screen; without one (a console, a service, the
// offscreen platform of tests) the message goes to stderr.
bool displayAvailable()
{
#ifdef Q_OS_MACOS
    return true;
#else
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.startsWith("offscreen") || platform.startsWith("minimal"))
        return false;
    return qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
#endif
}
#endif

} // namespace

int main(int argc, char** argv)
{
#ifdef Q_OS_WIN
    // The system's own message box: no window of Qt's, and no Qt Gui to ship.
    QCoreApplication app(argc, argv);
    DriverLauncher launcher(QCoreApplication::applicationDirPath());
    if (launcher.run())
        return 0;
    WindowsProcess::showError(QString::fromLatin1(ErrorCaption), QString::fromLatin1(ErrorText));
    return 1;
#else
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
#endif
}
