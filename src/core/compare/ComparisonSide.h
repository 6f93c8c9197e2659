#pragma once

#include <memory>
#include <optional>

#include "core/sheet/SecuritySettings.h"

class ReceiverImage;
class SettingsSheet;

// One side of a comparison: a sheet as some holder keeps it. The receiver
// keeps no descriptions and no identifier; a settings file keeps no PIN and
// no copy locks. What a side does not keep is never compared.
struct ComparisonSide
{
    std::shared_ptr<const SettingsSheet> sheet; // never null
    // The PIN requirement, the PIN and the two copy locks, when the side keeps them.
    std::optional<SecuritySettings> security;
    bool descriptions = true; // remote and channel descriptions and the identifier

    // The window's sheet with the security it wants for the receiver.
    static ComparisonSide fromSheet(const SettingsSheet& sheet, const SecuritySettings& security);
    // What a receiver holds: its numbers, its settings block.
    static ComparisonSide fromReceiver(const ReceiverImage& image);
    // A settings file read into a sheet.
    static ComparisonSide fromFile(std::shared_ptr<const SettingsSheet> sheet);
};
