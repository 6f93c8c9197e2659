#include "core/language/LanguageFileCheck.h"

#include <QStringList>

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
    // Large enough for any line of this file, so a long line's length shows.
    std::vector<char> whole(std::size_t(bytes.size()) + 1, '\0');
    std::vector<char> cut;
    QByteArrayView text;
    for (const LanguageEntry& e : LanguageTable::entries()) {
        // Keys are made only for the lines that have a problem.
        if (e.kind != EntryKind::Message) {
            if (!reader.ReadTextLine(text))
                problems.append(missing(e));
            continue;
        }
        const qsizetype start = reader.position();
        whole[0] = '\0';
        if (!reader.ReadMessageLine(whole.data(), bytes.size())) {
            problems.append(missing(e));
            continue;
        }
        // Again with the entry's capacity: what the program would take.
        const qsizetype end = reader.position();
        reader.setPosition(start);
        cut.assign(std::size_t(e.capacity) + 1, '\0');
        qsizetype dropped = 0;
        reader.ReadMessageLine(cut.data(), e.capacity, &dropped);
        reader.setPosition(end);
        if (dropped > 0)
            problems.append({e.number, LanguageTable::key(e),
                             QStringLiteral("%1 characters, more than the %2 its text can hold")
                                 .arg(qstrlen(whole.data()))
                                 .arg(e.capacity)});
        if (LanguageTable::isFormat(e) &&
            !FormatConversions::sameArguments(QByteArrayView(cut.data()), QByteArrayView(e.text)))
            problems.append({e.number, LanguageTable::key(e), formatProblem(cut.data(), e)});
    }
    return problems;
}

} // namespace LanguageFileCheck
