#include "gui/app/AppContext.h"

#include <QDir>
#include <QFileInfo>

#include "core/time/Clock.h"
#include "platform/serial/QtSerialPort.h"

AppContext::AppContext(const QString& settingsPath)
    : m_clock(&SteadyClock::instance()), m_session(QtSerialPort::factory(), m_clock)
{
    // The user ends a hung connection or transfer; the session never gives up by itself.
    m_session.setPatient(true);
    // Its channels and locks show from the connection on, and a settings
    // write keeps what else the receiver's settings block holds.
    m_session.setSettingsReadOnAccess(true);

    // The settings store: <application data>/Brenik System/Corvald/config.txt.
    // The application-data folder itself is made if missing; the two levels
    // below it are made when the store is first written.
    const QString appData = SettingsFile::applicationDataFolder();
    QDir().mkpath(QFileInfo(QFileInfo(appData).path()).path());
    m_settings.setPath(settingsPath.isEmpty() ? SettingsFile::defaultPath() : settingsPath);
    m_settings.load();
}

void AppContext::setClock(const Clock* clock)
{
    m_clock = clock ? clock : &SteadyClock::instance();
    m_session.setClock(m_clock);
}
