#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class MainStatusBar;
class PortsPanel;
class QPushButton;
class QAction;
class QDialog;
class QTimer;
class ReceiverSession;
class SheetEdits;
class TConnectingForm;

// "Połącz" / "Rozłącz": opening the programmer's port through the wait
// dialog, and the disconnect with its questions, which empties the sheet and
// its history.
class ConnectionControl : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        ReceiverSession& session;
        SheetEdits& edits;
        std::function<void(bool)> setDeviceControls; // the receiver-dependent controls on or off
        MainStatusBar& status;
        PortsPanel& ports;
        QAction& command; // the connect command, its text following the button's
        QTimer& timerQel;
        QWidget& window;
        std::function<bool()> askSaveChanges;
        std::function<void(const QString&)> setConnectedPort; // where the window keeps the connected port
        std::function<void()> opened;                         // a connection was opened
        std::function<void()> closed;                         // the connection has ended
    };

    explicit ConnectionControl(const Parts& parts);

    void setConnectingForm(TConnectingForm* form) { m_connecting = form; }
    void setProgressWindow(QDialog* progress) { m_progress = progress; }

    void ButtonConnectClick();
    void Connect();
    // True when the link has stopped.
    bool Disconnect();
    // The connect button's caption and picture again (after a language change).
    void refreshLook();

protected:
    // The port list's default-button rule.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setConnectedLook(bool connected);

    Parts m_parts;
    // Held apart from the panel: the filter sees the list's last events while
    // the panel is already being destroyed.
    const QObject* m_portList = nullptr; // compared, never used

    QPointer<QPushButton> m_button;
    TConnectingForm* m_connecting = nullptr;
    QDialog* m_progress = nullptr;
    int m_ended = 0; // connections ended so far
};
