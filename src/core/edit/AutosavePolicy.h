#pragma once

#include <QList>
#include <QObject>

#include <functional>

#include "core/edit/ReceiverNeed.h"
#include "core/link/ReceiverImage.h"

class ReceiverSession;
class SheetDocument;
class SheetEdits;
struct SyncPlan;

// Autosave: the receiver follows the user's edits of the sheet. Each edit's
// need goes to the receiver as the fewest requests that make it agree (see
// SyncPlan), never more than the edit changed; a need that would rewrite the
// receiver from anything but the user's own edit is asked first. Only while
// the sheet and the receiver are in step (SheetEdits::syncState) does
// anything go: while they differ or what the receiver holds is unknown, an
// edit changes the sheet alone. Without autosave or a receiver with access
// the edited sheet differs from the receiver.
//
// The policy follows the session for the sync state: a whole write that
// completes puts the two in step; a whole or queued write cut short, or a
// reconnection while one runs, leaves the receiver unknown.
class AutosavePolicy : public QObject
{
    Q_OBJECT

public:
    AutosavePolicy(SheetEdits& edits, ReceiverSession& session, QObject* parent = nullptr);

    void setAutosave(bool on) { m_autosave = on; }
    bool autosave() const { return m_autosave; }
    // Asked before the receiver is rewritten from a load, a restore across a
    // whole read or a load, or a merge; true writes. Unset: never written.
    void setAsk(std::function<bool()> ask) { m_ask = std::move(ask); }
    // Starts a whole write of the image; true when it started. Unset: the
    // session's own (a window shows its progress instead).
    void setWholeWrite(std::function<bool(const ReceiverImage&)> write) { m_wholeWrite = std::move(write); }

    // Autosave is on and a receiver with access is connected.
    bool applies() const;
    // The need of an edit just made: written, asked, or marked not saved.
    void apply(const ReceiverNeed& need);
    // The user's own command to write these slots: written with or without
    // autosave, as long as a receiver with access is connected.
    bool writeNow(const ReceiverNeed& need);
    // What the sheet and its security make of the receiver's memory.
    ReceiverImage target() const;
    // The receiver is known to hold the sheet.
    bool receiverAgrees() const;
    // What the receiver holds was learnt afresh (a whole write that completed,
    // or a read the sheet did not take): in step when that is the sheet.
    void receiverKnownAgain();
    // The wipe of the sheet and the receiver, the sheet already cleared (with
    // its channels when factoryChannels): afterwards the receiver holds no
    // remote, whatever the state before. In step with a known receiver, the
    // blocks that differ go; otherwise a whole write of the cleared memory,
    // which keeps the receiver's own channels unless factory ones were asked
    // for (the sheet takes them). False when nothing could be written.
    bool wipeReceiver(bool factoryChannels);

Q_SIGNALS:
    // Requests went to the session's queue (slots written one by one, or blocks).
    void writing(const QList<int>& slots, bool settings);
    // Every queued request of the policy is answered.
    void written();

private:
    SyncPlan planFor(const ReceiverNeed& need) const;
    bool write(const SyncPlan& plan);
    void queue(const SyncPlan& plan);
    void settle();
    void dropped();
    void wholeEnded(bool write, bool completed);
    void sessionState();
    // Differs or unknown, and the session knows the receiver holds the sheet: in step again.
    void catchUp();

    SheetEdits& m_edits;
    const SheetDocument& m_document;
    ReceiverSession& m_session;
    bool m_autosave = true;
    std::function<bool()> m_ask;
    std::function<bool(const ReceiverImage&)> m_wholeWrite;
    int m_pending = 0;           // the policy's requests still in the session's queue
    bool m_savedWhenDone = true; // without a known receiver: the flag before the edits
};
