#pragma once

class AutosavePolicy;
class ReceiverSession;
class SheetDocument;
class SheetEdits;

// What every part of the window that edits the sheet shares: the sheet to
// show, the edits that change it, autosave that takes the edits to the
// receiver, and the session to that receiver.
struct EditingContext
{
    const SheetDocument& document;
    SheetEdits& edits;
    AutosavePolicy& autosave;
    ReceiverSession& session;
};
