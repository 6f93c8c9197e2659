#include "launcher/DriverLauncher.h"

#include <QDir>
#include <QThread>

#ifdef Q_OS_WIN
#include "launcher/WindowsProcess.h"
#else
#include <QProcess>
#endif

DriverLauncher::DriverLauncher(const QString& folder)
    : m_installer(QDir(folder).filePath(installerFileName()))
{
}

QString DriverLauncher::installerFileName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("USBDriverInstaller.exe");
#else
    return QStringLiteral("USBDriverInstaller");
#endif
}

bool DriverLauncher::run()
{
    if (!runInstaller(QStringLiteral("-remove")))
        return false;
    QThread::msleep(PauseMs);
    return runInstaller(QStringLiteral("-auto"));
}

bool DriverLauncher::runInstaller(const QString& switchText)
{
#ifdef Q_OS_WIN
    // The installer reads its switch from a command line of exactly
    // " -remove" or " -auto".
    return WindowsProcess::runAndWait(QDir::toNativeSeparators(m_installer), QLatin1Char(' ') + switchText);
#else
    QProcess process;
    process.setProgram(m_installer);
    process.setArguments({switchText});
    // The installer keeps this program's current directory and environment,
    // and talks to the same terminal (if any) instead of a pipe nobody reads.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    process.start();
    if (!process.waitForStarted(-1))
        return false;
    process.waitForFinished(-1);
    return true;
#endif
}
