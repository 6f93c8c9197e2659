#pragma once

#include <QDialog>
#include <QFileIconProvider>
#include <QStringList>

#include "core/search/FolderList.h"

class QFileSystemModel;
class QListWidget;
class QPushButton;
class QSplitter;
class QTreeView;
class SettingsFile;

// "Wybierz elementy do wyszukiwania opisu dla nastaw": the folders and
// settings files the search walks, chosen from the file system's tree on the
// left into the list on the right. The list lives in the settings store and
// is stored only by OK; every showing reloads it from there.
class TFileBrowserForm : public QDialog
{
    Q_OBJECT

public:
    static const QString Section; // "WyszukiwanePliki"

    explicit TFileBrowserForm(SettingsFile& settings, QWidget* parent = nullptr);

    // The list's paths in its order (the order OK stores them in).
    QStringList entries() const;

    // Adds path to the list unless a listed folder covers it; entries the new
    // folder covers leave the list. Each case is told with a warning.
    void AddFolder(const QString& path);

    // The folder "Kopie zapasowe" adds: the automatic copies of each whole
    // read, under a hidden folder the tree does not show.
    void setBackupFolder(const QString& folder) { m_backupFolder = folder; }
    const QString& backupFolder() const { return m_backupFolder; }

    // The file system's tree, made at the first showing.
    QFileSystemModel* treeModel() const { return m_model; }

    QTreeView* ShellTreeView = nullptr;
    QListWidget* ListBoxFiles = nullptr;
    QSplitter* Splitter = nullptr;
    QPushButton* ButtonAdd = nullptr;
    QPushButton* ButtonDel = nullptr;
    QPushButton* ButtonClear = nullptr;
    QPushButton* ButtonBackups = nullptr;
    QPushButton* ButtonOk = nullptr;
    QPushButton* ButtonCancel = nullptr;

    void FormShow();
    void ButtonAddClick();
    void ButtonDelClick();
    void ButtonClearClick();
    void ButtonBackupsClick();
    void ButtonOkClick();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createTree();
    void keepListNarrow();
    void updateOk();

    SettingsFile& m_settings;
    FolderList m_folders;
    QString m_backupFolder;
    QFileSystemModel* m_model = nullptr;
    QFileIconProvider m_icons;
};
