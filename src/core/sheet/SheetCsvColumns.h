#pragma once

#include <QString>
#include <QStringList>

#include <array>

// The columns of a spreadsheet list of remotes, in the order an export
// writes them. An import finds them by their header names in either
// language, in any order.
namespace SheetCsvColumns {

enum Column
{
    Slot,
    Serial,
    Description,
    Button1,
    Button2,
    Button3,
    Button4,
    CopyLock,
    Counter,
    Count
};

// What an export calls its columns and the copy lock's two states; the
// window gives its language's texts, the command line the built-in ones.
struct Names
{
    std::array<QString, Count> headers;
    QString yes;
    QString no;
};

// The built-in (Polish) names and the English ones.
Names polish();
Names english();

// The column a header names (either language, any case, spaces around
// ignored), or -1.
int columnOf(const QString& header);

// "1 3" for a button switching channels 1 and 3: the grid's own form.
QString channelList(unsigned mask);
// Reads "1 3", "13", "1,3" or "" back; false for anything else.
bool parseChannelList(const QString& text, unsigned* mask);
// Reads the copy lock's cell: tak/nie, yes/no, 1/0, T/N; empty is no.
bool parseYesNo(const QString& text, bool* yes);

} // namespace SheetCsvColumns
