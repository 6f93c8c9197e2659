#include "core/language/FormatConversions.h"

#include <cstring>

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

namespace {

// One walk over the conversions: each one's argument (and its start and
// end) goes to found, which says whether to go on.
template <typename Found> bool walk(QByteArrayView text, Found&& found)
{
    const char* const data = text.data();
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        const void* percent = std::memchr(data + i, '%', std::size_t(size - i));
        if (!percent)
            break;
        i = qsizetype(static_cast<const char*>(percent) - data);
        const qsizetype start = i++;
        if (i < size && data[i] == '%') {
            ++i;
            continue;
        }
        while (i < size &&
               (data[i] == '-' || data[i] == '+' || data[i] == ' ' || data[i] == '#' || data[i] == '0'))
            ++i;
        bool ok = skipNumber(text, i);
        if (ok && i < size && data[i] == '.') {
            ++i;
            ok = skipNumber(text, i);
        }
        bool longModifier = false;
        if (ok && i < size && data[i] == 'l') {
            longModifier = true;
            ++i;
        }
        const char argument = ok && i < size ? argumentOf(data[i]) : 0;
        if (argument == 0 || (longModifier && argument != 'f'))
            return false;
        ++i;
        if (!found(argument, start, i))
            return false;
    }
    return true;
}

} // namespace

Scan scan(QByteArrayView text)
{
    Scan result;
    result.valid = walk(text, [&](char argument, qsizetype start, qsizetype end) {
        result.arguments.append(argument);
        result.written.append(text.sliced(start, end - start).toByteArray());
        return true;
    });
    return result;
}

// Compared as they are found, without a copy: loading a file checks every
// format message this way.
bool takesArguments(QByteArrayView text, QByteArrayView arguments)
{
    qsizetype n = 0;
    return walk(text, [&](char argument, qsizetype,
                          qsizetype) { return n < arguments.size() && arguments[n++] == argument; }) &&
           n == arguments.size();
}

bool sameArguments(QByteArrayView text, QByteArrayView reference)
{
    QByteArray wanted;
    return walk(reference,
                [&](char argument, qsizetype, qsizetype) {
                    wanted.append(argument);
                    return true;
                }) &&
           takesArguments(text, wanted);
}

} // namespace FormatConversions
