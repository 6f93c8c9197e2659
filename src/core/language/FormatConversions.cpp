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

// One walk over the conversions; written gathers them as written when given.
// Only arguments and written are allocated, and only for conversions found.
bool walk(QByteArrayView text, QByteArray& arguments, QList<QByteArray>* written)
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
        arguments.append(argument);
        if (written)
            written->append(text.sliced(start, i - start).toByteArray());
    }
    return true;
}

} // namespace

Scan scan(QByteArrayView text)
{
    Scan result;
    result.valid = walk(text, result.arguments, &result.written);
    return result;
}

bool takesArguments(QByteArrayView text, QByteArrayView arguments)
{
    QByteArray a;
    return walk(text, a, nullptr) && QByteArrayView(a) == arguments;
}

bool sameArguments(QByteArrayView text, QByteArrayView reference)
{
    QByteArray a;
    QByteArray b;
    return walk(text, a, nullptr) && walk(reference, b, nullptr) && a == b;
}

} // namespace FormatConversions
