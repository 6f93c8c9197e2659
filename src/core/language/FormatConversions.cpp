/*
 * Walks a text once from left to right and reduces its printf conversions to one letter for each
 * argument they consume. Two formats are interchangeable when those letter strings are equal,
 * whatever their flags, widths and precisions. The scan ends at the first conversion it does not
 * accept.
 */
#include "core/language/FormatConversions.h"

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Skips at most two digits; false when more follow.
bool skipNumber(QByteArrayView text, qsizetype& i)
{
    // No digits at all is fine, so "%d" and "%.f" pass; a third digit fails.
    int digits = 0;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
        if (++digits > 2)
            return false;
    }
    return true;
}

char argumentOf(char conversion)
{
    switch (conversion) {
    case 'd':
    case 'i':
        return 'i';
    case 'u':
    case 'x':
    case 'X':
    case 'o':
        return 'u';
    case 'c':
        return 'c';
    case 's':
        return 's';
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G':
        return 'f';
    default:
        return 0;
    }
}

} // namespace

namespace FormatConversions {

Scan scan(QByteArrayView text)
{
    Scan result;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] != '%') {
            ++i;
            continue;
        }
        const qsizetype start = i++;
        if (i < text.size() && text[i] == '%') {
            ++i;
            continue;
        }
        // Zeros count as flags here, so in "%0010d" only the "10" is measured as the width.
        while (i < text.size() &&
               (text[i] == '-' || text[i] == '+' || text[i] == ' ' || text[i] == '#' || text[i] == '0'))
            ++i;
        bool ok = skipNumber(text, i);
        if (ok && i < text.size() && text[i] == '.') {
            ++i;
            ok = skipNumber(text, i);
        }
        bool longModifier = false;
        if (ok && i < text.size() && text[i] == 'l') {
            longModifier = true;
            ++i;
        }
        const char argument = ok && i < text.size() ? argumentOf(text[i]) : 0;
        // A 'l' is taken only before a floating conversion, where printf ignores it; "%ld" would
        // read a long where an int is passed. The conversions accepted so far stay in the result.
        if (argument == 0 || (longModifier && argument != 'f')) {
            result.valid = false;
            return result;
        }
        ++i;
        result.arguments.append(argument);
        result.written.append(text.sliced(start, i - start).toByteArray());
    }
    return result;
}

bool sameArguments(QByteArrayView text, QByteArrayView reference)
{
    const Scan a = scan(text);
    const Scan b = scan(reference);
    // An invalid reference matches nothing, not even itself.
    return a.valid && b.valid && a.arguments == b.arguments;
}

} // namespace FormatConversions
