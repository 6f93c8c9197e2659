/*
 * Moves the sheet between files and the program, with the dialogs and messages this takes. Both
 * ways of opening a file ask the guard about unsaved changes first and then meet in LoadFile,
 * which asks nothing itself and passes what the receiver needs on to autosave. The default file
 * takes a separate path without either. The last folders are held in members and copied to the
 * settings store whenever a dialog is accepted.
 */
#include "gui/app/FileCommands.h"

#include <QFileInfo>
#include <QWidget>

#include "core/edit/AutosavePolicy.h"
#include "core/edit/SheetEdits.h"
#include "core/language/Texts.h"
#include "core/sheet/HistoryPayload.h"
#include "core/sheet/SheetDocument.h"
#include "core/shell/SettingsFile.h"
#include "core/shell/SettingsKeys.h"
#include "gui/app/UnsavedChangesGuard.h"
#include "gui/dialogs/Dialogs.h"
#include "gui/widgets/ProgramName.h"

FileCommands::FileCommands(const SheetDocument& document, SheetEdits& edits, AutosavePolicy& autosave,
                           SettingsFile& settings, UnsavedChangesGuard& guard, QWidget* parent)
    : QObject(parent), m_document(document), m_edits(edits), m_autosave(autosave), m_settings(settings),
      m_guard(guard), m_parent(parent)
{
    setObjectName(QStringLiteral("FileCommands"));
}

void FileCommands::readFolders()
{
    m_openFolder = SettingsKeys::OpenFolder.read(m_settings);
    m_saveFolder = SettingsKeys::SaveFolder.read(m_settings);
}

FileDialogRequest FileCommands::request(const QString& folder, bool save) const
{
    FileDialogRequest r;
    // The filters in the language chosen.
    r.filter = Texts::text(save ? 222 : 221);
    r.initialFolder = folder;
    // Filters count from 1, and withQelExtension adds the ending for this first one only.
    r.filterIndex = 1;
    return r;
}

QString FileCommands::defaultFileName(const QDateTime& now)
{
    const QDate d = now.date();
    const QTime t = now.time();
    // 5 March 2024, 09:07:02 gives 2024-03-05_09_07_02.qel. The zero padding makes names sort by
    // time, and Windows allows no colons in file names.
    return QString::asprintf("%04u-%02u-%02u_%02u_%02u_%02u.qel", unsigned(d.year()), unsigned(d.month()),
                             unsigned(d.day()), unsigned(t.hour()), unsigned(t.minute()),
                             unsigned(t.second()));
}

QString FileCommands::withQelExtension(const QString& name, int filterIndex)
{
    if (filterIndex != 1)
        return name;
    // Only the last suffix counts, in either case: "a.QEL" stays, "a.txt" becomes "a.txt.qel".
    // Under another filter the name is left as typed.
    return QFileInfo(name).suffix().toLower() == QLatin1String("qel") ? name : name + QStringLiteral(".qel");
}

void FileCommands::ToolBtnSaveFileClick()
{
    FileDialogRequest r = request(m_saveFolder, true);
    r.fileName = m_document.fileName();
    if (r.fileName.isEmpty())
        r.fileName = defaultFileName(QDateTime::currentDateTime());
    r.confirmOverwrite = true;
    if (!Dialogs::current().saveFile(m_parent, r))
        return;

    // Remembered before the sheet is written, so the next dialog starts here even if saving fails.
    m_saveFolder = QFileInfo(r.fileName).absolutePath();
    SettingsKeys::SaveFolder.write(m_settings, m_saveFolder);
    const QString name = withQelExtension(r.fileName, r.filterIndex);
    QString error;
    if (!m_edits.saveFile(name, &error))
        showError(error);
}

void FileCommands::ToolBtnLoadFileClick()
{
    // The guard comes before the dialog, so a user who stops there never has to pick a file.
    if (!m_guard.askBeforeReplacing(UnsavedChangesGuard::Replacing::FromFile))
        return;
    FileDialogRequest r = request(m_openFolder, false);
    r.fileMustExist = true;
    if (!Dialogs::current().openFile(m_parent, r))
        return;
    m_openFolder = QFileInfo(r.fileName).absolutePath();
    SettingsKeys::OpenFolder.write(m_settings, m_openFolder);
    LoadFile(r.fileName);
}

bool FileCommands::LoadFile(const QString& path)
{
    bool newer = false;
    ReceiverNeed need;
    QString error;
    // A failed load returns before the autosave step, so a half-read file passes no need on to it.
    if (!m_edits.loadFile(path, &need, &newer, &error)) {
        // The sheet shows what was cleared and read; flags and history stay.
        showError(error);
        return false;
    }
    // A newer file is a notice, not a failure: the load carries on and returns true.
    if (newer)
        showError(Texts::text(75));
    m_autosave.apply(need);
    return true;
}

// For a path already known: no dialog appears and the remembered folder stays. False means either
// that the user stopped at the question or that loading failed.
bool FileCommands::openFile(const QString& path)
{
    if (!m_guard.askBeforeReplacing(UnsavedChangesGuard::Replacing::FromFile))
        return false;
    return LoadFile(path);
}

// Neither the guard nor autosave takes part, and a failure is only shown, not returned to the
// caller.
void FileCommands::LoadDefaultSettingsFile(const QString& path)
{
    QString error;
    if (!m_edits.loadDefaultFile(path, &error))
        showError(error);
}

void FileCommands::showError(const QString& text)
{
    Dialogs::current().messageBox(m_parent, text, programName(), Mb::Ok | Mb::IconError);
}
