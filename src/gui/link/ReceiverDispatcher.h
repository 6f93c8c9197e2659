#pragma once

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>

#include "core/edit/EditingContext.h"
#include "core/link/ReceiverSession.h"

class AutosavePolicy;
class Clock;
class MainStatusBar;
class QTimer;
class SecurityCommands;
class SheetDocument;
class SheetEdits;
class TMessageForm;
class TransferCommands;

// The window's side of the session, run by TimerQel every 333 ms from the
// first connect attempt to the next disconnect, and at once whenever the
// receiver has answered: it ticks the session and turns what the session
// reports into the connection and activity texts, the remote signals the
// events list and the remote editor take, the communication-problem
// warning and the end of whole transfers.
class ReceiverDispatcher : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        EditingContext editing;
        std::function<void(bool)> setDeviceControls; // the receiver-dependent controls on or off
        std::function<void(bool)> setTransferButtons;
        std::function<void(bool)> updateAdminLockAvailability;
        MainStatusBar& status;
        TransferCommands& transfers;
        SecurityCommands& security;
        QTimer& timerQel;
        QWidget& window;
        std::function<bool()> closePending;
        std::function<bool()> progressVisible;
        std::function<void()> repaintRemotes;
        std::function<bool()> connectDialogVisible;
        std::function<void()> closeConnectDialog;
    };

    explicit ReceiverDispatcher(const Parts& parts);

    // The clock the warning's times are measured on (the steady clock by default).
    void setClock(const Clock* clock) { m_clock = clock; }
    TMessageForm* problemWindow() const { return m_problemWindow; }

    void TimerQelTimer();
    // Called from any thread when the receiver has answered or a whole
    // transfer has completed.
    void nudge();

Q_SIGNALS:
    // A signal of a remote stored in the receiver (T): the events list and the
    // remote editor take it.
    void knownRemote(int slot, int button, std::uint16_t channelMask, std::uint32_t serialWord,
                     std::uint16_t counter);
    // A signal of a remote the receiver does not know (N): the remote editor takes it.
    void unknownRemote(std::uint32_t serialWord, std::uint16_t counter, int button);

private:
    void warnAboutWrites();
    void showConnection();
    void afterAnswers();
    void followNow();
    void onSessionState(ReceiverSession::State state);
    void onWriting(const QList<int>& slots, bool settings);
    void onWritten();
    void activity(const QString& text);
    // The connection's read of the version and settings has ended: the
    // panel says it was read, or is emptied when it was not.
    void endConnectionActivity(bool read);

    void OnKnownRemote(std::uint32_t serialWord, std::uint16_t counter, int button, int slot);
    void OnUnknownRemote(std::uint32_t serialWord, std::uint16_t counter, int button);
    void OnVersion(int major, int minor, bool multi);

    Parts m_parts;
    const Clock* m_clock;
    bool m_statusRefresh = false;
    std::uint16_t m_seenVersion = 0;
    std::uint32_t m_seenGeneration = 0;
    ReceiverSession::State m_lastState = ReceiverSession::State::Disconnected;
    bool m_writingSettings = false;
    bool m_configurationPending = false; // a version answer's settings read runs
    std::int64_t m_problemSince = -1;    // when the writes started going nowhere
    bool m_problemShown = false;         // once per run of failing writes
    QPointer<TMessageForm> m_problemWindow;
    std::int64_t m_problemShownAt = 0;
    bool m_inTick = false;
};
