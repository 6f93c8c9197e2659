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
    explicit LanguageLineReader(QByteArrayView bytes)
        : m_bytes(bytes), m_data(bytes.data()), m_size(bytes.size())
    {
    }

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
    // The same as a view into the file's bytes, valid while they are.
    bool ReadTextLine(QByteArrayView& text);

    bool atEnd() const { return m_position >= m_size; }
    qsizetype position() const { return m_position; }
    void setPosition(qsizetype position);

private:
    // One line's text (after its first bar, if any) and where it ends.
    struct Line
    {
        qsizetype from;
        qsizetype end;
    };
    Line takeLine();
    qsizetype next(char c, qsizetype& cached, qsizetype from) const;

    QByteArrayView m_bytes;
    const char* m_data; // m_bytes's, kept at hand for the line walks
    qsizetype m_size;
    qsizetype m_position = 0;
    // Where the next CR and LF at or after the position are (-1: not known).
    qsizetype m_nextCr = -1;
    qsizetype m_nextLf = -1;
};
