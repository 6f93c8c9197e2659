#pragma once

#include <QByteArray>
#include <QString>

struct ComparisonSide;
struct SheetComparison;

// How 'sheet diff' and 'receiver diff' print a comparison: one line for
// each field that differs ("position 12: serial: 1234 | 5678", the first
// side left of the bar), then a summary line; or the same as one JSON
// object. The PIN's digits are never printed.
namespace DiffOutput {

QString text(const SheetComparison& comparison, const ComparisonSide& first, const ComparisonSide& second);
QByteArray json(const SheetComparison& comparison, const ComparisonSide& first, const ComparisonSide& second);
// "12 remotes, 2 channels, security": what differs, counted.
QString summary(const SheetComparison& comparison);

} // namespace DiffOutput
