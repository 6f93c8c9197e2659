#include "gui/link/ReceiverDispatcher.h"

#include <QTimer>

#include "core/edit/AutosavePolicy.h"
#include "core/edit/SheetEdits.h"
#include "core/events/SignalChannels.h"
#include "core/language/Texts.h"
#include "core/sheet/SerialWord.h"
#include "core/sheet/SheetDocument.h"
#include "core/time/Clock.h"
#include "gui/dialogs/MessageBoxFlags.h"
#include "gui/dialogs/MessageForm.h"
#include "gui/link/SecurityCommands.h"
#include "gui/link/TransferCommands.h"
#include "gui/widgets/MainStatusBar.h"
#include "gui/widgets/ProgramName.h"

namespace {

constexpr int ProblemAfterMs = 1000;      // writes going nowhere this long are a problem
constexpr int ProblemCloseAfterMs = 5000; // the warning closes itself once writes go again

} // namespace

ReceiverDispatcher::ReceiverDispatcher(const Parts& parts)
    : QObject(&parts.window), m_parts(parts), m_clock(&SteadyClock::instance())
{
    setObjectName(QStringLiteral("ReceiverDispatcher"));
    connect(&m_parts.timerQel, &QTimer::timeout, this, &ReceiverDispatcher::TimerQelTimer);
    ReceiverSession& session = m_parts.editing.session;
    AnswerRouter& router = session.router();
    connect(&router, &AnswerRouter::knownRemote, this, &ReceiverDispatcher::OnKnownRemote);
    connect(&router, &AnswerRouter::unknownRemote, this, &ReceiverDispatcher::OnUnknownRemote);
    connect(&router, &AnswerRouter::versionAnswer, this, &ReceiverDispatcher::OnVersion);
    connect(&router, &AnswerRouter::resetDone, this, [this] { activity(Texts::text(52)); });
    // A version answer while the session is ready (after a reconnection) is
    // followed by the settings block alone: its answer ends that read.
    connect(&router, &AnswerRouter::blockAnswer, this, [this] {
        if (m_configurationPending && m_parts.editing.session.state() == ReceiverSession::State::Ready)
            endConnectionActivity(true);
    });
    connect(&m_parts.editing.autosave, &AutosavePolicy::writing, this, &ReceiverDispatcher::onWriting);
    connect(&m_parts.editing.autosave, &AutosavePolicy::written, this, &ReceiverDispatcher::onWritten);
    connect(&session, &ReceiverSession::stateChanged, this, &ReceiverDispatcher::onSessionState);

    // The PIN prompt opens a window of its own: it runs after the tick that
    // found it due, never inside it.
    connect(&session, &ReceiverSession::pinRequested, &m_parts.security, &SecurityCommands::AskPin,
            Qt::QueuedConnection);
    connect(
        &session, &ReceiverSession::failed, this,
        [this](int code) {
            // The receiver on the line (swapped during a reconnection) does
            // not take the PIN given before.
            if (code == ReceiverSession::FailurePin && m_parts.editing.session.isOpen())
                m_parts.security.refuseConnection();
        },
        Qt::QueuedConnection);
}

void ReceiverDispatcher::activity(const QString& text)
{
    m_parts.status.setPanelText(MainStatusBar::Activity, text);
}

void ReceiverDispatcher::endConnectionActivity(bool read)
{
    m_configurationPending = false;
    // Only the connection's own "getting ..." texts: a signal or a write
    // reported meanwhile stays.
    const QString shown = m_parts.status.panelText(MainStatusBar::Activity);
    if (shown == Texts::text(65) || shown == Texts::text(53))
        activity(read ? Texts::text(56) : QString());
}

void ReceiverDispatcher::onSessionState(ReceiverSession::State state)
{
    const ReceiverSession::State before = m_lastState;
    m_lastState = state;
    using State = ReceiverSession::State;
    if (state == State::AwaitingPin || state == State::Failed || state == State::Disconnected)
        endConnectionActivity(false);
    if (state != ReceiverSession::State::Ready)
        return;
    endConnectionActivity(true);
    if (before == ReceiverSession::State::ReadingSettings) {
        // The settings block a connection reads: its channels and locks show.
        m_parts.editing.edits.takeReceiverSettings(m_parts.editing.session.image());
    }
    if (!m_parts.progressVisible())
        m_parts.setDeviceControls(m_parts.editing.session.accessGranted());
}

void ReceiverDispatcher::onWriting(const QList<int>& slots, bool settings)
{
    m_writingSettings = settings;
    if (!slots.isEmpty())
        activity(Texts::format(86, slots.first() + 1));
    else if (settings)
        activity(Texts::text(146));
}

void ReceiverDispatcher::onWritten()
{
    activity(m_writingSettings ? Texts::text(59) : Texts::text(58));
    m_parts.repaintRemotes();
}

void ReceiverDispatcher::nudge()
{
    QMetaObject::invokeMethod(this, &ReceiverDispatcher::followNow, Qt::QueuedConnection);
}

void ReceiverDispatcher::followNow()
{
    if (m_inTick || !m_parts.editing.session.isOpen())
        return;
    // The receiver answers: the wait for the connection is over.
    if (m_parts.connectDialogVisible())
        m_parts.closeConnectDialog();
    m_inTick = true;
    m_parts.editing.session.tick();
    if (m_parts.editing.session.isLineReady() && !m_parts.editing.session.isReconnecting())
        showConnection();
    afterAnswers();
    m_inTick = false;
}

