#pragma once

#include "gui/dialogs/FileDialogRequest.h"
#include "gui/dialogs/MessageBoxFlags.h"

#include <QString>

class QDialog;
class QFont;
class QPrinter;
class QWidget;

// Every modal question, file chooser, font chooser, print dialog and modal
// window goes
// through this seam, so GUI tests can answer them without a person and an
// unexpected question fails the test instead of hanging it.
class Dialogs
{
public:
    virtual ~Dialogs() = default;

    // A message box with Windows-style flags (Mb::*); returns an MbResult.
    // Closing it without a button gives MbResult::Cancel.
    virtual int messageBox(QWidget* parent, const QString& text, const QString& caption, unsigned flags) = 0;
    // File choosers: true when the user confirmed; request.fileName and
    // request.filterIndex then hold the choice. On cancel the request is
    // left as it was.
    virtual bool openFile(QWidget* parent, FileDialogRequest& request) = 0;
    virtual bool saveFile(QWidget* parent, FileDialogRequest& request) = 0;
    // Font chooser starting from font; true and the chosen font on OK.
    virtual bool chooseFont(QWidget* parent, QFont& font) = 0;
    // Shows a window modally; returns its result (QDialog::exec()).
    virtual int exec(QDialog* dialog) = 0;
    // The system's print dialog for printer: true when the user chose to
    // print, printer then set as chosen; on cancel nothing is to be printed.
    virtual bool print(QPrinter& printer, QWidget* parent) = 0;

    // The process-wide instance: the widget one unless a test installed its
    // own. setCurrent returns the previous override; nullptr restores the
    // widget one.
    static Dialogs& current();
    static Dialogs* setCurrent(Dialogs* dialogs);
};
