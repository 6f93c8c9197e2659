#pragma once

// One line of a language file. Message entries are the program's texts kept in
// fixed-capacity CP1250 buffers (shown in message boxes, the status bar, grid
// headers, history steps, or used as printf-style formats); the other kinds
// name a control of a window and what the line sets on it.
enum class EntryKind
{
    Message,
    Caption, // of the window itself when control is empty
    Hint,
    Item,   // one item of a radio group
    Filter, // a file dialog's filter, "Label (*.x)|*.x|..."
    // Kinds only the entries after the fixed list use.
    Placeholder, // an edit's grey text while it is empty
    Name,        // what a screen reader calls a control that shows no caption of its own
};

struct LanguageEntry
{
    int number; // the line, 1-based
    EntryKind kind;
    int capacity;        // messages: the most characters the buffer holds
    const char* place;   // messages: where the program shows it; others: the window class
    const char* control; // the control's objectName (empty: the window)
    int item;            // Item: the index within the group
    const char* text;    // the built-in Polish text, UTF-8
};
