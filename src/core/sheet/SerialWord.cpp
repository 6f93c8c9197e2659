/*
 * Makes a serial word's display text: 0x40000005 gives "(M) 5", 0x00000005 gives "5".
 */
#include "core/sheet/SerialWord.h"

QString FormatSerial(std::uint32_t serialWord)
{
    const QString number = QString::number(SerialWord::serial(serialWord));
    return SerialWord::isMulti(serialWord) ? QStringLiteral("(M) ") + number : number;
}
