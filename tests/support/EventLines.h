#pragma once

#include <QByteArray>

// Events log lines as the log holds them: line i is an event of slot i,
// "Pilot i", button 1 on channel 1, serial 1000 + i.
inline QByteArray eventLine(int i)
{
    return QByteArray("2024-05-07\t13:04:59\t") + QByteArray::number(i) + "\tPilot " + QByteArray::number(i) +
           "\tP1\t\t\t\t" + QByteArray::number(1000 + i) + "\r\r\n";
}

// Lines first .. last, in order.
inline QByteArray events(int first, int last)
{
    QByteArray text;
    for (int i = first; i <= last; ++i)
        text += eventLine(i);
    return text;
}
