#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Splits a spreadsheet's CSV text (RFC 4180: fields in double quotes may hold
// the separator, line breaks and doubled quotes) into records, each with the
// line it starts on. The text is UTF-8 (a byte-order mark is skipped) or, when
// it is not valid UTF-8, code page 1250, which a Polish spreadsheet writes when
// it saves "CSV" without saying more. The separator is the one of ';', ',' and
// tab that the first line holds most of outside quotes.
class CsvReader
{
public:
    struct Record
    {
        int line = 0; // 1-based line of the file the record starts on
        QStringList fields;
    };

    // Larger than any list of 704 remotes with their descriptions, by far.
    static constexpr qsizetype MaxBytes = 4 * 1024 * 1024;
    static constexpr int MaxRecords = 20000;
    static constexpr int MaxFields = 64;

    // False with errorString() when the text is too large, has too many
    // records or fields, or ends inside a quoted field. Empty lines are skipped.
    bool read(const QByteArray& bytes);

    const QList<Record>& records() const { return m_records; }
    QChar separator() const { return m_separator; }
    QString errorString() const { return m_error; }

private:
    bool fail(const QString& error);

    QList<Record> m_records;
    QChar m_separator = u';';
    QString m_error;
};
