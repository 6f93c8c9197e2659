#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QPushButton;
class QTreeWidget;

// "Kopie zapasowe": the backups of whole reads, newest first (date and time,
// identifier, number of remotes, the receiver's version). "Otwórz" (or a
// double click) opens the chosen one as the sheet through the load the
// window's "Ładuj z pliku" uses, with its questions.
class TBackupsForm : public QDialog
{
    Q_OBJECT

public:
    enum Column
    {
        WhenColumn,
        IdentifierColumn,
        RemotesColumn,
        VersionColumn,
        ColumnCount
    };

    // open loads a backup as the sheet: false when it did not (a question
    // answered Anuluj, a file that cannot be read).
    TBackupsForm(const QString& folder, std::function<bool(const QString&)> open, QWidget* parent = nullptr);

    void setFolder(const QString& folder) { m_folder = folder; }
    const QString& folder() const { return m_folder; }

    // The menu item: lists the folder anew, shows the window modally and
    // opens the backup chosen.
    void MainMenuBackupsClick();
    // Lists the folder anew.
    void refresh();
    // The chosen backup's path; empty when none is selected.
    QString chosenPath() const;

    QLabel* LabelInfo = nullptr;
    QTreeWidget* ListBackups = nullptr;
    QLabel* LabelNote = nullptr;
    QPushButton* ButtonOpen = nullptr;
    QPushButton* ButtonClose = nullptr;

private:
    void setHeaders();
    void selectionChanged();

    QString m_folder;
    std::function<bool(const QString&)> m_open;
};
