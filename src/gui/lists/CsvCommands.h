#pragma once

#include <QObject>
#include <QString>

#include "core/sheet/SheetCsvColumns.h"

class AutosavePolicy;
class QWidget;
class SheetDocument;
class SheetEdits;
class TCsvImportForm;

// "Eksportuj do CSV..." and "Importuj z CSV...": the sheet's remotes as a
// spreadsheet list for a building's manager, and such a list taken back into
// free slots after a preview, as one edit the receiver follows like any
// other (asked first: the remotes come from a file).
class CsvCommands : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        const SheetDocument& document;
        SheetEdits& edits;
        AutosavePolicy& autosave;
        QWidget& window;
        TCsvImportForm* form = nullptr;
    };

    explicit CsvCommands(const Parts& parts, QObject* parent = nullptr);
    // The preview window, once the registry has made it.
    void setForm(TCsvImportForm* form) { m_parts.form = form; }

    // The column names and yes/no words in the language chosen.
    static SheetCsvColumns::Names currentNames();

    void exportCsv();
    void importCsv();
    // The import of a chosen file, the preview and the edit.
    void importFile(const QString& path);

private:
    void message(const QString& text, unsigned flags);

    Parts m_parts;
    QString m_folder; // where the last list was chosen
};
