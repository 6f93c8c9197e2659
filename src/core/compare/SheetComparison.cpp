/*
 * Finds the differences between two sides and records them as field bits per slot and channel, one
 * set of bits for security and a flag for the identifier. compare() first works out what both
 * sides keep, then passes each pair of records to a helper that returns its bits, where 0 means
 * equal. Records are paired by index, so a remote moved to another slot shows up as a difference
 * in both slots.
 */
#include "core/compare/SheetComparison.h"

#include "core/sheet/SettingsSheet.h"

namespace {

unsigned compareChannel(const ChannelRecord& a, const ChannelRecord& b, bool descriptions)
{
    unsigned fields = 0;
    if (a.Time != b.Time)
        fields |= SheetComparison::Time;
    // Flags are compared as yes or no, so the stored values 1 and 2 count as equal.
    if ((a.Transient != 0) != (b.Transient != 0))
        fields |= SheetComparison::Transient;
    if ((a.DoublePress != 0) != (b.DoublePress != 0))
        fields |= SheetComparison::DoublePress;
    if (descriptions && a.Description != b.Description)
        fields |= SheetComparison::ChannelDescription;
    return fields;
}

unsigned compareSecurity(const SecuritySettings& a, const SecuritySettings& b)
{
    unsigned fields = 0;
    if (a.pinRequired != b.pinRequired)
        fields |= SheetComparison::PinRequired;
    // An empty PIN leaves the receiver's digits as they are: nothing to differ from.
    if (!a.pin.isEmpty() && !b.pin.isEmpty() && a.pin != b.pin)
        fields |= SheetComparison::Pin;
    if (a.globalCopyLock != b.globalCopyLock)
        fields |= SheetComparison::GlobalLock;
    if (a.adminCopyLock != b.adminCopyLock)
        fields |= SheetComparison::AdminLock;
    return fields;
}

} // namespace

unsigned SheetComparison::compareSlot(const RemoteRecord& a, const RemoteRecord& b, bool descriptions,
                                      bool counters)
{
    // The description is compared ahead of the empty-slot test, since that branch returns early
    // and an empty slot can still carry one.
    unsigned fields = 0;
    if (descriptions && a.Description != b.Description)
        fields |= RemoteDescription;
    // With either record empty, its buttons, lock and counter mean nothing, so leaving here keeps
    // them out of the result.
    if (a.isEmpty() || b.isEmpty()) {
        if (a.SerialWord != b.SerialWord)
            fields |= Serial;
        return fields;
    }
    if (a.SerialWord != b.SerialWord)
        fields |= Serial;
    for (int button = 0; button < 4; ++button) {
        const auto i = std::size_t(button);
        // Only the low four bits, one per channel, take part: 0x13 and 0x03 are equal.
        if ((a.ButtonChannels[i] & 0x0F) != (b.ButtonChannels[i] & 0x0F))
            fields |= buttonField(button);
    }
    if (a.isCopyLocked() != b.isCopyLocked())
        fields |= CopyLock;
    if (counters && a.Counter != b.Counter)
        fields |= Counter;
    return fields;
}

SheetComparison SheetComparison::compare(const ComparisonSide& a, const ComparisonSide& b,
                                         const Options& options)
{
    SheetComparison result;
    // Without both sheets nothing is compared, and the untouched result reads as equal.
    if (!a.sheet || !b.sheet)
        return result;
    const SettingsSheet& left = *a.sheet;
    const SettingsSheet& right = *b.sheet;
    const bool descriptions = a.descriptions && b.descriptions;
    for (int slot = 0; slot < SettingsSheet::RemoteCount; ++slot) {
        const auto i = std::size_t(slot);
        // Only slots with at least one differing bit are stored, which keeps Item::fields nonzero
        // and the list in slot order.
        if (const unsigned fields =
                compareSlot(left.Remotes[i], right.Remotes[i], descriptions, options.counters))
            result.slots.append({slot, fields});
    }
    for (int channel = 0; channel < SettingsSheet::ChannelCount; ++channel) {
        const auto i = std::size_t(channel);
        if (const unsigned fields = compareChannel(left.Channels[i], right.Channels[i], descriptions))
            result.channels.append({channel, fields});
    }
    // If either side keeps no security, the bits stay 0 and no difference is reported.
    if (a.security && b.security)
        result.security = compareSecurity(*a.security, *b.security);
    result.identifier = descriptions && left.Identifier != right.Identifier;
    return result;
}
