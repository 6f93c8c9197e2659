#pragma once

#include <QString>

#include <array>

#include "core/sheet/ChannelRecord.h"
#include "core/sheet/RemoteRecord.h"

// A complete copy of the sheet state, kept by history steps.
struct SheetSnapshot
{
    std::array<RemoteRecord, 704> Remotes{};
    std::array<ChannelRecord, 4> Channels{};
    DescriptionText Identifier;
    bool AdminCopyLock = false;
    bool GlobalCopyLock = false;
    QString CurrentFileName;

    bool operator==(const SheetSnapshot&) const = default;
};
