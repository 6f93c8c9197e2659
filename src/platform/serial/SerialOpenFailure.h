#pragma once

#include <QString>

#include "core/link/SerialPort.h"

// Words an open that failed: which kind of failure it was and what the user
// can do about it.
namespace SerialOpenFailure {

// What is known about the failed open, gathered by describe().
struct Facts
{
    QString name;                   // as the user gave it
    bool exists = true;             // the device path exists
    bool accessDenied = false;      // this user lacks read/write permission on it
    bool lockedOrExclusive = false; // another program holds it
    QString group;                  // the device's group, when known
    QString systemText;             // the system's own words
};

SerialPortError fromFacts(const Facts& facts);

// Gathers the facts for a port whose open just failed with Qt's error code
// (QSerialPort::SerialPortError as int) and words them.
SerialPortError describe(const QString& name, int qtError, const QString& qtText);

} // namespace SerialOpenFailure
