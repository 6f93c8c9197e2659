#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class ReceiverSession;

// The wait dialog of a connect or a disconnect. A connect starts the
// session's retrying open and ticks the session until the port is open (the
// session itself tries a held port again); a disconnect closes the port once
// a second until the link has stopped. It animates a progress bar meanwhile
// and says so while the port is taken by another program. Cancel ends it at
// once, and the open's retrying with it, whatever the link's state; the
// caller reads the outcome from the session.
class TConnectingForm : public QDialog
{
    Q_OBJECT

public:
    static constexpr int ProgressIntervalMs = 100;
    static constexpr int ConnectIntervalMs = 50;
    static constexpr int TicksPerAttempt = 20; // one close a second
    static constexpr int BusyTextTicks = 20;   // each of the two texts shows this long

    explicit TConnectingForm(ReceiverSession& session, QWidget* parent = nullptr);

    // Connects to port: shows the dialog modally (unless it is shown already)
    // and returns when it has closed.
    void StartConnect(const QString& port);
    // Disconnects: shows the dialog modally unless it is shown already.
    void StartDisconnect();

    QLabel* LabelStatus = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QPushButton* ButtonCancel = nullptr;
    QTimer* Timer = nullptr;
    QTimer* TimerConnect = nullptr;

    void FormShow();
    void FormClose();
    void TimerTimer();
    void TimerConnectTimer();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    enum class Mode
    {
        Idle, // shown without a start: it only animates
        Connect,
        Disconnect,
    };

    void setStatus(const QString& text);

    ReceiverSession& m_session;
    Mode m_mode = Mode::Idle;
    QString m_port;
    bool m_openStarted = false; // the session's retrying open has been started
    int m_countdown = 0;        // ticks until the next close
    int m_busyCount = 0;
};
