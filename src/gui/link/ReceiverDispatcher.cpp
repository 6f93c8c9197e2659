#include "gui/link/ReceiverDispatcher.h"

#include <QTimer>

#include "core/link/Qel_Orv_Wr727Tx.h"
#include "core/link/ReceiverSession.h"
#include "core/sheet/SerialWord.h"
#include "core/sheet/SheetDocument.h"
#include "core/time/Clock.h"
#include "gui/app/MainStatusBar.h"
#include "gui/app/ProgramName.h"
#include "gui/dialogs/MessageBoxFlags.h"
#include "gui/dialogs/MessageForm.h"
#include "gui/link/DeviceControls.h"
#include "gui/link/ReceiverActivity.h"
#include "gui/link/SecurityCommands.h"
#include "gui/link/TransferCommands.h"
#include "gui/options/Options.h"

namespace {

constexpr int ProblemCloseAfterMs = 5000;

} // namespace

ReceiverDispatcher::ReceiverDispatcher(const Parts& parts)
    : QObject(&parts.window), m_parts(parts), m_clock(&SteadyClock::instance())
{
    setObjectName(QStringLiteral("ReceiverDispatcher"));
    connect(&m_parts.timerQel, &QTimer::timeout, this, &ReceiverDispatcher::TimerQelTimer);
    AnswerRouter& router = m_parts.session.router();
    connect(&router, &AnswerRouter::knownRemote, this, &ReceiverDispatcher::OnKnownRemote);
    connect(&router, &AnswerRouter::unknownRemote, this, &ReceiverDispatcher::OnUnknownRemote);
    connect(&router, &AnswerRouter::versionAnswer, this, &ReceiverDispatcher::OnVersion);
    connect(&router, &AnswerRouter::blockAnswer, this, &ReceiverDispatcher::OnSettingsBlock);
    connect(&router, &AnswerRouter::remoteRead, &m_parts.transfers, &TransferCommands::OnRemoteRead);
    connect(&router, &AnswerRouter::writeAccepted, this, &ReceiverDispatcher::OnWriteAccepted);
    connect(&router, &AnswerRouter::resetDone, this, &ReceiverDispatcher::OnReset);

    // The PIN prompt and the load after a connect open windows of their own:
    // they run after the tick that found them due, never inside it.
    ReceiverSession& session = m_parts.session;
    connect(&session, &ReceiverSession::pinRequested, &m_parts.security, &SecurityCommands::AskPin,
            Qt::QueuedConnection);
    connect(&session, &ReceiverSession::stateChanged, this, &ReceiverDispatcher::onSessionState,
            Qt::QueuedConnection);
    connect(
        &session, &ReceiverSession::failed, this,
        [this](int code) {
            // The receiver on the line (swapped during a reconnection) does
            // not take the PIN given before.
            if (code == ReceiverSession::FailurePin && m_parts.session.link().IsRunning())
                m_parts.security.refuseConnection();
        },
        Qt::QueuedConnection);
}

void ReceiverDispatcher::onSessionState()
{
    ReceiverActivity& activity = m_parts.activity;
    if (m_parts.session.state() != ReceiverSession::State::Ready || !activity.autoLoadPending)
        return;
    // Access is through for the first time on this connection.
    activity.autoLoadPending = false;
    if (!m_parts.options.loadEepromAfterConnect())
        return;
    activity.searchAfterLoad = m_parts.options.searchAfterLoad();
    m_parts.transfers.ToolBtnLoadChipClick();
}

void ReceiverDispatcher::nudge()
{
    QMetaObject::invokeMethod(this, &ReceiverDispatcher::followNow, Qt::QueuedConnection);
}

void ReceiverDispatcher::followNow()
{
    if (m_inTick || !m_parts.session.link().IsRunning())
        return;
    m_inTick = true;
    m_parts.session.tick();
    afterAnswers();
    m_inTick = false;
}

