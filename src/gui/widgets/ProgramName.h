#pragma once

#include <QString>

// The program's name in titles and message-box captions; never translated.
inline QString programName()
{
    return QStringLiteral("Corvald USB");
}
