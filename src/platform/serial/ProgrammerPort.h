#pragma once

#include <QList>
#include <QString>

// One port that may lead to a programmer: the name the port is opened by
// (COM5, /dev/ttyACM0, a pty path) and what to show beside it.
struct ProgrammerPort
{
    QString name;
    QString description;

    bool operator==(const ProgrammerPort&) const = default;
};

using ProgrammerPortList = QList<ProgrammerPort>;
