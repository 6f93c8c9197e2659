#pragma once

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>

class Clock;
class DeviceControls;
class MainStatusBar;
class Options;
class QTimer;
class ReceiverSession;
class SecurityCommands;
class SheetDocument;
class TMessageForm;
class TransferCommands;
struct ReceiverActivity;

// The window's side of the link, run by TimerQel every 333 ms from the first
// connect attempt to the next disconnect: the communication-problem warning,
// the connection text, every answer the receiver sent (in order), and the
// progress and end of whole transfers. A finished transfer also nudges it at
// once, so the progress window closes when the wire is done, not a tick later.
class ReceiverDispatcher : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        ReceiverSession& session;
        ReceiverActivity& activity;
        SheetDocument& document;
        DeviceControls& controls;
        MainStatusBar& status;
        TransferCommands& transfers;
        SecurityCommands& security;
        const Options& options;
        QTimer& timerQel;
        QWidget& window;
        std::function<bool()> closePending;
        std::function<bool()> progressVisible;
        std::function<void()> repaintRemotes;
        std::function<void()> repaintChannels;
        std::function<bool()> connectDialogVisible;
        std::function<void()> closeConnectDialog;
    };

    explicit ReceiverDispatcher(const Parts& parts);

    // The clock the warning's 5 s are measured on (the steady clock by default).
    void setClock(const Clock* clock) { m_clock = clock; }
    TMessageForm* problemWindow() const { return m_problemWindow; }

    void TimerQelTimer();
    // Called from any thread when the link has completed a whole transfer.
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
    void onSessionState();

    void OnKnownRemote(std::uint32_t serialWord, std::uint16_t counter, int button, int slot);
    void OnUnknownRemote(std::uint32_t serialWord, std::uint16_t counter, int button);
    void OnVersion(int major, int minor, bool multi);
    void OnSettingsBlock();
    void OnWriteAccepted();
    void OnReset();

    Parts m_parts;
    const Clock* m_clock;
    bool m_statusRefresh = false;
    std::uint16_t m_seenVersion = 0;
    std::uint32_t m_seenGeneration = 0;
    int m_problemTicks = 0;
    QPointer<TMessageForm> m_problemWindow;
    std::int64_t m_problemShownAt = 0;
    bool m_inTick = false;
};
