#pragma once

#include "gui/dialogs/Dialogs.h"

class QFileDialog;

// The real dialogs: our own message window (TMessageForm), QFileDialog,
// QFontDialog, QPrintDialog and QDialog::exec. A modal window opens centred on the window
// it belongs to, and our always-on-top windows stay below it while it is open.
class WidgetDialogs : public Dialogs
{
public:
    int messageBox(QWidget* parent, const QString& text, const QString& caption, unsigned flags) override;
    bool openFile(QWidget* parent, FileDialogRequest& request) override;
    bool saveFile(QWidget* parent, FileDialogRequest& request) override;
    bool chooseFont(QWidget* parent, QFont& font) override;
    int exec(QDialog* dialog) override;
    bool print(QPrinter& printer, QWidget* parent) override;

    // Sets up a file dialog from a request: the types as Qt name filters, the
    // start folder and name, the selected type and the default extension that
    // follows the type the user picks.
    static void configure(QFileDialog& dialog, const FileDialogRequest& request, bool save);
    // Reads the user's choice back into the request.
    static void readChoice(const QFileDialog& dialog, FileDialogRequest& request);
    // "Label (*.qel)" + "*.qel" -> "Label (*.qel)"; "All (*.*)" + "*.*" -> "All (*)".
    static QString qtNameFilter(const FileDialogRequest::Type& type);

private:
    bool runFileDialog(QWidget* parent, FileDialogRequest& request, bool save);
};
