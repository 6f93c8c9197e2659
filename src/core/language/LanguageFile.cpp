#include "core/language/LanguageFile.h"

#include <QFile>

#include <algorithm>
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

// The letter that escapes a control character in a message line.
char escapeLetter(char c)
{
    switch (c) {
    case '\a':
        return 'a';
    case '\b':
        return 'b';
    case '\f':
        return 'f';
    case '\n':
        return 'n';
    case '\r':
        return 'r';
    case '\t':
        return 't';
    case '\v':
        return 'v';
    default:
        return '\\';
    }
}

// A message's text as a line the message reader gives back unchanged,
// appended to out: the runs between characters to escape are copied whole.
void appendEscaped(QByteArray& out, const char* text)
{
    for (;;) {
        const std::size_t run = std::strcspn(text, "\\\a\b\f\n\r\t\v");
        out.append(text, qsizetype(run));
        text += run;
        if (*text == '\0')
            return;
        out.append('\\');
        out.append(escapeLetter(*text));
        ++text;
    }
}

// The most any message holds, for the scratch buffer of a load.
std::size_t largestMessage()
{
    static const std::size_t largest = [] {
        std::size_t most = 0;
        for (const LanguageEntry& e : LanguageTable::entries())
            if (e.kind == EntryKind::Message)
                most = std::max(most, std::size_t(e.capacity) + 1);
        return most;
    }();
    return largest;
}

} // namespace

const LanguageFile& LanguageFile::builtIn()
{
    static const LanguageFile texts{BuiltIn{}};
    return texts;
}

LanguageFile::LanguageFile()
{
    // The built-in texts are made once; every later object copies them.
    const LanguageFile& texts = builtIn();
    m_messages = texts.m_messages;
    m_offsets = texts.m_offsets;
    m_textBytes = texts.m_textBytes;
    m_spans = texts.m_spans;
}

LanguageFile::LanguageFile(BuiltIn)
{
    const auto entries = LanguageTable::entries();
    m_offsets.assign(entries.size(), -1);
    m_spans.resize(qsizetype(entries.size()));
    qsizetype size = 0;
    for (const LanguageEntry& e : entries)
        if (e.kind == EntryKind::Message)
            size += e.capacity + 1;
    m_messages.assign(std::size_t(size), '\0');
    qsizetype offset = 0;
    for (const LanguageEntry& e : entries) {
        if (e.kind != EntryKind::Message) {
            const QByteArray bytes = Cp1250::encode(QString::fromUtf8(e.text));
            m_spans[index(e.number)] = {m_textBytes.size(), bytes.size()};
            m_textBytes += bytes;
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
    // Only for message entries: the offset of any other is -1, which would point before the block.
    return m_messages.data() + m_offsets[std::size_t(index(number))];
}

const char* LanguageFile::buffer(int number) const
{
    return m_messages.data() + m_offsets[std::size_t(index(number))];
}

QByteArrayView LanguageFile::textBytes(int number) const
{
    const Span& span = m_spans.at(index(number));
    return QByteArrayView(m_textBytes.constData() + span.offset, span.length);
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
    std::vector<char> scratch(largestMessage());
    char* const read = scratch.data();
    // The texts are gathered anew in entry order: the lines read, then,
    // after the file's end, the current texts of the entries it lacks.
    QByteArray texts;
    texts.reserve(m_textBytes.size() + 1024);
    QList<Span> spans = m_spans;
    Span* const span = spans.data();
    QByteArrayView line;
    const auto entries = LanguageTable::entries();
    const LanguageEntry* e = entries.data();
    const LanguageEntry* const end = e + entries.size();
    for (; e != end; ++e) {
        if (e->kind != EntryKind::Message) {
            if (!reader.ReadTextLine(line))
                break;
            // The text ends at a NUL, as its string would.
            if (const void* nul = std::memchr(line.data(), 0, std::size_t(line.size())))
                line = line.first(qsizetype(static_cast<const char*>(nul) - line.data()));
            span[index(e->number)] = {texts.size(), line.size()};
            texts.append(line);
            m_linesRead = e->number;
            continue;
        }
        // A file that has ended leaves the buffer as it was.
        if (!reader.ReadMessageLine(read, e->capacity))
            break;
        m_linesRead = e->number;
        const std::size_t length = std::strlen(read);
        if (!LanguageTable::formatFits(*e, QByteArrayView(read, qsizetype(length)))) {
            m_refusedFormats.append(e->number);
            continue;
        }
        std::memcpy(buffer(e->number), read, length + 1);
    }
    for (; e != end; ++e) {
        if (e->kind == EntryKind::Message)
            continue;
        const QByteArrayView current = textBytes(e->number);
        span[index(e->number)] = {texts.size(), current.size()};
        texts.append(current);
    }
    m_textBytes = std::move(texts);
    m_spans = std::move(spans);
}

QString LanguageFile::text(int number) const
{
    const LanguageEntry* e = LanguageTable::entry(number);
    if (!e)
        return QString();
    if (e->kind == EntryKind::Message)
        return Cp1250::decode(std::string_view(buffer(number)));
    // Most texts are the built-in ones (Polish, or a file that leaves them):
    // those come decoded once, the rest are decoded when asked for.
    static const QList<QString> builtInTexts = [] {
        QList<QString> list;
        for (const LanguageEntry& entry : LanguageTable::entries()) {
            const QByteArrayView bytes = builtIn().textBytes(entry.number);
            list.append(Cp1250::decode(std::string_view(bytes.data(), std::size_t(bytes.size()))));
        }
        return list;
    }();
    const QByteArrayView bytes = textBytes(number);
    if (bytes == builtIn().textBytes(number))
        return builtInTexts.at(index(number));
    return Cp1250::decode(std::string_view(bytes.data(), std::size_t(bytes.size())));
}

const char* LanguageFile::message(int number) const
{
    const LanguageEntry* e = LanguageTable::entry(number);
    if (!e || e->kind != EntryKind::Message)
        return nullptr;
    // The block is not resized after construction, so this pointer stays good across loads, but
    // the text behind it changes with them.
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
            appendEscaped(out, buffer(e.number));
        else
            out.append(textBytes(e.number));
        out += "\r\n";
    }
    return out;
}
