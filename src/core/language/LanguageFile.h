#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <vector>

// The program's current language texts: every entry of the language table,
// starting as the built-in Polish ones. A loaded file replaces what it holds,
// line by line, on top of the current texts (never reset first). Two things
// differ from a plain reading, because a language file is outside input:
// - a format message whose line does not take the same arguments, in the same
//   order, as its built-in text keeps its current text;
// - the entries after the end of a short file keep their current texts too,
//   so a file from an older version leaves no empty captions.
class LanguageFile
{
public:
    LanguageFile();

    // Reads and applies the file at path. False when it cannot be read;
    // nothing changes then. A short or damaged file is no error.
    bool load(const QString& path);
    void loadBytes(QByteArrayView bytes);
    const QString& errorString() const { return m_errorString; }

    // The number of entries the last file held a line for (the rest kept
    // their texts), and the format messages whose line was refused.
    int linesRead() const { return m_linesRead; }
    const QList<int>& refusedFormats() const { return m_refusedFormats; }

    // Any entry's current text; empty for a number outside the table.
    QString text(int number) const;
    // A message's current text as its NUL-terminated CP1250 buffer; nullptr
    // for any other entry. Format messages are safe to format with the
    // arguments of their built-in text.
    const char* message(int number) const;

    // The current texts as a language file (CP1250, CR LF), each line keyed
    // with its number and place; reading it back gives the same texts, but for
    // a message's backslash before another character (the reader's escapes
    // cannot express one; the built-in texts have none).
    QByteArray toBytes() const;

    // The largest file load() reads.
    static constexpr qint64 MaxFileSize = 4 * 1024 * 1024;

private:
    struct BuiltIn
    {
    };
    // Encodes the built-in texts; the public constructor copies its result.
    explicit LanguageFile(BuiltIn);
    static const LanguageFile& builtIn();

    char* buffer(int number);
    const char* buffer(int number) const;

    // A text entry's CP1250 bytes in m_textBytes (up to a NUL, as its text ends there).
    struct Span
    {
        qsizetype offset = 0;
        qsizetype length = 0;
    };
    QByteArrayView textBytes(int number) const;

    std::vector<char> m_messages;     // every message buffer, capacity + 1 bytes each
    std::vector<qsizetype> m_offsets; // per entry into m_messages (-1: no message)
    // The text entries' texts, kept as the file's bytes one after another
    // and decoded when asked for: a load then copies bytes, one allocation
    // for all of them, rather than making a string per line.
    QByteArray m_textBytes;
    QList<Span> m_spans; // per entry into m_textBytes (shared until a load changes it)
    QList<int> m_refusedFormats;
    int m_linesRead = 0;
    QString m_errorString;
};
