#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

struct FileDialogRequest;
class AutosavePolicy;
class SettingsFile;
class SheetDocument;
class SheetEdits;
class UnsavedChangesGuard;
class QWidget;

// "Zapisz do pliku", "Ładuj z pliku", the start-up load of the default file
// and the load of a file named on the command line. Questions and file
// choosers go through the Dialogs seam; the sheet is read and written by the
// sheet document, whose signals show the result.
class FileCommands : public QObject
{
    Q_OBJECT

public:
    // A loaded sheet reaches the receiver through autosave, which asks first.
    FileCommands(const SheetDocument& document, SheetEdits& edits, AutosavePolicy& autosave,
                 SettingsFile& settings, UnsavedChangesGuard& guard, QWidget* parent);

    // The dialogs' first folders, from "Katalogi" (read when the window is created).
    void readFolders();

    void ToolBtnSaveFileClick();
    void ToolBtnLoadFileClick();
    // Loads path as the load command does after its dialog: clears the sheet,
    // reads, reports; on success the sheet becomes the file's. False on error.
    bool LoadFile(const QString& path);
    // A file chosen outside the load command (handed over by a later start,
    // a backup): unsaved changes are offered for saving first, then it loads
    // as LoadFile does. False when the user called it off or it failed.
    bool openFile(const QString& path);
    // The start-up load: no questions, no clearing, no change of the flags,
    // no newer-version message, nothing written to a receiver.
    void LoadDefaultSettingsFile(const QString& path);

    // "2024-05-07_13_04_59.qel"
    static QString defaultFileName(const QDateTime& now);
    // With the first filter, a name whose extension is not ".qel" (any case)
    // gets ".qel"; with any other filter the name stays.
    static QString withQelExtension(const QString& name, int filterIndex);

    QString openFolder() const { return m_openFolder; }
    QString saveFolder() const { return m_saveFolder; }

private:
    void showError(const QString& text);
    FileDialogRequest request(const QString& folder, bool save) const;

    const SheetDocument& m_document;
    SheetEdits& m_edits;
    AutosavePolicy& m_autosave;
    SettingsFile& m_settings;
    UnsavedChangesGuard& m_guard;
    QWidget* m_parent;
    QString m_openFolder;
    QString m_saveFolder;
};