void ReceiverDispatcher::TimerQelTimer()
{
    warnAboutWrites();
    ReceiverSession& session = m_parts.editing.session;
    if (!session.isOpen()) {
        m_parts.status.setPanelText(MainStatusBar::Connection, Texts::text(46));
        m_statusRefresh = true;
        return;
    }
    if (m_parts.connectDialogVisible())
        m_parts.closeConnectDialog();
    // A message shown by an answer's handler runs this timer again meanwhile:
    // the nested tick only keeps the texts current.
    const bool nested = m_inTick;
    if (!nested) {
        m_inTick = true;
        // The session follows the link in every state (a reconnection, the
        // PIN check), so its answers are taken even while the link is not ready.
        session.tick();
    }
    if (session.isReconnecting()) {
        m_parts.status.setPanelText(MainStatusBar::Connection, Texts::text(47));
        m_statusRefresh = true;
    } else if (!session.isLineReady()) {
        m_parts.status.setPanelText(MainStatusBar::Connection, Texts::text(48));
        m_statusRefresh = true;
    } else {
        showConnection();
        if (!nested)
            afterAnswers();
    }
    if (!nested)
        m_inTick = false;
}

void ReceiverDispatcher::warnAboutWrites()
{
    const std::int64_t now = m_clock->nowMs();
    if (!m_parts.editing.session.lastWriteEmpty()) {
        if (m_problemWindow && m_problemWindow->isVisible() && now - m_problemShownAt > ProblemCloseAfterMs)
            m_problemWindow->close();
        m_problemSince = -1;
        m_problemShown = false;
        return;
    }
    if (m_problemSince < 0)
        m_problemSince = now;
    if (m_problemShown || now - m_problemSince < ProblemAfterMs)
        return;
    m_problemShown = true;
    if (!m_problemWindow) {
        m_problemWindow = new TMessageForm(&m_parts.window);
        m_problemWindow->setObjectName(QStringLiteral("ProblemWindow"));
    }
    if (m_problemWindow->isVisible())
        return;
    m_problemShownAt = now;
    // Shown without a modal loop: the dispatcher goes on and closes it.
    m_problemWindow->Prepare(Texts::text(405), programName(), Mb::Ok | Mb::IconWarning);
    m_problemWindow->setModal(false);
    m_problemWindow->show();
}

void ReceiverDispatcher::showConnection()
{
    const ReceiverSession& session = m_parts.editing.session;
    const FirmwareVersion version = session.version();
    const auto v = std::uint16_t((version.Major & 0xFF) | (version.Minor & 0xFF) << 8);
    if (m_statusRefresh || !version.known() || v != m_seenVersion) {
        m_seenVersion = v;
        m_statusRefresh = false;
        m_parts.updateAdminLockAvailability(session.accessGranted());
    }
    const QString connected = Texts::text(49);
    QString text = connected;
    if (version.known()) {
        text = QStringLiteral("%1 (%2 %3.%4%5)")
                   .arg(connected, Texts::text(402))
                   .arg(version.Major)
                   .arg(version.Minor)
                   .arg(session.isMulti() ? QStringLiteral(" MULTI") : QString());
    }
    m_parts.status.setPanelText(MainStatusBar::Connection, text);
}

void ReceiverDispatcher::afterAnswers()
{
    ReceiverSession& session = m_parts.editing.session;
    if (!session.isOpen())
        return; // a handler has disconnected
    const bool access = session.accessGranted();
    m_parts.setTransferButtons(access && !session.transferRunning());
    if (m_parts.transfers.transferWatched()) {
        const bool ended = m_parts.transfers.followTransfer();
        if (ended && m_parts.closePending())
            m_parts.window.close();
    } else if (m_parts.closePending()) {
        // Closing decides again whether it may.
        m_parts.window.close();
        return;
    }
    if (session.settingsChanged(m_seenGeneration) && access) {
        m_parts.setDeviceControls(!session.transferRunning());
        m_parts.repaintRemotes();
    }
}

void ReceiverDispatcher::OnKnownRemote(std::uint32_t serialWord, std::uint16_t counter, int button, int slot)
{
    if (slot < 0 || slot >= SettingsSheet::RemoteCount || button < 1 || button > 4)
        return;
    const std::uint32_t sheetSerial = m_parts.editing.document.remote(slot).SerialWord;
    const std::uint16_t mask = signalChannels(m_parts.editing.document.remote(slot), serialWord, button);
    // The sheet's remote in that slot sent it: its counter moves on. The
    // receiver holds it already, so this is no change to write.
    m_parts.editing.edits.takeKnownRemoteCounter(slot, serialWord, counter);
    activity(Texts::format(50, slot + 1));
    Q_EMIT knownRemote(slot, button, mask, sheetSerial, counter);
}

void ReceiverDispatcher::OnUnknownRemote(std::uint32_t serialWord, std::uint16_t counter, int button)
{
    activity(Texts::format(51, qUtf8Printable(FormatSerial(serialWord))));
    Q_EMIT unknownRemote(serialWord, counter, button);
}

void ReceiverDispatcher::OnVersion(int, int, bool multi)
{
    if (multi)
        return; // a MULTI receiver's version changes only the connection text
    m_configurationPending = true;
    activity(Texts::text(53));
}
