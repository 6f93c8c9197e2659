#pragma once

#include <cstdint>

#include "core/sheet/RemoteRecord.h"

// The channels a remote's signal switches, as the sheet knows them: the
// pressed button's channels of the sheet's remote in the slot the receiver
// named, when that remote is the one that sent the signal; else none.
inline std::uint16_t signalChannels(const RemoteRecord& sheetRemote, std::uint32_t serialWord, int button)
{
    if (button < 1 || button > 4 || sheetRemote.SerialWord != serialWord)
        return 0;
    return sheetRemote.ButtonChannels[std::size_t(button - 1)];
}
