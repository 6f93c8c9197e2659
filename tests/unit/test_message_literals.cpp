// No message of the language table is written out in the program's sources,
// and no Polish text is written there that the table does not hold: a literal
// there would stay Polish whatever language is chosen.
#include <gtest/gtest.h>

#include <algorithm>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include "core/language/LanguageTable.h"

namespace {

// Shorter texts ("Nr p.", "Tak", "Id") are too common to tell a message from
// any other literal.
constexpr qsizetype Distinctive = 12;

// Literals that keep a message's built-in text on purpose.
struct Kept
{
    const char* file;
    int entry;
};
constexpr Kept KeptLiterals[] = {
    // The events log's first line is part of its format, always Polish.
    {"src/core/events/EventLine.h", 109},
};

// The text as a C++ string literal writes it, without the quotes.
QString escaped(QString text)
{
    text.replace(u'\\', QStringLiteral("\\\\"));
    text.replace(u'"', QStringLiteral("\\\""));
    text.replace(u'\n', QStringLiteral("\\n"));
    text.replace(u'\r', QStringLiteral("\\r"));
    text.replace(u'\t', QStringLiteral("\\t"));
    return text;
}

// What a literal holding the message looks like: the whole text in quotes,
// or for a format the text before its first conversion after the opening
// quote. Empty when not distinctive enough.
QString needle(const LanguageEntry& entry)
{
    const QString text = QString::fromUtf8(entry.text);
    const qsizetype conversion = text.indexOf(u'%');
    const QString probe = conversion < 0 ? text : text.left(conversion);
    if (probe.trimmed().size() < Distinctive)
        return {};
    return u'"' + escaped(probe) + (conversion < 0 ? QStringLiteral("\"") : QString());
}

struct Source
{
    QString path; // relative to the source root
    QString text; // adjacent literals split over lines joined into one
};

QList<Source> sources()
{
    const QString root = QStringLiteral(CORVALD_SOURCE_DIR);
    static const QRegularExpression split(QStringLiteral("\"[ \\t]*\\n[ \\t]*(u8|u|L)?\""));
    QList<Source> out;
    QDirIterator it(root + QStringLiteral("/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next().mid(root.size() + 1);
        if (path.startsWith(QLatin1String("src/core/language/")))
            continue;
        QFile file(it.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        out.append({path, QString::fromUtf8(file.readAll()).replace(split, QString())});
    }
    return out;
}

bool kept(const QString& path, int entry)
{
    for (const Kept& k : KeptLiterals)
        if (path == QLatin1String(k.file) && entry == k.entry)
            return true;
    return false;
}

// The string literals of a source, as written (escapes kept), without those
// in comments; raw strings too.
QStringList literals(const QString& text)
{
    QStringList found;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'/' && i + 1 < n && text[i + 1] == u'/') {
            i = text.indexOf(u'\n', i);
            if (i < 0)
                break;
        } else if (c == u'/' && i + 1 < n && text[i + 1] == u'*') {
            i = text.indexOf(QStringLiteral("*/"), i + 2);
            if (i < 0)
                break;
            ++i;
        } else if (c == u'\'') {
            for (++i; i < n && text[i] != u'\''; ++i)
                if (text[i] == u'\\')
                    ++i;
        } else if (c == u'"' && i > 0 && text[i - 1] == u'R') {
            const qsizetype open = text.indexOf(u'(', i);
            if (open < 0)
                break;
            const QString end = u')' + text.mid(i + 1, open - i - 1) + u'"';
            const qsizetype close = text.indexOf(end, open);
            if (close < 0)
                break;
            found << text.mid(open + 1, close - open - 1);
            i = close + end.size() - 1;
        } else if (c == u'"') {
            const qsizetype start = i + 1;
            for (++i; i < n && text[i] != u'"'; ++i)
                if (text[i] == u'\\')
                    ++i;
            found << text.mid(start, i - start);
        }
    }
    return found;
}

// Polish texts of the sources that are data, not the program's words.
struct KeptText
{
    const char* file;
    const char* text;
};
constexpr KeptText KeptPolish[] = {
    // The maker's address, replaced by the one config.txt gives.
    {"src/gui/dialogs/AboutForm.cpp", "ul. Przykładowa 1, 00-001 Miasto"},
};

bool keptPolish(const QString& path, const QString& literal)
{
    for (const KeptText& k : KeptPolish)
        if (path == QLatin1String(k.file) && literal == QString::fromUtf8(k.text))
            return true;
    return false;
}

} // namespace

// A Polish literal is fine only as (a part of) an entry's built-in text: a
// window's designed caption before the table's is applied, or the events
// log's fixed header. "%1" in it stands for a number the code fills in.
TEST(MessageLiterals, NoPolishTextOutsideTheLanguageTable)
{
    static const QRegularExpression polish(QStringLiteral("[ąćęłńóśźżĄĆĘŁŃÓŚŹŻ]"));
    static const QRegularExpression argument(QStringLiteral("%\\d"));
    QStringList texts;
    for (const LanguageEntry& e : LanguageTable::entries())
        texts << escaped(QString::fromUtf8(e.text));

    const QList<Source> files = sources();
    ASSERT_FALSE(files.isEmpty()) << "no sources under " << CORVALD_SOURCE_DIR;
    QStringList found;
    for (const Source& s : files) {
        for (const QString& literal : literals(s.text)) {
            if (!literal.contains(polish) || keptPolish(s.path, literal))
                continue;
            QStringList pieces = literal.split(argument);
            for (QString& piece : pieces)
                piece = QRegularExpression::escape(piece);
            const QRegularExpression within(pieces.join(QStringLiteral(".+")));
            if (std::none_of(texts.cbegin(), texts.cend(),
                             [&within](const QString& t) { return t.contains(within); }))
                found << s.path + QStringLiteral(": \"") + literal + u'"';
        }
    }
    EXPECT_TRUE(found.isEmpty()) << "add these to the language table and read them with Texts::text:\n"
                                 << found.join(u'\n').toStdString();
}

TEST(MessageLiterals, NoMessageTextOutsideTheLanguageTable)
{
    // A message whose text is also a control's designed caption may stand
    // there as that caption.
    QSet<QString> captions;
    for (const LanguageEntry& e : LanguageTable::entries())
        if (e.kind != EntryKind::Message)
            captions.insert(QString::fromUtf8(e.text));

    const QList<Source> files = sources();
    ASSERT_FALSE(files.isEmpty()) << "no sources under " << CORVALD_SOURCE_DIR;
    QStringList found;
    for (const LanguageEntry& e : LanguageTable::entries()) {
        if (e.kind != EntryKind::Message || captions.contains(QString::fromUtf8(e.text)))
            continue;
        const QString n = needle(e);
        if (n.isEmpty())
            continue;
        for (const Source& s : files) {
            if (kept(s.path, e.number))
                continue;
            for (qsizetype at = s.text.indexOf(n); at >= 0; at = s.text.indexOf(n, at + 1))
                found << QStringLiteral("%1:%2: entry %3 %4")
                             .arg(s.path)
                             .arg(s.text.left(at).count(u'\n') + 1)
                             .arg(e.number)
                             .arg(n);
        }
    }
    EXPECT_TRUE(found.isEmpty()) << "use Texts::text / Texts::format for:\n"
                                 << found.join(u'\n').toStdString();
}
