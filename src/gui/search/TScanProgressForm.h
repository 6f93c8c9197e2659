#pragma once

#include <QDialog>
#include <QStringList>

class ElidedLabel;
class FileSearch;
class QLabel;
class QPushButton;

// The folder walk of the settings-file search, run off the user-interface
// thread: the files scored so far and the folder being walked, with a cancel
// button. The window stays responsive however slow the folders are (a
// network share, say) and ends by itself when the walk does.
class TScanProgressForm : public QDialog
{
    Q_OBJECT

public:
    explicit TScanProgressForm(QWidget* parent = nullptr);

    // Runs search over entries on a worker thread while the window shows
    // modally; false when the user cancelled (the search then stopped).
    bool run(FileSearch& search, const QStringList& entries);

    QLabel* LabelCount = nullptr;
    ElidedLabel* LabelFolder = nullptr;
    QPushButton* ButtonCancel = nullptr;

    // Esc and the close box cancel like the button.
    void reject() override;

private:
    void showProgress(int scored, const QString& folder);
    void ButtonCancelClick();
    void walkEnded();

    FileSearch* m_search = nullptr;
    bool m_running = false;
    bool m_cancelled = false;
};
