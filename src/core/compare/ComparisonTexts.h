#pragma once

#include <QString>

struct ComparisonRow;
struct ComparisonSide;
struct SheetComparison;

// What a comparison says in the program's language: the counts above the
// differences and each line's position, field and values. The PIN's digits
// are never among them.
namespace ComparisonTexts {

// "Różnice: 12 pilotów, 2 kanały, zabezpieczenia", or that there are none.
QString counts(const SheetComparison& comparison);
// 0, 1 or 2: the form of a count's noun (one, a few, many), by the Polish
// rule the built-in texts follow; a language file may give two forms alike.
int pluralForm(int n);

QString position(const ComparisonRow& row); // "Pilot 12", "Kanał 2", ...
QString field(const ComparisonRow& row);    // "Numer seryjny", "Przycisk 2", ...
QString value(const ComparisonRow& row, const ComparisonSide& side);

// The column headers and the names of the sides.
QString positionHeader();
QString fieldHeader();
QString sheetName();
QString receiverName();

// What the window says instead of differences.
QString receiverUnknown();                 // the session knows nothing of the receiver yet
QString notConnected();                    // no receiver is connected
QString chooseFile();                      // a file side has no file yet
QString fileDialogTitle();                 // the file chooser's title
QString readFailed(const QString& reason); // a fresh read of the receiver did not end well
QString readCancelled();                   // the user stopped the fresh read

} // namespace ComparisonTexts
