#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

#include <functional>
#include <memory>

#include "core/search/SerialFinder.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QThread;

// "Znajdź pilota w archiwum": which settings files of the search's folders
// hold a remote. The files are read off the user-interface thread with the
// count so far and Anuluj; a double click on a file opens it.
class TFindRemoteForm : public QDialog
{
    Q_OBJECT

public:
    // The column headers in the language chosen.
    void refreshTexts();
    explicit TFindRemoteForm(QWidget* parent = nullptr);
    ~TFindRemoteForm() override;

    // Where to look, asked at every search; choosing the folders is the
    // search's own window.
    void setFolders(std::function<QStringList()> folders, std::function<void()> chooseFolders);
    // The serial to look for (the last unknown remote's, say).
    void setSerial(const QString& text);

    // Starts the search of what the serial box holds; false when it holds
    // no serial or no folder is listed (the user is told).
    bool find();
    bool running() const { return m_worker != nullptr; }
    void cancel();

    const QList<SerialFinder::Hit>& hits() const { return m_hits; }
    QStandardItemModel* hitsModel() const { return m_model; }

    QLabel* LabelSerial = nullptr;
    QLineEdit* EditSerial = nullptr;
    QPushButton* ButtonFind = nullptr;
    QPushButton* ButtonFolders = nullptr;
    QLabel* LabelFolders = nullptr;
    QLabel* LabelProgress = nullptr;
    QPushButton* ButtonCancel = nullptr;
    QTableView* GridHits = nullptr;
    QPushButton* ButtonClose = nullptr;

    void reject() override;

Q_SIGNALS:
    // The user chose a file of the results.
    void openRequested(const QString& path);
    // A search ended (cancelled or not) and its results show.
    void searchEnded();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showFolders();
    void showProgress(int read);
    void finished();
    void message(const QString& text);

    std::function<QStringList()> m_folders;
    std::function<void()> m_chooseFolders;
    std::unique_ptr<SerialFinder> m_finder;
    QThread* m_worker = nullptr;
    QList<SerialFinder::Hit> m_hits;
    QStandardItemModel* m_model = nullptr;
};
