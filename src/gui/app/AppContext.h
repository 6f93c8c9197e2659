#pragma once

#include <QString>

#include "core/edit/AutosavePolicy.h"
#include "core/edit/EditingContext.h"
#include "core/edit/SheetEdits.h"
#include "core/events/JournalRecorder.h"
#include "core/events/WriteJournal.h"
#include "core/link/ReceiverSession.h"
#include "core/sheet/SheetDocument.h"
#include "core/shell/SettingsFile.h"
#include "gui/options/Options.h"

class Clock;

// What the program's windows share, made before the first of them and kept
// until the last is gone: the sheet document and its edits, the receiver
// session with its autosave, the settings store, the options and the clock
// every time rule runs on. The windows take it, or the few parts of it they
// use. Modal windows go through the Dialogs seam (Dialogs::current()).
class AppContext
{
public:
    // Reads the settings store at settingsPath (the user's config.txt when
    // empty). The session is patient (the user ends a hung connection), reads
    // the receiver's settings block on access, and opens the system's ports.
    explicit AppContext(const QString& settingsPath = {});
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    // The windows read the sheet; every change goes through edits().
    const SheetDocument& document() const { return m_document; }
    SheetEdits& edits() { return m_edits; }
    ReceiverSession& session() { return m_session; }
    AutosavePolicy& autosave() { return m_autosave; }
    SettingsFile& settings() { return m_settings; }
    Options& options() { return m_options; }
    // Every write that reaches the receiver, kept in the user's journal.
    WriteJournal& journal() { return m_journal; }
    JournalRecorder& journalRecorder() { return m_journalRecorder; }
    // The four every editing part of the window takes.
    EditingContext editing() { return {m_document, m_edits, m_autosave, m_session}; }

    // The steady clock unless a test hands in its own (nullptr = the steady
    // clock again); set it before the windows are made and the session opens.
    const Clock* clock() const { return m_clock; }
    void setClock(const Clock* clock);

private:
    const Clock* m_clock;
    SheetDocument m_document;
    SheetEdits m_edits{m_document};
    SettingsFile m_settings;
    Options m_options;
    ReceiverSession m_session;
    AutosavePolicy m_autosave{m_edits, m_session};
    WriteJournal m_journal;
    JournalRecorder m_journalRecorder{
        m_session, m_journal, [this] {
            return JournalRecorder::Sheet{m_document.identifier(), m_document.fileName()};
        }};
};
