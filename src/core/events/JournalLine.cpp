#include "core/events/JournalLine.h"

#include <QList>

#include <array>

namespace JournalLine {

namespace {

constexpr std::array<std::pair<JournalEntry::Kind, const char*>, 5> Kinds{{
    {JournalEntry::Kind::Whole, "whole"},
    {JournalEntry::Kind::Remotes, "remotes"},
    {JournalEntry::Kind::Settings, "settings"},
    {JournalEntry::Kind::Security, "security"},
    {JournalEntry::Kind::Reset, "reset"},
}};
constexpr std::array<std::pair<JournalEntry::Outcome, const char*>, 3> Outcomes{{
    {JournalEntry::Outcome::Completed, "completed"},
    {JournalEntry::Outcome::CutShort, "cut short"},
    {JournalEntry::Outcome::Failed, "failed"},
}};

QByteArray escaped(const QString& text)
{
    QByteArray out;
    const QByteArray utf8 = text.toUtf8();
    out.reserve(utf8.size());
    for (char c : utf8) {
        switch (c) {
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::optional<QString> unescaped(QByteArrayView field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i == field.size())
            return std::nullopt;
        switch (field[i]) {
        case 't':
            out += '\t';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case '\\':
            out += '\\';
            break;
        default:
            return std::nullopt;
        }
    }
    return QString::fromUtf8(out);
}

} // namespace

const char* kindWord(JournalEntry::Kind kind)
{
    for (const auto& [k, word] : Kinds)
        if (k == kind)
            return word;
    return "";
}

const char* outcomeWord(JournalEntry::Outcome outcome)
{
    for (const auto& [o, word] : Outcomes)
        if (o == outcome)
            return word;
    return "";
}

QByteArray format(const JournalEntry& entry)
{
    QByteArray line = entry.when.toString(Qt::ISODate).toUtf8();
    for (const QString& field : {entry.receiver, entry.identifier, entry.file}) {
        line += '\t';
        line += escaped(field);
    }
    line += '\t';
    line += kindWord(entry.kind);
    line += '\t';
    line += escaped(entry.written);
    line += '\t';
    line += outcomeWord(entry.outcome);
    line += '\n';
    return line;
}

std::optional<JournalEntry> parse(QByteArrayView line)
{
    if (line.size() > MaxLineBytes)
        return std::nullopt;
    if (line.endsWith('\r'))
        line.chop(1);
    QList<QByteArrayView> fields;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= line.size(); ++i)
        if (i == line.size() || line[i] == '\t') {
            fields << line.sliced(start, i - start);
            start = i + 1;
        }
    if (fields.size() != 7)
        return std::nullopt;
    JournalEntry entry;
    entry.when = QDateTime::fromString(QString::fromLatin1(fields[0]), Qt::ISODate);
    if (!entry.when.isValid())
        return std::nullopt;
    const std::optional<QString> receiver = unescaped(fields[1]);
    const std::optional<QString> identifier = unescaped(fields[2]);
    const std::optional<QString> file = unescaped(fields[3]);
    const std::optional<QString> written = unescaped(fields[5]);
    if (!receiver || !identifier || !file || !written)
        return std::nullopt;
    entry.receiver = *receiver;
    entry.identifier = *identifier;
    entry.file = *file;
    entry.written = *written;
    bool kind = false;
    for (const auto& [k, word] : Kinds)
        if (fields[4] == word) {
            entry.kind = k;
            kind = true;
        }
    bool outcome = false;
    for (const auto& [o, word] : Outcomes)
        if (fields[6] == word) {
            entry.outcome = o;
            outcome = true;
        }
    if (!kind || !outcome)
        return std::nullopt;
    return entry;
}

} // namespace JournalLine
