#pragma once

#include <QString>

// Reinstalls the programmer's driver: runs the installer beside this program
// once to remove the driver, waits for it, pauses a second, then runs it again
// to install the driver without asking.
class DriverLauncher
{
public:
    static constexpr int PauseMs = 1000;

    // folder: where the installer lies (this program's own folder).
    explicit DriverLauncher(const QString& folder);

    // The installer's full path.
    QString installerPath() const { return m_installer; }

    // Runs both installer runs; false when either could not be started
    // (a failed first start skips the second).
    bool run();

    static QString installerFileName();

private:
    bool runInstaller(const QString& switchText);

    QString m_installer;
};
