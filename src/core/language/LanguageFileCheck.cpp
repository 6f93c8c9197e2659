#include "core/language/LanguageFileCheck.h"

#include <QStringList>

#include <algorithm>
#include <vector>

#include "core/language/FormatConversions.h"
#include "core/language/LanguageLineReader.h"
#include "core/language/LanguageTable.h"

namespace {

QString conversionList(const FormatConversions::Scan& scan)
{
    QStringList written;
    for (const QByteArray& w : scan.written)
        written.append(QString::fromLatin1(w));
    return written.isEmpty() ? QStringLiteral("none") : written.join(u' ');
}

LanguageFileCheck::Problem missing(const LanguageEntry& e)
{
    const QString key = LanguageTable::key(e);
    if (LanguageTable::isExtension(e.number))
        return {e.number, key, QStringLiteral("missing (optional)"), true};
    return {e.number, key, QStringLiteral("missing")};
}

QString formatProblem(const char* text, const LanguageEntry& e)
{
    // The scan stops at a bad conversion, so the list found holds only those before it: "%d %n"
    // against "%d %s" reads "after %d; needs %d %s".
    const FormatConversions::Scan found = FormatConversions::scan(QByteArrayView(text));
    const FormatConversions::Scan wanted = FormatConversions::scan(QByteArrayView(e.text));
    if (!found.valid)
        return QStringLiteral("a conversion the program cannot format after %1; needs %2")
            .arg(conversionList(found), conversionList(wanted));
    return QStringLiteral("conversions %1 differ from the built-in %2")
        .arg(conversionList(found), conversionList(wanted));
}

} // namespace

namespace LanguageFileCheck {

QList<Problem> check(QByteArrayView bytes)
{
    QList<Problem> problems;
    LanguageLineReader reader(bytes);
    // What the program would take of a message line, in a buffer as large
    // as the largest message; a line cut there is read again whole, so its
    // length shows.
    qsizetype largest = 0;
    for (const LanguageEntry& e : LanguageTable::entries())
        largest = std::max<qsizetype>(largest, e.capacity);
    std::vector<char> cut(std::size_t(largest) + 1, '\0');
    std::vector<char> whole;
    QByteArrayView text;
    for (const LanguageEntry& e : LanguageTable::entries()) {
        // Keys are made only for the lines that have a problem.
        if (e.kind != EntryKind::Message) {
            if (!reader.ReadTextLine(text))
                problems.append(missing(e));
            continue;
        }
        const qsizetype start = reader.position();
        qsizetype dropped = 0;
        if (!reader.ReadMessageLine(cut.data(), e.capacity, &dropped)) {
            problems.append(missing(e));
            continue;
        }
        if (dropped > 0) {
            const qsizetype end = reader.position();
            whole.assign(std::size_t(end - start) + 1, '\0');
            reader.setPosition(start);
            reader.ReadMessageLine(whole.data(), end - start);
            reader.setPosition(end);
            problems.append({e.number, LanguageTable::key(e),
                             QStringLiteral("%1 characters, more than the %2 its text can hold")
                                 .arg(qstrlen(whole.data()))
                                 .arg(e.capacity)});
        }
        if (!LanguageTable::formatFits(e, QByteArrayView(cut.data())))
            problems.append({e.number, LanguageTable::key(e), formatProblem(cut.data(), e)});
    }
    return problems;
}

} // namespace LanguageFileCheck
