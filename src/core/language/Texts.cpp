/*
 * Looks up texts by number in one LanguageFile, created on first use.
 */
#include "core/language/Texts.h"

#include "core/language/LanguageFile.h"

LanguageFile& Texts::current()
{
    static LanguageFile language;
    return language;
}

QString Texts::text(int number)
{
    return current().text(number);
}
