#pragma once

#include <QString>

#include <array>
#include <cstdint>

// The virtual remote's name and, per button, the channels it drives (bit c =
// channel c+1). Held by the main window; stored in section "Pilot".
struct VirtualRemoteConfig
{
    static QString defaultName() { return QStringLiteral("Pilot wirtualny"); }

    QString name = defaultName();
    std::array<std::uint16_t, 4> masks{1, 2, 4, 8};
    int pressedButton = -1; // none
};
