#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

#include "core/events/JournalRecorder.h"
#include "core/events/WriteJournal.h"
#include "core/link/ReceiverSession.h"
#include "platform/serial/ProgrammerDiscovery.h"

// One corvald-cli command's connection to a receiver: the core's
// ReceiverSession on the real serial port, ticked by an event loop until the
// command's condition holds, with the port's presence followed as the window
// follows it and SIGINT turned into a clean end (the sign-off still goes out).
class LinkSession : public QObject
{
    Q_OBJECT

public:
    static constexpr int TickMs = 20;
    static constexpr int ExitInterrupted = 130; // as a shell reports SIGINT

    explicit LinkSession(const QString& portName, QObject* parent = nullptr);
    ~LinkSession() override;

    // The port name as given, with /dev/ added to a bare Unix device name.
    static QString normalisePortName(const QString& name);
    const QString& portName() const { return m_portName; }

    // Opens the port and runs until the receiver is Ready (its PIN checked
    // when needAccess). False when the session failed.
    bool connectReceiver(bool needAccess, const std::optional<QString>& pin);

    // Ticks the session until done() holds; false when it failed first.
    bool runUntil(const std::function<bool()>& done);
    // Runs the operation started by start() until it has finished.
    bool runOperation(const std::function<bool()>& start);

    // Signs off and closes (once); the session's failure code (0 = none).
    int finish();

    ReceiverSession& session() { return m_session; }
    // Every write that reaches the receiver goes to the user's journal of
    // writes; this names the sheet it comes from.
    void setJournalSheet(const QString& identifier, const QString& file) { m_sheet = {identifier, file}; }
    bool interrupted() const { return m_interrupted; }

    // SIGINT (and SIGTERM) end the running wait as an interruption instead
    // of killing the process, so the sign-off still goes out.
    static void catchInterrupts();

private:
    QString m_portName;
    ReceiverSession m_session;
    ProgrammerDiscovery m_discovery;
    WriteJournal m_journal;
    JournalRecorder::Sheet m_sheet;
    JournalRecorder m_recorder{m_session, m_journal, [this] { return m_sheet; }};
    bool m_interrupted = false;
    bool m_finished = false;
};
