#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

class SettingsSheet;
struct RemoteRecord;

// The JSON form of a settings sheet used by 'corvald-cli sheet show --json'
// and 'sheet import'. Keys keep a fixed order; texts are UTF-8.
namespace SheetJson {

// Whether a slot is listed under "remotes": every slot that is not a cleared
// slot (so a non-zero serial word or a description, and also an empty slot
// whose counter, buttons or copy lock differ from a cleared one), which makes
// 'show --json' followed by 'import' give back the same file byte for byte.
bool isListed(const RemoteRecord& remote);

// A text as a JSON string, quotes included. QJsonDocument sorts keys, and
// the documented shapes have their own order, so JSON is written by hand.
QString quoted(const QString& text);

QByteArray toJson(const SettingsSheet& sheet, std::uint16_t version, bool newerVersion);

// The largest JSON sheet read: a whole sheet with every text at its longest
// and escaped is well under 2 MB.
constexpr qint64 MaxFileSize = 8 * 1024 * 1024;

// Fills a cleared sheet from JSON. Slots and channels not listed stay
// cleared; missing fields take the cleared values; serialWord wins over
// serial + multi. A text longer than its field, a character code page 1250
// cannot hold, a value out of range, a wrong type or an unknown key is an
// error (false with *error naming the place), never a silent cut.
bool fromJson(const QByteArray& json, SettingsSheet& sheet, QString* error);

} // namespace SheetJson
