#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The receiver's PIN settings: whether a PIN is required and, if so, the new
// PIN typed twice. The edits show stars and are emptied at every showing,
// when the dialog is cancelled and by clearPin() once the caller has read
// the PIN.
class TFormPinEdit : public QDialog
{
    Q_OBJECT

public:
    explicit TFormPinEdit(QWidget* parent = nullptr);

    // The box's state the next showing starts from.
    void setPinRequired(bool required);
    bool pinRequired() const;
    QString pin() const;
    void clearPin();

    QCheckBox* CheckBoxPinRequierd = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* EditPin = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* EditPin2 = nullptr;
    QPushButton* ButtonOk = nullptr;
    QPushButton* ButtonCancel = nullptr;

    void FormShow();
    void CheckBoxPinRequierdClick();
    void ButtonOkClick();

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
};
