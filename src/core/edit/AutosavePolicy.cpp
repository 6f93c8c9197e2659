#include "core/edit/AutosavePolicy.h"

#include "core/edit/SheetEdits.h"
#include "core/edit/SyncPlan.h"
#include "core/link/ImageSheetCopy.h"
#include "core/link/ReceiverSession.h"
#include "core/sheet/SheetDocument.h"

AutosavePolicy::AutosavePolicy(SheetEdits& edits, ReceiverSession& session, QObject* parent)
    : QObject(parent), m_edits(edits), m_document(edits.document()), m_session(session)
{
    setObjectName(QStringLiteral("AutosavePolicy"));
    connect(&m_session, &ReceiverSession::remoteWritten, this, &AutosavePolicy::settle);
    connect(&m_session, &ReceiverSession::blockWritten, this, &AutosavePolicy::settle);
    connect(&m_session, &ReceiverSession::requestsDropped, this, &AutosavePolicy::dropped);
    connect(&m_session, &ReceiverSession::wholeTransferEnded, this, &AutosavePolicy::wholeEnded);
    connect(&m_session, &ReceiverSession::stateChanged, this, &AutosavePolicy::sessionState);
}

bool AutosavePolicy::applies() const
{
    return m_autosave && m_session.accessGranted() && m_session.isOpen();
}

ReceiverImage AutosavePolicy::target() const
{
    // Starting from the receiver's image keeps whatever the two copies below leave alone, so it
    // does not show up as a difference.
    ReceiverImage image = m_session.knownImageValid() ? m_session.knownImage() : m_session.image();
    CopySheetToImage(m_document.sheet(), image);
    CopySecurityToImage(m_document.security(), image);
    return image;
}

bool AutosavePolicy::receiverAgrees() const
{
    if (!m_session.knownImageValid())
        return false;
    // Compares everything, not just the last edit: a slot left unwritten earlier keeps the answer
    // false even after a later write succeeds.
    ReceiverNeed everything;
    everything.everything = true;
    return SyncPlan::make(m_session.knownImage(), true, target(), everything).isEmpty();
}

void AutosavePolicy::catchUp()
{
    if (m_edits.syncState() == SyncState::InStep || m_pending > 0 || !m_session.isOpen() ||
        !m_session.accessGranted() || m_session.transferRunning() || !receiverAgrees())
        return;
    m_edits.setSyncState(SyncState::InStep);
    m_edits.setSavedToReceiver(true);
}

void AutosavePolicy::apply(const ReceiverNeed& need)
{
    if (need.isEmpty())
        return;
    const bool connected = m_session.accessGranted() && m_session.isOpen();
    if (m_edits.syncState() != SyncState::InStep) {
        // The sheet changes alone; it may have come back to what the receiver holds.
        catchUp();
        if (m_edits.syncState() == SyncState::InStep || !connected || !m_autosave || !need.askFirst)
            return;
        // A load, a restore across a read or a load, or a merge offers to
        // replace the receiver's memory by the sheet: all of it then, not
        // just what the step changed, so the two are in step afterwards.
        if (!(m_ask && m_ask()))
            return;
        ReceiverNeed everything;
        everything.everything = true;
        const SyncPlan plan = planFor(everything);
        if (plan.isEmpty())
            catchUp();
        else
            write(plan);
        return;
    }
    if (!connected) {
        m_edits.setSyncState(SyncState::Differs);
        return;
    }
    const SyncPlan plan = planFor(need);
    if (plan.isEmpty()) {
        // Nothing to write, nothing to ask: the receiver holds it already.
        if (m_pending == 0 && m_session.knownImageValid())
            m_edits.setSavedToReceiver(receiverAgrees());
        return;
    }
    if (!m_autosave || (need.askFirst && !(m_ask && m_ask()))) {
        m_edits.setSyncState(SyncState::Differs);
        return;
    }
    write(plan);
}

