#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class ReceiverSession;
class QPushButton;
class QWidget;
class TVirtualRemoteConfigForm;
class VirtualRemotePanel;
struct FloatingWindows;
struct VirtualRemoteConfig;

// The virtual remote's press and release, shared by the main window's four
// buttons and the floating remote: a press hands the button's channels to
// the link, which keeps the receiver's outputs on until the release, and
// lists an event of slot -2 under the remote's name. The panel's buttons
// press on a mouse press, on Space or Enter and on their accelerator; any
// key let go in the main window, the button losing the focus and the main
// window's deactivation release. It also opens the configuration dialog and
// shows or closes the floating remote from the panel's toggle.
class VirtualRemoteButtons : public QObject
{
    Q_OBJECT

public:
    // The events list's AddEvent.
    using AddEventHook = std::function<void(int slot, const QString& description, int button,
                                            quint16 channelMask, quint32 serial)>;
    // The events list's slot number of the virtual remote.
    static constexpr int EventSlot = -2;

    struct Parts
    {
        ReceiverSession& session;
        VirtualRemoteConfig& config;
        VirtualRemotePanel& panel;
        // The main window: keys let go in it and its deactivation end a press.
        QWidget& window;
        FloatingWindows& windows;
        AddEventHook addEvent;
    };

    explicit VirtualRemoteButtons(Parts parts);

    void setConfigForm(TVirtualRemoteConfigForm* form);
    void setAddEvent(AddEventHook hook) { m_parts.addEvent = std::move(hook); }

    // index 0..3 for ButtonRemote1 .. ButtonRemote4.
    void PressVirtualButton(int index);
    void ReleaseVirtualButton();
    // The button held, 0..3, or -1.
    int PressedVirtualButton() const;

    // --- Handlers (index 0..3: the button the event is for) ---
    void ButtonRemoteDown(int index);
    void ButtonRemoteUp();
    void ButtonRemoteKeyDown(int index, int key);
    void ButtonRemoteKeyUp();
    // The accelerator ("&1" .. "&4"): its digit is down when it fires.
    void ButtonRemoteClick(int index);
    void ButtonRemoteExit();
    void FormKeyUp();
    void FormDeactivate();
    void RemoteSettingsButtonClick();
    void ButtonRemoteShowClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int indexOf(const QObject* object) const;
    int pressableIndexOf(const QObject* object) const;

    Parts m_parts;
    QPointer<TVirtualRemoteConfigForm> m_configForm;
};
