#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>

#include "core/events/EventRecord.h"

// The events log's text: CP1250, tab-separated, every line ending in CR CR LF
// (the line ends the log has always had, from a text-mode "\r\n").
namespace EventLine {

// The longest line the reader takes; a longer one reads as unreadable. Real
// lines are a few hundred bytes.
constexpr qsizetype MaxLength = 1 << 20;

// How the header's first line starts (the identifier follows).
inline constexpr char HeaderTitle[] = "Identyfikator odbiornika ORV: ";

// The three header lines a new log starts with: the receiver's identifier,
// the column titles, and the channel descriptions under their columns.
QByteArray header(const QString& identifier = {}, const std::array<QString, 4>& channels = {});

// One event as a line of nine fields, line end included: date, time, slot,
// description, "P<button>" or nothing for channels 1 to 4, the serial word as
// a signed decimal.
QByteArray format(const EventRecord& record);

// Reads a line (without its LF) back. Fields end at a tab or a CR; a field
// with no tab or CR after it is not taken, so a line without its CR gives
// serial 0. False when the date or the time is not three numbers.
bool parse(QByteArrayView line, EventRecord* record);

// A text as a field holds it: CP1250, cut at a NUL, its tabs, CRs and LFs
// turned into spaces so it can never split its line.
QByteArray fieldText(const QString& text, qsizetype maxChars = -1);

} // namespace EventLine
