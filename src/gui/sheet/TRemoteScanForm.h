#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// "Skanowanie danych pilota": the learning prompts of the remote editor.
// Cancel (also Esc and closing the window) stops the learning; the editor
// closes the window with accept() once a remote has been learned.
class TRemoteScanForm : public QDialog
{
    Q_OBJECT

public:
    explicit TRemoteScanForm(QWidget* parent = nullptr);

    void setTexts(const QString& remote, const QString& hint);

    QLabel* LabelRemote = nullptr;
    QLabel* LabelHint = nullptr;
    QPushButton* ButtonCancel = nullptr;
};