void ReceiverDispatcher::TimerQelTimer()
{
    warnAboutWrites();
    Qel_Orv_Wr727Tx& link = m_parts.session.link();
    if (!link.IsRunning()) {
        m_parts.status.setPanelText(MainStatusBar::Connection, QStringLiteral("Brak połączenia z ORV"));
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
        m_parts.session.tick();
    }
    if (link.IsReconnecting()) {
        m_parts.status.setPanelText(MainStatusBar::Connection, QStringLiteral("Ponowne podłączanie do ORV"));
        m_statusRefresh = true;
    } else if (!link.IsReady()) {
        m_parts.status.setPanelText(MainStatusBar::Connection, QStringLiteral("Brak komunikacji z ORV"));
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
    const Qel_Orv_Wr727Tx& link = m_parts.session.link();
    if (link.LastWriteEmpty()) {
        ++m_problemTicks;
    } else {
        if (m_problemWindow && m_problemWindow->isVisible() &&
            m_clock->nowMs() - m_problemShownAt > ProblemCloseAfterMs)
            m_problemWindow->close();
        m_problemTicks = 0;
    }
    // Once per run of failing writes: on its third tick (one second).
    if (m_problemTicks != 1000 / m_parts.timerQel.interval())
        return;
    if (!m_problemWindow) {
        m_problemWindow = new TMessageForm(&m_parts.window);
        m_problemWindow->setObjectName(QStringLiteral("ProblemWindow"));
    }
    if (m_problemWindow->isVisible())
        return;
    m_problemShownAt = m_clock->nowMs();
    // Shown without a modal loop: the dispatcher goes on and closes it.
    m_problemWindow->Prepare(
        QStringLiteral(
            "Na tym komputerze występują problemy komunikacji z urządzeniem. Jeśli urządzenie jest "
            "podłączone przez HUB USB, spróbuj podłączyć urządzenie bezpośrednio."),
        programName(), Mb::Ok | Mb::IconWarning);
    m_problemWindow->setModal(false);
    m_problemWindow->show();
}

void ReceiverDispatcher::showConnection()
{
    const Qel_Orv_Wr727Tx& link = m_parts.session.link();
    const FirmwareVersion version = link.Version();
    const auto v = std::uint16_t((version.Major & 0xFF) | (version.Minor & 0xFF) << 8);
    if (m_statusRefresh || !version.known() || v != m_seenVersion) {
        m_seenVersion = v;
        m_statusRefresh = false;
        m_parts.controls.UpdateAdminLockAvailability(m_parts.security.AccessGranted());
    }
    const QString connected = QStringLiteral("Połączony z ORV");
    QString text = connected;
    if (version.known()) {
        text = QStringLiteral("%1 (%2 %3.%4%5)")
                   .arg(connected, QStringLiteral("wersja odbiornika"))
                   .arg(version.Major)
                   .arg(version.Minor)
                   .arg(link.IsMulti() ? QStringLiteral(" MULTI") : QString());
    }
    m_parts.status.setPanelText(MainStatusBar::Connection, text);
}

void ReceiverDispatcher::afterAnswers()
{
    Qel_Orv_Wr727Tx& link = m_parts.session.link();
    if (!link.IsRunning())
        return; // a handler has disconnected
    const bool access = m_parts.security.AccessGranted();
    m_parts.controls.setTransferButtons(access && !link.ReadAllRunning() && !link.WriteAllRunning());
    if (m_parts.activity.loadingAll || m_parts.activity.savingAll) {
        const bool writing = m_parts.activity.savingAll && !m_parts.activity.loadingAll;
        if (m_parts.transfers.followTransfer() && writing && m_parts.closePending())
            m_parts.window.close();
    } else if (m_parts.closePending()) {
        // Closing decides again whether it may.
        m_parts.window.close();
        return;
    }
    if (link.SettingsChanged(m_seenGeneration) && access) {
        m_parts.controls.SetDeviceControls(m_parts.activity.idle());
        m_parts.repaintRemotes();
    }
}

void ReceiverDispatcher::OnKnownRemote(std::uint32_t serialWord, std::uint16_t counter, int button, int slot)
{
    if (slot < 0 || slot >= SettingsSheet::RemoteCount || button < 1 || button > 4)
        return;
    std::uint16_t mask = 0;
    RemoteRecord record = m_parts.document.remote(slot);
    // Only a signal of the remote the receiver holds in that slot counts.
    if (m_parts.session.link().GetRemote(slot).SerialWord == serialWord) {
        mask = record.ButtonChannels[std::size_t(button - 1)];
        record.Counter = counter;
        m_parts.document.setRemote(slot, record);
    }
    m_parts.status.setPanelText(MainStatusBar::Activity,
                                QStringLiteral("Odebrano sygnał pilota z pozycji numer %1").arg(slot + 1));
    Q_EMIT knownRemote(slot, button, mask, record.SerialWord, counter);
}

void ReceiverDispatcher::OnUnknownRemote(std::uint32_t serialWord, std::uint16_t counter, int button)
{
    m_parts.status.setPanelText(
        MainStatusBar::Activity,
        QStringLiteral("Odebarno sygnał nieznanego pilota - numer seryjny %1").arg(FormatSerial(serialWord)));
    Q_EMIT unknownRemote(serialWord, counter, button);
}

void ReceiverDispatcher::OnVersion(int, int, bool multi)
{
    if (multi)
        return; // a MULTI receiver's version changes only the connection text
    m_parts.status.setPanelText(MainStatusBar::Activity,
                                QStringLiteral("Pobieranie konfiguracji urządzenia"));
    m_parts.activity.operation = DeviceOperation::GettingConfiguration;
}

void ReceiverDispatcher::OnSettingsBlock()
{
    if (m_parts.activity.operation == DeviceOperation::GettingConfiguration) {
        m_parts.activity.operation = DeviceOperation::Idle;
        const Qel_Orv_Wr727Tx& link = m_parts.session.link();
        for (int c = 0; c < SettingsSheet::ChannelCount; ++c) {
            ChannelRecord channel = m_parts.document.channel(c);
            channel.Time = link.ChannelTime(c);
            channel.Transient = link.ChannelTransient(c) ? 1 : 0;
            channel.DoublePress = link.ChannelDoublePress(c) ? 1 : 0;
            m_parts.document.setChannel(c, channel);
        }
        m_parts.repaintChannels();
    }
    // The PIN check itself is the session's; it asks for the PIN when needed.
    if (!m_parts.session.link().PinCheckDone())
        return;
    if (!m_parts.progressVisible())
        m_parts.controls.SetDeviceControls(m_parts.security.AccessGranted());
}

void ReceiverDispatcher::OnWriteAccepted()
{
    ReceiverActivity& activity = m_parts.activity;
    switch (activity.operation) {
    case DeviceOperation::WritingSettings:
        m_parts.status.setPanelText(MainStatusBar::Activity,
                                    QStringLiteral("Zapisano konfiguracje urądzenia"));
        activity.operation = DeviceOperation::Idle;
        break;
    case DeviceOperation::WritingRemote:
        if (activity.pendingRemoteWrite >= 0) {
            const int slot = activity.pendingRemoteWrite;
            activity.pendingRemoteWrite = -1;
            m_parts.transfers.WriteSheetRemote(slot);
        } else {
            m_parts.status.setPanelText(MainStatusBar::Activity,
                                        QStringLiteral("Zapisano pilot w pamięci urzadzenia"));
            activity.operation = DeviceOperation::Idle;
        }
        break;
    case DeviceOperation::WritingChannels:
        m_parts.status.setPanelText(MainStatusBar::Activity, QStringLiteral("Zapisano ustawienia kanałów"));
        m_parts.repaintChannels();
        activity.operation = DeviceOperation::Idle;
        break;
    default:
        break; // a whole write's answers are counted by the link
    }
}

void ReceiverDispatcher::OnReset()
{
    m_parts.status.setPanelText(MainStatusBar::Activity, QStringLiteral("Zresetowano odbiornik"));
}
