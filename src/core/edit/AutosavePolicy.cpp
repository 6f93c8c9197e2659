/*
 * Turns the need left by an edit into session requests and keeps the document's saved-to-receiver
 * flag in step with the answers. SyncPlan compares the need with the receiver's image, and the
 * result goes out as one whole write or as queued requests counted in m_pending. The flag is
 * cleared before sending; for queued requests it is decided again when the last answer arrives, or
 * left false when they are dropped.
 */
#include "core/edit/AutosavePolicy.h"

#include "core/edit/SyncPlan.h"
#include "core/link/ImageSheetCopy.h"
#include "core/link/ReceiverSession.h"
#include "core/sheet/SheetDocument.h"

AutosavePolicy::AutosavePolicy(SheetDocument& document, ReceiverSession& session, QObject* parent)
    : QObject(parent), m_document(document), m_session(session)
{
    setObjectName(QStringLiteral("AutosavePolicy"));
    connect(&m_session, &ReceiverSession::remoteWritten, this, &AutosavePolicy::settle);
    connect(&m_session, &ReceiverSession::blockWritten, this, &AutosavePolicy::settle);
    connect(&m_session, &ReceiverSession::requestsDropped, this, &AutosavePolicy::dropped);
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

void AutosavePolicy::apply(const ReceiverNeed& need)
{
    if (need.isEmpty())
        return;
    if (!applies()) {
        m_document.setSavedToReceiver(false);
        return;
    }
    const SyncPlan plan = planFor(need);
    if (plan.isEmpty()) {
        // Nothing to write, nothing to ask: the receiver holds it already.
        if (m_pending == 0 && m_session.knownImageValid())
            m_document.setSavedToReceiver(receiverAgrees());
        return;
    }
    // Reached only with something to write, so the user is not asked about a need the receiver
    // already meets.
    if (need.askFirst && !(m_ask && m_ask())) {
        m_document.setSavedToReceiver(false);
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

SyncPlan AutosavePolicy::planFor(const ReceiverNeed& need) const
{
    const bool known = m_session.knownImageValid();
    return SyncPlan::make(known ? m_session.knownImage() : m_session.image(), known, target(), need);
}

bool AutosavePolicy::write(const SyncPlan& plan)
{
    // Only the first write of a batch may note the flag: a second one would find the false set
    // just below and lose the earlier state.
    if (m_pending == 0)
        m_savedWhenDone = m_document.savedToReceiver();
    m_document.setSavedToReceiver(false);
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
        // Only requests the session accepts are counted; a refused one brings no answer to take it
        // off again.
        if (m_session.writeBlock(block, plan.image))
            ++m_pending;
    }
    for (int slot : plan.remotes)
        if (m_session.writeRemote(slot, plan.image.GetRemote(slot)))
            ++m_pending;
    Q_EMIT writing(plan.remotes, settings);
    if (m_pending == 0)
        m_document.setSavedToReceiver(false);
}

void AutosavePolicy::settle()
{
    // With three requests queued, the first two answers leave 2 and 1 and return; the third
    // reaches 0 and goes on. The test for zero comes first so that answers to requests made
    // elsewhere cannot push the count below it.
    if (m_pending == 0 || --m_pending > 0)
        return;
    m_document.setSavedToReceiver(m_session.knownImageValid() ? receiverAgrees() : m_savedWhenDone);
    Q_EMIT written();
}

void AutosavePolicy::dropped()
{
    if (m_pending == 0)
        return;
    m_pending = 0;
    m_document.setSavedToReceiver(false);
}
