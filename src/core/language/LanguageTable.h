#pragma once

#include <QByteArrayView>
#include <QString>

#include <span>

#include "core/language/LanguageEntry.h"

// The list of every text a language file replaces, in file order. A file is
// positional: its n-th line belongs to entry n whatever its key says, so the
// positions and the conversions of the format messages never change. The first
// FixedCount entries are the list the existing language files were made for;
// the texts added since follow it, so such a file still fits and simply
// leaves the added texts as they are.
namespace LanguageTable {

inline constexpr int FixedCount = 476;
inline constexpr int Count = 706;

std::span<const LanguageEntry> entries();
// Entry by line number, 1..Count; nullptr outside.
const LanguageEntry* entry(int number);
// An entry added after the fixed list: a file may lack its line.
inline bool isExtension(int number)
{
    return number > FixedCount;
}
// A message whose built-in text carries printf conversions; the program passes
// it arguments, so a replacement must carry the same conversions.
bool isFormat(const LanguageEntry& entry);
// Whether text may stand for entry: any text for an entry that is no format
// message, else one taking the built-in text's arguments in its order.
bool formatFits(const LanguageEntry& entry, QByteArrayView text);
// The key written before the bar: the line number and where the text belongs,
// "017 message, remote editor, at most 44" or "182 TMainForm.ToolBtnLoadFile hint".
QString key(const LanguageEntry& entry);

} // namespace LanguageTable
