// No message of the language table is written out in the program's sources:
// a literal there would stay Polish whatever language is chosen.
#include <gtest/gtest.h>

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

} // namespace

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
