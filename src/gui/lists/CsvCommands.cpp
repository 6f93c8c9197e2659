/*
 * Exports the sheet to a CSV file and imports remotes from one. An export asks for a file name,
 * turns the sheet into bytes and saves them. An import reads the file, plans the rows against the
 * current sheet, lets the user choose their placement in the form and changes the sheet only after
 * acceptance. Both file dialogs share one remembered folder.
 */
#include "gui/lists/CsvCommands.h"

#include <QFile>
#include <QFileInfo>

#include "core/edit/AutosavePolicy.h"
#include "core/edit/SheetEdits.h"
#include "core/language/Texts.h"
#include "core/sheet/CsvReader.h"
#include "core/sheet/SheetCsvExport.h"
#include "core/sheet/SheetCsvImport.h"
#include "core/sheet/SheetDocument.h"
#include "core/shell/SafeSave.h"
#include "gui/dialogs/Dialogs.h"
#include "gui/lists/TCsvImportForm.h"
#include "gui/widgets/ProgramName.h"

CsvCommands::CsvCommands(const Parts& parts, QObject* parent) : QObject(parent), m_parts(parts)
{
    setObjectName(QStringLiteral("CsvCommands"));
}

// The texts are looked up anew at each export rather than kept.
SheetCsvColumns::Names CsvCommands::currentNames()
{
    return {{Texts::text(30), Texts::text(391), Texts::text(31), Texts::text(32), Texts::text(33),
             Texts::text(34), Texts::text(35), Texts::text(474), Texts::text(575)},
            Texts::text(576),
            Texts::text(577)};
}

void CsvCommands::message(const QString& text, unsigned flags)
{
    Dialogs::current().messageBox(&m_parts.window, text, programName(), flags);
}

void CsvCommands::exportCsv()
{
    FileDialogRequest r;
    r.title = Texts::text(571);
    r.filter = Texts::text(574);
    r.initialFolder = m_folder;
    const QString sheetFile = m_parts.document.fileName();
    // Only the last suffix is replaced: a sheet named home.v2.dat suggests home.v2.csv.
    r.fileName = sheetFile.isEmpty() ? Texts::text(573)
                                     : QFileInfo(sheetFile).completeBaseName() + QStringLiteral(".csv");
    r.defaultExtension = QStringLiteral("csv");
    r.extensionPerFilter = {QStringLiteral("csv"), QString()};
    r.confirmOverwrite = true;
    if (!Dialogs::current().saveFile(&m_parts.window, r))
        return;
    // The folder is remembered once a file is chosen, even if saving then fails.
    m_folder = QFileInfo(r.fileName).absolutePath();
    const QByteArray csv = SheetCsvExport::write(m_parts.document.sheet(), currentNames());
    QString error;
    if (!SafeSave::save(r.fileName, csv, &error))
        message(Texts::format(570, qUtf8Printable(r.fileName), qUtf8Printable(error)),
                Mb::Ok | Mb::IconError);
}

void CsvCommands::importCsv()
{
    FileDialogRequest r;
    r.title = Texts::text(572);
    r.filter = Texts::text(574);
    r.initialFolder = m_folder;
    r.fileMustExist = true;
    if (!Dialogs::current().openFile(&m_parts.window, r))
        return;
    m_folder = QFileInfo(r.fileName).absolutePath();
    importFile(r.fileName);
}

// Takes a path directly and leaves the remembered folder alone.
void CsvCommands::importFile(const QString& path)
{
    QFile file(path);
    QByteArray csv;
    QString error;
    // At most one byte beyond MaxBytes is read, which bounds the memory used while an oversized
    // file still arrives longer than the limit.
    if (!QFileInfo(path).isFile())
        error = QFileInfo::exists(path) ? QStringLiteral("not a regular file") : file.errorString();
    else if (!file.open(QIODevice::ReadOnly))
        error = file.errorString();
    else
        csv = file.read(CsvReader::MaxBytes + 1);
    SheetCsvImport plan;
    // Replanning reuses the bytes already read, so a file changed on disk meanwhile has no effect.
    auto planFor = [&](SheetCsvImport::Placement placement) {
        return plan.plan(m_parts.document.sheet(), csv, placement);
    };
    // This first plan also tests the content, so an unusable file is reported before the form
    // opens.
    if (error.isEmpty() && !planFor(SheetCsvImport::Placement::Slots))
        error = plan.errorString();
    if (!error.isEmpty()) {
        message(Texts::format(569, qUtf8Printable(path), qUtf8Printable(error)), Mb::Ok | Mb::IconError);
        return;
    }
    TCsvImportForm* form = m_parts.form;
    if (!form)
        return;
    form->setPlan(plan, SheetCsvImport::Placement::Slots);
    // The lambda refers to this function's local plan and bytes, so the connection must not
    // outlive the call.
    const QMetaObject::Connection replan =
        connect(form, &TCsvImportForm::placementChosen, this, [&](SheetCsvImport::Placement placement) {
            planFor(placement);
            form->setPlan(plan, placement);
        });
    const int result = Dialogs::current().exec(form);
    // The form remains after this import. Left connected, a later choice would reach dead locals
    // and run once more for each earlier import.
    disconnect(replan);
    if (result != QDialog::Accepted || plan.rows().isEmpty())
        return;
    // The two lists run in parallel: the record at index 2 belongs to the slot at index 2.
    QList<int> slots;
    QList<RemoteRecord> remotes;
    for (const SheetCsvImport::Row& row : plan.rows()) {
        slots << row.slot;
        remotes << row.record;
    }
    // All rows go in as one edit, whose result is handed to the autosave once.
    m_parts.autosave.apply(m_parts.edits.importRemotes(slots, remotes));
}
