#pragma once

#include <QString>

#include <array>
#include <cstdint>

#include "core/language/Texts.h"

// The virtual remote's name and, per button, the channels it drives (bit c =
// channel c+1). Held by the main window; stored in section "Pilot".
struct VirtualRemoteConfig
{
    static QString defaultName() { return Texts::text(108); }

    QString name = defaultName();
    std::array<std::uint16_t, 4> masks{1, 2, 4, 8};
    int pressedButton = -1; // none
};
