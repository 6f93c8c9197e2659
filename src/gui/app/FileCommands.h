#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

struct FileDialogRequest;
class TMainForm;

// "Zapisz do pliku", "Ładuj z pliku", the start-up load of the default file
// and the load of a file named on the command line. Questions and file
// choosers go through the Dialogs seam; the sheet is read and written with
// QelFileReader and QelFileWriter.
class FileCommands : public QObject
{
    Q_OBJECT

public:
    static QString filter() { return QStringLiteral("Pliki nastaw (*.qel)|*.qel|Wszystkie pliki (*.*)|*.*"); }
    static QString folderSection() { return QStringLiteral("Katalogi"); }

    explicit FileCommands(TMainForm& main);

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

private:
    void showError(const QString& text);
    void adoptFile(const QString& path);
    FileDialogRequest request(const QString& folder) const;

    TMainForm& m_main;
    QString m_openFolder;
    QString m_saveFolder;
};