// Looks at neither m_autosave nor askFirst. An empty plan counts as success, as the receiver
// already holds what was asked for.
bool AutosavePolicy::writeNow(const ReceiverNeed& need)
{
    if (!m_session.accessGranted() || !m_session.isOpen())
        return false;
    const SyncPlan plan = planFor(need);
    return plan.isEmpty() || write(plan);
}

bool AutosavePolicy::wipeReceiver(bool factoryChannels)
{
    if (!m_session.accessGranted() || !m_session.isOpen())
        return false;
    if (m_edits.syncState() == SyncState::InStep && m_session.knownImageValid()) {
        ReceiverNeed everything;
        everything.everything = true;
        const SyncPlan plan = planFor(everything);
        return plan.isEmpty() || write(plan);
    }
    // What the receiver holds is not known: all of it goes. Its channels
    // and security are the ones its settings block brought, unless the
    // factory channels were asked for.
    ReceiverImage image = m_session.knownImageValid() ? m_session.knownImage() : m_session.image();
    image.ClearRemotes();
    if (factoryChannels)
        image.ResetChannels();
    m_edits.takeWipedReceiver(image);
    m_edits.setSavedToReceiver(false);
    return m_wholeWrite ? m_wholeWrite(image) : m_session.startWriteAll(image);
}

SyncPlan AutosavePolicy::planFor(const ReceiverNeed& need) const
{
    const bool known = m_session.knownImageValid();
    return SyncPlan::make(known ? m_session.knownImage() : m_session.image(), known, target(), need);
}

bool AutosavePolicy::write(const SyncPlan& plan)
{
    if (m_pending == 0)
        m_savedWhenDone = m_document.savedToReceiver();
    m_edits.setSavedToReceiver(false);
    // A whole write marks the sheet saved there by its own end.
    if (plan.whole)
        return m_wholeWrite ? m_wholeWrite(plan.image) : m_session.startWriteAll(plan.image);
    queue(plan);
    return m_pending > 0;
}

void AutosavePolicy::queue(const SyncPlan& plan)
{
    bool settings = false;
    for (int block : plan.blocks) {
        settings = settings || block == 0;
        if (m_session.writeBlock(block, plan.image))
            ++m_pending;
    }
    for (int slot : plan.remotes)
        if (m_session.writeRemote(slot, plan.image.GetRemote(slot)))
            ++m_pending;
    Q_EMIT writing(plan.remotes, settings);
    if (m_pending == 0)
        m_edits.setSavedToReceiver(false);
}

void AutosavePolicy::settle()
{
    if (m_pending == 0 || --m_pending > 0)
        return;
    m_edits.setSavedToReceiver(m_session.knownImageValid() ? receiverAgrees() : m_savedWhenDone);
    // Writes asked for while the sheet differed may have brought the two together.
    catchUp();
    Q_EMIT written();
}

void AutosavePolicy::dropped()
{
    if (m_pending == 0)
        return;
    m_pending = 0;
    m_edits.setSyncState(SyncState::Unknown);
}

void AutosavePolicy::wholeEnded(bool write, bool completed)
{
    if (!write)
        return; // a read reaches the sheet only when the sheet takes it
    if (!completed) {
        m_edits.setSyncState(SyncState::Unknown);
        return;
    }
    // The receiver holds what was written: in step when that is the sheet.
    receiverKnownAgain();
}

void AutosavePolicy::receiverKnownAgain()
{
    const bool agrees = receiverAgrees();
    m_edits.setSyncState(agrees ? SyncState::InStep : SyncState::Differs);
    m_edits.setSavedToReceiver(agrees);
}

void AutosavePolicy::sessionState()
{
    // A reconnection while writes were out: whichever receiver comes back
    // may hold part of them. A whole write starts again from its first
    // block, and its end says what the receiver holds then.
    if (m_session.state() == ReceiverSession::State::Lost && (m_pending > 0 || m_session.wholeWriteRunning()))
        m_edits.setSyncState(SyncState::Unknown);
}
