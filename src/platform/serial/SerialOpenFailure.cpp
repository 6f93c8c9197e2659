/*
 * Turns a failed port open into an error kind and a text for the user. describe() gathers facts
 * from Qt's error code and, on Unix, from the file itself; fromFacts() maps them to the result
 * without touching the system, so it can be run with made-up facts.
 */
#include "platform/serial/SerialOpenFailure.h"

#include <QFileInfo>
#include <QSerialPort>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>
#endif

namespace SerialOpenFailure {

SerialPortError fromFacts(const Facts& facts)
{
    SerialPortError error;
    // The order decides when several facts hold: a missing port wins over denied access, and that
    // over a busy one. systemText is used only when none applies.
    if (!facts.exists) {
        error.kind = SerialPortError::Kind::NotFound;
        error.text = QStringLiteral("No such port: %1 (is the programmer plugged in?)").arg(facts.name);
    } else if (facts.accessDenied) {
        error.kind = SerialPortError::Kind::PermissionDenied;
        if (facts.group.isEmpty()) {
            error.text =
                QStringLiteral("Permission denied on %1: your user may not read and write this port.")
                    .arg(facts.name);
        } else {
            error.text = QStringLiteral(
                             "Permission denied on %1: the port belongs to the group '%2' and your user may "
                             "not use it. Add your user to that group (sudo usermod -aG %2 $USER), then log "
                             "out and log in again.")
                             .arg(facts.name, facts.group);
        }
    } else if (facts.lockedOrExclusive) {
        error.kind = SerialPortError::Kind::Busy;
        error.text = QStringLiteral("The port %1 is busy: another program is using it.").arg(facts.name);
    } else {
        error.kind = SerialPortError::Kind::Other;
        error.text = QStringLiteral("Cannot open the port %1: %2").arg(facts.name, facts.systemText);
    }
    return error;
}

#ifdef Q_OS_UNIX
namespace {

QString groupName(gid_t gid)
{
    std::vector<char> buffer(1024);
    group entry{};
    group* found = nullptr;
    // ERANGE means the entry did not fit; the buffer doubles from 1024 up to 65536 bytes, then the
    // loop gives up.
    while (::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) == ERANGE && buffer.size() < 65536)
        buffer.resize(buffer.size() * 2);
    if (found && found->gr_name)
        return QString::fromLocal8Bit(found->gr_name);
    // A group whose name cannot be found is given by its number, so the user still learns which
    // one it is.
    return QString::number(gid);
}

} // namespace
#endif

SerialPortError describe(const QString& name, int qtError, const QString& qtText)
{
    Facts facts;
    facts.name = name;
    facts.systemText = qtText;
    facts.exists = qtError != QSerialPort::DeviceNotFoundError;
#ifdef Q_OS_UNIX
    const QByteArray path = name.toLocal8Bit();
    struct stat info
    {
    };
    // stat() follows symlinks, so a dangling link counts as a missing port, whatever Qt reported.
    if (::stat(path.constData(), &info) != 0) {
        facts.exists = false;
    } else if (qtError == QSerialPort::PermissionError || qtError == QSerialPort::OpenError) {
        // Qt reports a lock held by another program, an exclusive open and a
        // missing permission all as one error; the file's access bits tell them apart.
        if (::access(path.constData(), R_OK | W_OK) != 0 && errno == EACCES) {
            facts.accessDenied = true;
            // The file's owning group lets fromFacts() tell the user which group to join.
            facts.group = groupName(info.st_gid);
        } else {
            facts.lockedOrExclusive = true;
        }
    }
#else
    if (facts.exists && (qtError == QSerialPort::PermissionError || qtError == QSerialPort::OpenError))
        facts.lockedOrExclusive = true; // Windows reports a port held elsewhere as access denied
#endif
    return fromFacts(facts);
}

} // namespace SerialOpenFailure
