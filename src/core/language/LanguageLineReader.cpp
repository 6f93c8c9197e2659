/*
 * Reads a language file one line at a time, each call continuing at the shared position where the
 * last one stopped. Both readers collect characters from the line's start and throw them away at
 * the first bar, which leaves the text after the key; a line without a bar is kept whole.
 */
#include "core/language/LanguageLineReader.h"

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

bool LanguageLineReader::ReadMessageLine(char* buffer, qsizetype capacity, qsizetype* cut)
{
    qsizetype p = 0;
    qsizetype dropped = 0;
    bool keySeen = false;
    bool anyRead = false;
    for (;;) {
        if (atEnd()) {
            if (!anyRead)
                return false;
            break;
        }
        const char c = m_bytes[m_position++];
        anyRead = true;
        if (c == '|' && !keySeen) {
            keySeen = true;
            // The key passed through the buffer too, so neither its length nor its dropped
            // characters may count against the message.
            p = 0;
            dropped = 0;
            continue;
        }
        if (c == '\r') {
            if (!atEnd())
                ++m_position;
            break;
        }
        if (c == '\n')
            break;
        if (p >= capacity) {
            ++dropped;
            continue;
        }
        if (p > 0 && buffer[p - 1] == '\\') {
            // The backslash was stored like any character; stepping back replaces it. For a\t, p
            // goes 2, 1, 2 and the buffer holds "a" and a tab.
            --p;
            if (const char e = escaped(c))
                buffer[p++] = e;
            continue;
        }
        buffer[p++] = c;
    }
    buffer[p] = '\0';
    if (cut)
        *cut = dropped;
    return true;
}

bool LanguageLineReader::ReadTextLine(QByteArray& text)
{
    text.clear();
    bool keySeen = false;
    bool anyRead = false;
    while (!atEnd()) {
        const char c = m_bytes[m_position++];
        anyRead = true;
        if (c == '|' && !keySeen) {
            keySeen = true;
            text.clear();
            continue;
        }
        if (c == '\r') {
            if (!atEnd())
                ++m_position;
            return true;
        }
        if (c == '\n')
            return true;
        text.append(c);
    }
    // A last line without a line ending still counts as read.
    return anyRead;
}
