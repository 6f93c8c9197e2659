#pragma once

#include <QByteArray>
#include <QByteArrayView>

// The two line readers of a language file, over its raw bytes (CP1250, kept
// as read). Each call takes one line: the bytes before the first '|' are a key
// for human readers and are dropped; CR, LF or CR LF end the line (after a CR
// the next byte is dropped whatever it is); reading past the end is allowed.
class LanguageLineReader
{
public:
    explicit LanguageLineReader(QByteArrayView bytes) : m_bytes(bytes) {}

    // Reads one line into a message buffer of capacity + 1 bytes. Escapes:
    // \a \b \f \n \r \t \v store their control character, "\\" a backslash,
    // a backslash before any other character drops both; an escape looks at
    // the character stored last, so a run of backslashes stores one. At the
    // capacity further characters are dropped (counted in *cut) up to the
    // line's end. Returns false when the file had already ended: the buffer
    // then keeps its text.
    bool ReadMessageLine(char* buffer, qsizetype capacity, qsizetype* cut = nullptr);

    // Reads one line of any length, without escapes. Returns false when the
    // file had already ended (text is then empty).
    bool ReadTextLine(QByteArray& text);

    bool atEnd() const { return m_position >= m_bytes.size(); }
    qsizetype position() const { return m_position; }
    void setPosition(qsizetype position) { m_position = position; }

private:
    QByteArrayView m_bytes;
    qsizetype m_position = 0;
};
