/*
 * Translates the cells of a spreadsheet list into columns and remote values, and back. A header is
 * tried against both built-in sets of names first and a table of short forms after them. Channel
 * lists become bit masks, bit 0 standing for channel 1. Nothing is kept between calls, and a
 * parser that returns false leaves its output as it was.
 */
#include "core/sheet/SheetCsvColumns.h"

#include "core/language/LanguageTable.h"

namespace SheetCsvColumns {

Names polish()
{
    // The grid's own headers, as the built-in table holds them.
    auto text = [](int number) { return QString::fromUtf8(LanguageTable::entry(number)->text); };
    // The nine texts stand in the order of Column, because columnOf() returns the position that
    // matched as the column. A new column needs its text at the same position here and in
    // english().
    return {{text(30), text(391), text(31), text(32), text(33), text(34), text(35), text(474),
             QStringLiteral("Licznik")},
            QStringLiteral("tak"),
            QStringLiteral("nie")};
}

Names english()
{
    return {{QStringLiteral("No."), QStringLiteral("Serial number"), QStringLiteral("Description"),
             QStringLiteral("Button 1"), QStringLiteral("Button 2"), QStringLiteral("Button 3"),
             QStringLiteral("Button 4"), QStringLiteral("Copy lock"), QStringLiteral("Counter")},
            QStringLiteral("yes"),
            QStringLiteral("no")};
}

int columnOf(const QString& header)
{
    const QString wanted = header.trimmed();
    for (const Names& names : {polish(), english()})
        for (int c = 0; c < Count; ++c)
            if (wanted.compare(names.headers[std::size_t(c)], Qt::CaseInsensitive) == 0)
                return c;
    // Short forms a spreadsheet user may type.
    static const struct
    {
        const char* name;
        Column column;
    } Aliases[] = {{"Lp.", Slot},     {"Lp", Slot},       {"Slot", Slot},        {"Nr", Slot},
                   {"Numer", Serial}, {"Serial", Serial}, {"Blokada", CopyLock}, {"Lock", CopyLock},
                   {"P1", Button1},   {"P2", Button2},    {"P3", Button3},       {"P4", Button4}};
    // The whole trimmed text has to match, not just its start: "p1" gives Button1, "P1 x" gives
    // -1.
    for (const auto& alias : Aliases)
        if (wanted.compare(QLatin1String(alias.name), Qt::CaseInsensitive) == 0)
            return alias.column;
    return -1;
}

QString channelList(unsigned mask)
{
    QStringList numbers;
    for (int c = 0; c < 4; ++c)
        if (mask & (1u << c))
            numbers << QString::number(c + 1);
    return numbers.join(u' ');
}

bool parseChannelList(const QString& text, unsigned* mask)
{
    unsigned bits = 0;
    for (QChar c : text) {
        // Each digit sets its own bit, so order, repeats and separators make no difference: "3,1"
        // sets bit 2 and then bit 0, giving 5, which channelList() writes as "1 3".
        if (c >= u'1' && c <= u'4')
            bits |= 1u << (c.unicode() - u'1');
        else if (c != u' ' && c != u',' && c != u'\t')
            return false;
    }
    *mask = bits;
    return true;
}

bool parseYesNo(const QString& text, bool* yes)
{
    const QString t = text.trimmed().toLower();
    static const char* const Yes[] = {"tak", "yes", "1", "t", "y", "true", "x"};
    static const char* const No[] = {"", "nie", "no", "0", "n", "false"};
    for (const char* word : Yes)
        if (t == QLatin1String(word)) {
            *yes = true;
            return true;
        }
    for (const char* word : No)
        if (t == QLatin1String(word)) {
            *yes = false;
            return true;
        }
    return false;
}

} // namespace SheetCsvColumns
