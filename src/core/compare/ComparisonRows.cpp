/*
 * Flattens a comparison into rows of one differing field each, counting the set bits first to
 * reserve the list once, then splitting each item's bits in turn.
 */
#include "core/compare/ComparisonRows.h"

#include <bit>

namespace {

void addFields(QList<ComparisonRow>& rows, ComparisonRow::Kind kind, int index, unsigned fields)
{
    while (fields != 0) {
        // Unsigned negation isolates the lowest bit: fields 0b1010 gives 0b0010, then 0b1000, so
        // two rows in bit order, and the loop ends at 0.
        const unsigned bit = fields & (~fields + 1u); // the lowest set bit
        rows.append({kind, index, bit});
        fields &= ~bit;
    }
}

} // namespace

QList<ComparisonRow> ComparisonRows(const SheetComparison& comparison)
{
    QList<ComparisonRow> rows;
    qsizetype count = comparison.identifier ? 1 : 0;
    for (const SheetComparison::Item& item : comparison.slots)
        count += std::popcount(item.fields);
    for (const SheetComparison::Item& item : comparison.channels)
        count += std::popcount(item.fields);
    count += std::popcount(comparison.security);
    rows.reserve(count);
    for (const SheetComparison::Item& item : comparison.slots)
        addFields(rows, ComparisonRow::Kind::Slot, item.index, item.fields);
    for (const SheetComparison::Item& item : comparison.channels)
        addFields(rows, ComparisonRow::Kind::Channel, item.index, item.fields);
    addFields(rows, ComparisonRow::Kind::Security, 0, comparison.security);
    // The identifier has no field bits, so it gets its single row here.
    if (comparison.identifier)
        rows.append({ComparisonRow::Kind::Identifier, 0, 0});
    return rows;
}
