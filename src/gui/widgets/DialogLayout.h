#pragma once

// Parts most of the program's dialogs share.

class QDialog;
class QHBoxLayout;
class QPushButton;
class QString;
class QWidget;

// The buttons that end an editing dialog, right-aligned in a row: "&OK" is
// the default button (Enter), "&Anuluj" rejects the dialog as Esc does.
// Named "ButtonOk" and "ButtonCancel"; what OK does is the dialog's.
struct OkCancelButtons
{
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    QHBoxLayout* row = nullptr;
};

OkCancelButtons MakeOkCancelButtons(QDialog* dialog);

// A row holding one button in its middle (a progress window's cancel button).
QHBoxLayout* CenteredButtonRow(QPushButton* button);

// The width a dialog needs for its caption (or for caption) in a bold title
// bar beside the title bar's buttons.
int TitleBarWidth(const QWidget* window);
int TitleBarWidth(const QWidget* window, const QString& caption);
