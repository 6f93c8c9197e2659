#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

// Asks for the receiver's five-digit PIN. The PIN is a secret: the edit
// shows stars, and it is emptied at every showing, when the prompt is
// cancelled and by clearPin() once the caller has read it.
class TFormPin : public QDialog
{
    Q_OBJECT

public:
    static constexpr int PinLength = 5;

    explicit TFormPin(QWidget* parent = nullptr);

    QString pin() const;
    void clearPin();

    QLabel* Label1 = nullptr;
    QLineEdit* EditPin = nullptr;
    QPushButton* ButtonOk = nullptr;
    QPushButton* ButtonCancel = nullptr;

    void FormShow();
    void ButtonOkClick();

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
};
