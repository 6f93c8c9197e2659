#pragma once

#include <QList>

#include "core/compare/SheetComparison.h"

// One line of a comparison shown side by side: one field of a slot, a
// channel, the security or the identifier.
struct ComparisonRow
{
    enum class Kind
    {
        Slot,
        Channel,
        Security,
        Identifier,
    };
    Kind kind = Kind::Slot;
    int index = 0;      // slot or channel; 0 otherwise
    unsigned field = 0; // one bit of the kind's field set; 0 for the identifier

    bool operator==(const ComparisonRow&) const = default;
};

// The comparison's differences one field a line: slots in slot order, then
// channels, the security and the identifier; each item's fields in bit order.
QList<ComparisonRow> ComparisonRows(const SheetComparison& comparison);
