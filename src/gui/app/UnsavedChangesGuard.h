#pragma once

struct FloatingWindows;
class QAction;
class QString;
class QWidget;
class SheetDocument;
class SheetEdits;

// The questions about unsaved changes asked before the sheet is replaced (a
// load from a file or from the receiver, a search) or the program closes:
// first about the disk, then about the receiver. Yes runs the save command
// itself (its QAction), so the answer does what the button does.
class UnsavedChangesGuard
{
public:
    enum class Outcome
    {
        GoOn,        // nothing unsaved, or the user let it go
        Stop,        // cancelled, or (closing) the save did not happen
        WriteRunning // (closing) a whole write to the receiver runs; its end closes
    };

    UnsavedChangesGuard(const SheetDocument& document, SheetEdits& edits, QWidget* parent, QAction* saveFile,
                        QAction* saveChip, const FloatingWindows& windows);

    // What replaces the sheet: each asks in its own words.
    enum class Replacing
    {
        FromReceiver,
        FromFile,
        BySearch,
    };

    bool anythingUnsaved() const;
    // Before the sheet is replaced: Yes saves and goes on whatever came of it.
    bool askBeforeReplacing(Replacing by);
    // Before closing: a save to disk that did not happen stops; the receiver
    // is asked about only when its write command can run. Yes to it marks the
    // disk saved first (so the write asks nothing about the file) and goes on
    // only when the receiver holds the sheet.
    Outcome askBeforeClosing();

private:
    int ask(const QString& text);

    const SheetDocument& m_document;
    SheetEdits& m_edits;
    QWidget* m_parent;
    QAction* m_saveFile;
    QAction* m_saveChip;
    const FloatingWindows& m_windows;
};
