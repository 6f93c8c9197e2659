#include "core/language/LanguageLineReader.h"

#include <algorithm>
#include <cstring>

namespace {

// The character an escape stores, or 0 for a pair that stores nothing.
char escaped(char c)
{
    switch (c) {
    case 'a':
        return '\a';
    case 'b':
        return '\b';
    case 'f':
        return '\f';
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    case 't':
        return '\t';
    case 'v':
        return '\v';
    case '\\':
        return '\\';
    default:
        return 0;
    }
}

} // namespace

// The readers find a line's end, its bar and its backslashes with memchr
// and copy the rest whole: a file of a few hundred lines is read several
// times over where it is checked (and fuzzed), and a byte-by-byte walk cost
// far more than the reading itself.

qsizetype LanguageLineReader::next(char c, qsizetype& cached, qsizetype from) const
{
    // The next line end is found once and kept while the reader stays
    // before it, so a file without one kind of line end is not searched
    // to its end for every line.
    if (cached < from) {
        const void* hit = std::memchr(m_data + from, c, std::size_t(m_size - from));
        cached = hit ? qsizetype(static_cast<const char*>(hit) - m_data) : m_size;
    }
    return cached;
}

LanguageLineReader::Line LanguageLineReader::takeLine()
{
    const char* const data = m_data;
    const qsizetype size = m_size;
    const qsizetype at = m_position;
    const qsizetype end = std::min(next('\r', m_nextCr, at), next('\n', m_nextLf, at));
    // After a CR the next byte is dropped whatever it is.
    m_position = end >= size ? size : (data[end] == '\r' ? std::min(end + 2, size) : end + 1);
    const void* bar = std::memchr(data + at, '|', std::size_t(end - at));
    const qsizetype from = bar ? qsizetype(static_cast<const char*>(bar) - data) + 1 : at;
    return {from, end};
}

void LanguageLineReader::setPosition(qsizetype position)
{
    if (position < m_position) {
        m_nextCr = -1;
        m_nextLf = -1;
    }
    m_position = position;
}

bool LanguageLineReader::ReadMessageLine(char* buffer, qsizetype capacity, qsizetype* cut)
{
    if (atEnd())
        return false;
    const Line line = takeLine();
    const char* text = m_data + line.from;
    const qsizetype length = line.end - line.from;
    qsizetype p = 0;
    qsizetype i = 0;
    // Once the buffer is full it stays full: an escape only ever looks at
    // a character it may store. Between backslashes the text is copied
    // whole; a backslash stored last makes the next character an escape.
    while (i < length && p < capacity) {
        if (p > 0 && buffer[p - 1] == '\\') {
            --p;
            if (const char e = escaped(text[i]))
                buffer[p++] = e;
            ++i;
            continue;
        }
        const void* slash = std::memchr(text + i, '\\', std::size_t(length - i));
        const qsizetype until = slash ? qsizetype(static_cast<const char*>(slash) - text) + 1 : length;
        const qsizetype run = std::min(until - i, capacity - p);
        std::memcpy(buffer + p, text + i, std::size_t(run));
        p += run;
        i += run;
    }
    buffer[p] = '\0';
    if (cut)
        *cut = length - i;
    return true;
}

bool LanguageLineReader::ReadTextLine(QByteArray& text)
{
    QByteArrayView view;
    const bool read = ReadTextLine(view);
    text = view.toByteArray();
    return read;
}

bool LanguageLineReader::ReadTextLine(QByteArrayView& text)
{
    text = {};
    if (atEnd())
        return false;
    const Line line = takeLine();
    text = m_bytes.sliced(line.from, line.end - line.from);
    return true;
}
