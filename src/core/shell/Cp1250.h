#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <string_view>

// Every narrow text the program stores (files, clipboard, history, log, settings)
// is code page 1250 on every platform, so files move between machines unchanged.
namespace Cp1250 {

// Encodes to CP1250. A character CP1250 cannot hold becomes '?'. At most
// maxChars characters are taken (negative: no limit); a cut never splits a
// surrogate pair.
QByteArray encode(QStringView text, qsizetype maxChars = -1);

// Decodes CP1250 bytes (up to the first NUL, if any) to Unicode.
QString decode(std::string_view bytes);
inline QString decode(const QByteArray& bytes)
{
    return decode(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

// True when every character of text can be held by CP1250.
bool canEncode(QStringView text);

} // namespace Cp1250
