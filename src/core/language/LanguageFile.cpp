#include "core/language/LanguageFile.h"

#include <QFile>

#include <cstring>

#include "core/language/FormatConversions.h"
#include "core/language/LanguageLineReader.h"
#include "core/language/LanguageTable.h"
#include "core/shell/BoundedRead.h"
#include "core/shell/Cp1250.h"

namespace {

qsizetype index(int number)
{
    return qsizetype(number) - 1;
}

// A message's text as a line the message reader gives back unchanged.
QByteArray escapedMessage(const char* text)
{
    QByteArray out;
    for (const char* c = text; *c != '\0'; ++c) {
        switch (*c) {
        case '\\':
            out += "\\\\";
            break;
        case '\a':
            out += "\\a";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\v':
            out += "\\v";
            break;
        default:
            out += *c;
        }
    }
    return out;
}

} // namespace

LanguageFile::LanguageFile()
{
    // The built-in texts are made once; every later object copies them.
    static const LanguageFile builtIn{BuiltIn{}};
    m_messages = builtIn.m_messages;
    m_offsets = builtIn.m_offsets;
    m_texts = builtIn.m_texts;
}

LanguageFile::LanguageFile(BuiltIn)
{
    const auto entries = LanguageTable::entries();
    m_offsets.assign(entries.size(), -1);
    m_texts.resize(qsizetype(entries.size()));
    qsizetype size = 0;
    for (const LanguageEntry& e : entries)
        if (e.kind == EntryKind::Message)
            size += e.capacity + 1;
    m_messages.assign(std::size_t(size), '\0');
    qsizetype offset = 0;
    for (const LanguageEntry& e : entries) {
        if (e.kind != EntryKind::Message) {
            m_texts[index(e.number)] = QString::fromUtf8(e.text);
            continue;
        }
        m_offsets[std::size_t(index(e.number))] = offset;
        const QByteArray bytes = Cp1250::encode(QString::fromUtf8(e.text), e.capacity);
        std::memcpy(m_messages.data() + offset, bytes.constData(), std::size_t(bytes.size()));
        offset += e.capacity + 1;
    }
}

char* LanguageFile::buffer(int number)
{
    return m_messages.data() + m_offsets[std::size_t(index(number))];
}

const char* LanguageFile::buffer(int number) const
{
    return m_messages.data() + m_offsets[std::size_t(index(number))];
}

bool LanguageFile::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_errorString = QStringLiteral("cannot open %1: %2").arg(path, file.errorString());
        return false;
    }
    QByteArray bytes;
    switch (BoundedRead::readAll(file, MaxFileSize, &bytes)) {
    case BoundedRead::Outcome::Read:
        break;
    case BoundedRead::Outcome::TooLarge:
        m_errorString = QStringLiteral("%1: %2").arg(path, BoundedRead::tooLargeText(MaxFileSize));
        return false;
    case BoundedRead::Outcome::Failed:
        m_errorString = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    m_errorString.clear();
    loadBytes(bytes);
    return true;
}

void LanguageFile::loadBytes(QByteArrayView bytes)
{
    LanguageLineReader reader(bytes);
    m_refusedFormats.clear();
    m_linesRead = 0;
    // One scratch buffer as large as the largest message, so a refused line
    // never touches the current text.
    std::vector<char> scratch;
    for (const LanguageEntry& e : LanguageTable::entries())
        if (e.kind == EntryKind::Message && std::size_t(e.capacity) + 1 > scratch.size())
            scratch.resize(std::size_t(e.capacity) + 1);
    QByteArray line;
    for (const LanguageEntry& e : LanguageTable::entries()) {
        if (e.kind != EntryKind::Message) {
            if (!reader.ReadTextLine(line))
                break;
            m_texts[index(e.number)] = Cp1250::decode(line);
            m_linesRead = e.number;
            continue;
        }
        char* current = buffer(e.number);
        std::memcpy(scratch.data(), current, std::size_t(e.capacity) + 1);
        if (!reader.ReadMessageLine(scratch.data(), e.capacity))
            break;
        m_linesRead = e.number;
        if (LanguageTable::isFormat(e) &&
            !FormatConversions::sameArguments(QByteArrayView(scratch.data()), QByteArrayView(e.text))) {
            m_refusedFormats.append(e.number);
            continue;
        }
        std::memcpy(current, scratch.data(), std::size_t(e.capacity) + 1);
    }
}

QString LanguageFile::text(int number) const
{
    const LanguageEntry* e = LanguageTable::entry(number);
    if (!e)
        return QString();
    if (e->kind == EntryKind::Message)
        return Cp1250::decode(std::string_view(buffer(number)));
    return m_texts[index(number)];
}

const char* LanguageFile::message(int number) const
{
    const LanguageEntry* e = LanguageTable::entry(number);
    if (!e || e->kind != EntryKind::Message)
        return nullptr;
    return buffer(number);
}

QByteArray LanguageFile::toBytes() const
{
    // The keys never change: written once, with their bars.
    static const QList<QByteArray> keys = [] {
        QList<QByteArray> list;
        for (const LanguageEntry& e : LanguageTable::entries())
            list.append(Cp1250::encode(LanguageTable::key(e)) + '|');
        return list;
    }();
    QByteArray out;
    out.reserve(qsizetype(m_messages.size()) + 64 * keys.size());
    for (const LanguageEntry& e : LanguageTable::entries()) {
        out += keys[index(e.number)];
        if (e.kind == EntryKind::Message)
            out += escapedMessage(buffer(e.number));
        else
            out += Cp1250::encode(m_texts[index(e.number)]);
        out += "\r\n";
    }
    return out;
}
