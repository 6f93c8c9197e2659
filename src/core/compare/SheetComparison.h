#pragma once

#include <QList>

#include <cstdint>

#include "core/compare/ComparisonSide.h"

struct RemoteRecord;

// What differs between two sides (a sheet, a receiver, a settings file),
// field by field, and nothing else. Only what both sides keep is compared:
// descriptions and the identifier when both hold descriptions, the PIN and
// the copy locks when both hold them.
struct SheetComparison
{
    // The fields of a slot, as bits.
    enum SlotField : unsigned
    {
        Serial = 1u << 0,
        FirstButton = 1u << 1, // button b (0..3) is FirstButton << b
        CopyLock = 1u << 5,
        Counter = 1u << 6,
        RemoteDescription = 1u << 7,
    };
    // The fields of a channel, as bits.
    enum ChannelField : unsigned
    {
        Time = 1u << 0,
        Transient = 1u << 1,
        DoublePress = 1u << 2,
        ChannelDescription = 1u << 3,
    };
    // The security the receiver keeps, as bits.
    enum SecurityField : unsigned
    {
        PinRequired = 1u << 0,
        Pin = 1u << 1, // the digits differ; they are never shown
        GlobalLock = 1u << 2,
        AdminLock = 1u << 3,
    };

    struct Item
    {
        int index = 0;       // slot 0..703 or channel 0..3
        unsigned fields = 0; // never 0
        bool operator==(const Item&) const = default;
    };

    QList<Item> slots;    // in slot order
    QList<Item> channels; // in channel order
    unsigned security = 0;
    bool identifier = false;

    bool isEqual() const { return slots.isEmpty() && channels.isEmpty() && security == 0 && !identifier; }
    static constexpr unsigned buttonField(int button) { return FirstButton << button; }

    struct Options
    {
        // The receiver advances a remote's counter with every signal: a
        // script asking whether the settings changed leaves counters out.
        bool counters = true;
    };

    // a against b. A slot empty on both sides differs at most in its
    // description; a slot empty on one side differs in its serial (and its
    // description) alone, whatever else the other side's record carries.
    static SheetComparison compare(const ComparisonSide& a, const ComparisonSide& b, const Options& options);
    static SheetComparison compare(const ComparisonSide& a, const ComparisonSide& b)
    {
        return compare(a, b, Options());
    }
    // The fields of one slot, as compare() finds them.
    static unsigned compareSlot(const RemoteRecord& a, const RemoteRecord& b, bool descriptions,
                                bool counters = true);
};
