/*
 * Turns a CSV file's bytes into records in one pass over the decoded text. The text is decoded and
 * the separator guessed before that pass, which moves characters into a field, fields into a
 * record and records into the list, with rules of its own inside quotes. A size, count or quoting
 * error ends the read through fail, with no records kept.
 */
#include "core/sheet/CsvReader.h"

#include <QStringDecoder>

#include "core/shell/Cp1250.h"

namespace {

QString decodeText(const QByteArray& bytes)
{
    QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    // Stateless makes a sequence cut off at the end an error too. A lone byte B9, a letter in code
    // page 1250, is invalid UTF-8, and one such byte sends the whole text to the fallback.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(view);
    if (!utf8.hasError())
        return text;
    return Cp1250::decode(std::string_view(view.data(), std::size_t(view.size())));
}

// The separator the first line uses most outside quotes; ';' when it has none.
QChar guessSeparator(const QString& text)
{
    int counts[3] = {};
    const QChar candidates[3] = {u';', u',', u'\t'};
    bool quoted = false;
    for (QChar c : text) {
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && (c == u'\n' || c == u'\r'))
            break;
        else if (!quoted)
            for (int i = 0; i < 3; ++i)
                counts[i] += c == candidates[i];
    }
    int best = 0;
    // Strictly more is needed to win, so a tie keeps the earlier candidate: "a;b,c" counts 1 and 1
    // and gives ';'.
    for (int i = 1; i < 3; ++i)
        if (counts[i] > counts[best])
            best = i;
    return candidates[best];
}

} // namespace

bool CsvReader::fail(const QString& error)
{
    m_records.clear();
    m_error = error;
    return false;
}

bool CsvReader::read(const QByteArray& bytes)
{
    m_records.clear();
    m_error.clear();
    if (bytes.size() > MaxBytes)
        return fail(QStringLiteral("file too large (more than %1 bytes)").arg(MaxBytes));
    const QString text = decodeText(bytes);
    m_separator = guessSeparator(text);

    Record record;
    QString field;
    bool quoted = false;    // inside a quoted field
    bool wasQuoted = false; // the field began with a quote
    bool any = false;       // the record holds something but empty fields
    int line = 1;
    record.line = 1;
    auto endField = [&]() -> bool {
        if (record.fields.size() >= MaxFields)
            return false;
        // With ';' as separator a line of ";;" leaves this false and is dropped by endRecord,
        // while a line holding just a quoted empty field is kept.
        any = any || !field.isEmpty() || wasQuoted;
        record.fields << field;
        field.clear();
        wasQuoted = false;
        return true;
    };
    auto endRecord = [&]() -> bool {
        if (!endField())
            return false;
        if (any) {
            if (m_records.size() >= MaxRecords)
                return false;
            m_records << record;
        }
        record = Record{};
        any = false;
        return true;
    };
    const QString tooMany = QStringLiteral("line %1: too many records or fields");
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < text.size() && text[i + 1] == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == u'\n')
                    ++line;
                field += c;
            }
        } else if (c == u'"' && field.isEmpty() && !wasQuoted) {
            // Quoting opens only at the start of a field; the quote in 5"x is kept as a plain
            // character.
            quoted = wasQuoted = true;
        } else if (c == m_separator) {
            if (!endField())
                return fail(tooMany.arg(line));
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            if (!endRecord())
                return fail(tooMany.arg(line));
            ++line;
            record.line = line;
        } else {
            field += c;
        }
    }
    // Names the line the record began on, as the line counter has moved on through the quoted
    // breaks.
    if (quoted)
        return fail(QStringLiteral("line %1: a quoted field is not closed").arg(record.line));
    // Ends a last line that has no line break; after a final break this is one empty field, which
    // is dropped.
    if (!endRecord())
        return fail(tooMany.arg(line));
    return true;
}
