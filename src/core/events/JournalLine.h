#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

#include "core/events/JournalEntry.h"

// The journal's line format: UTF-8, the fields separated by tabs, a tab, a
// line break or a backslash inside a field written as \t, \n, \r or \\.
// The file starts with Header.
namespace JournalLine {

inline constexpr char Header[] = "time\treceiver\tidentifier\tfile\tkind\twritten\toutcome\n";
// A longer line is no entry (damage, or not a journal).
inline constexpr qsizetype MaxLineBytes = 64 * 1024;

// The entry's line, its line break included.
QByteArray format(const JournalEntry& entry);
// The entry of one line (without its line break); nothing when the line is
// the header or no entry.
std::optional<JournalEntry> parse(QByteArrayView line);

// The words the line uses for a kind and an outcome.
const char* kindWord(JournalEntry::Kind kind);
const char* outcomeWord(JournalEntry::Outcome outcome);

} // namespace JournalLine
