#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

#include "core/events/JournalEntry.h"
#include "core/link/ReceiverImage.h"
#include "core/link/ReceiverSession.h"

class WriteJournal;

// Keeps the journal of writes for one session: every write that reaches the
// receiver — the whole memory, single remotes, blocks, the settings block
// (channels, PIN and locks) and the reset — becomes one entry, with what the
// receiver held before and after and how the write ended. It only listens to
// the session, so the window and the command line journal alike.
class JournalRecorder : public QObject
{
    Q_OBJECT

public:
    // The sheet the writes come from, asked at each entry.
    struct Sheet
    {
        QString identifier;
        QString file;
    };

    JournalRecorder(ReceiverSession& session, WriteJournal& journal, std::function<Sheet()> sheet,
                    QObject* parent = nullptr);

    // The last entry's append failed: why (empty when it did not).
    QString lastError() const { return m_error; }

    // What changed between two states of the receiver, in words: slots with
    // the serial before and after, channels, PIN and locks (never the PIN's
    // digits). At most maxSlots slots are named, then how many more.
    static QString changes(const ReceiverImage& before, const ReceiverImage& after, int maxSlots = 50);
    static QString slotChange(int slot, std::optional<DeviceRemote> before, const DeviceRemote& after);

Q_SIGNALS:
    // An entry could not be appended (the disk is full, say).
    void appendFailed(const QString& error);

private:
    void stateChanged(ReceiverSession::State state);
    void record(JournalEntry::Kind kind, const QString& written, JournalEntry::Outcome outcome);
    void remember();

    ReceiverSession& m_session;
    WriteJournal& m_journal;
    std::function<Sheet()> m_sheet;
    // What the receiver was known to hold before the write that runs.
    std::optional<ReceiverImage> m_seen;
    std::optional<ReceiverImage> m_beforeOperation;
    ReceiverSession::State m_state = ReceiverSession::State::Disconnected;
    std::optional<ReceiverSession::State> m_operation; // Writing, WritingSettings or Resetting
    bool m_finished = false;
    int m_percent = 0;
    QString m_error;
};
