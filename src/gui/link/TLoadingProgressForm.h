#pragma once

#include <QDialog>

class QProgressBar;
class QPushButton;

// The progress of a whole read or write of the receiver's memory. It never
// ends by itself: its cancel button, Esc and a close request only report
// cancelClicked(), and whoever runs the transfer decides and ends it with
// done().
class TLoadingProgressForm : public QDialog
{
    Q_OBJECT

public:
    enum class Transfer
    {
        Read,
        Write,
    };

    explicit TLoadingProgressForm(QWidget* parent = nullptr);

    // The transfer the next showing names in its caption.
    void setTransfer(Transfer transfer);

    QProgressBar* ProgressBar = nullptr;
    QPushButton* CancelButton = nullptr;

    void FormShow();
    void FormClose();

    // Esc and the close request ask like the cancel button; nothing closes.
    void reject() override;

Q_SIGNALS:
    void cancelClicked();
    // The window was hidden or ended.
    void closed();
    // The window shows (again, after its main window came back, say).
    void shown();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    Transfer m_transfer = Transfer::Read;
};
