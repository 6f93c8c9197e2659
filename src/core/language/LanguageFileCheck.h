#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

// What a translator needs to fix in a language file: format messages whose
// conversions differ from the built-in text's (the program would keep its
// own text), message lines longer than their capacity (the program cuts
// them), and missing lines at the end (their entries keep their texts). A
// file that ends with the fixed list lacks only the lines added after it:
// those are listed as optional, as the file is still complete for its time.
namespace LanguageFileCheck {

struct Problem
{
    int line;              // the entry's line number
    QString key;           // where the line belongs (the table's key)
    QString problem;       // what is wrong, in lower case
    bool optional = false; // a missing line of an entry added after the fixed list
};

QList<Problem> check(QByteArrayView bytes);

} // namespace LanguageFileCheck
