#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>

struct FileDialogRequest;
class Qel_Orv_Wr727Tx;
class SettingsFile;
class SheetDocument;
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
    static QString filter() { return QStringLiteral("Pliki nastaw (*.qel)|*.qel|Wszystkie pliki (*.*)|*.*"); }
    static QString folderSection() { return QStringLiteral("Katalogi"); }

    // autosaveApplies: whether a changed sheet is to be written to the
    // receiver at once (the option is on and a receiver is connected).
    FileCommands(SheetDocument& document, SettingsFile& settings, Qel_Orv_Wr727Tx& link,
                 UnsavedChangesGuard& guard, std::function<bool()> autosaveApplies, QWidget* parent);

    // The dialogs' first folders, from "Katalogi" (read when the window is created).
    void readFolders();

    void ToolBtnSaveFileClick();
    void ToolBtnLoadFileClick();
    // Loads path as the load command does after its dialog: clears the sheet,
    // reads, reports; on success the sheet becomes the file's. False on error.
    bool LoadFile(const QString& path);
    // The start-up load: no questions, no clearing, no change of the flags,
    // no newer-version message, the receiver image untouched.
    void LoadDefaultSettingsFile(const QString& path);

    // "2024-05-07_13_04_59.qel"
    static QString defaultFileName(const QDateTime& now);
    // With the first filter, a name whose extension is not ".qel" (any case)
    // gets ".qel"; with any other filter the name stays.
    static QString withQelExtension(const QString& name, int filterIndex);

    QString openFolder() const { return m_openFolder; }
    QString saveFolder() const { return m_saveFolder; }

Q_SIGNALS:
    // A loaded sheet is to be written to the receiver whole (autosave).
    void wholeWriteWanted();

private:
    void showError(const QString& text);
    FileDialogRequest request(const QString& folder) const;

    SheetDocument& m_document;
    SettingsFile& m_settings;
    Qel_Orv_Wr727Tx& m_link;
    UnsavedChangesGuard& m_guard;
    std::function<bool()> m_autosaveApplies;
    QWidget* m_parent;
    QString m_openFolder;
    QString m_saveFolder;
};
