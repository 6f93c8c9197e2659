#pragma once

#include <QObject>
#include <QString>

struct FloatingWindows;
class MainTray;
class QWidget;
class ReceiverSession;
class SettingsFile;
class UnsavedChangesGuard;
struct VirtualRemoteConfig;
class WindowPlacement;

// The main window's way out: whether it may close now (FormCloseQuery), the
// questions about unsaved changes (AskSaveChanges) and what closing stores
// (FormClose). A connected receiver is signed off first; the window then
// closes on the connection's next dispatch, which calls close() again while
// closePending() holds.
class CloseSequence : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        QWidget& window;
        ReceiverSession& session;
        UnsavedChangesGuard& guard;
        WindowPlacement& placement;
        SettingsFile& settings;
        const VirtualRemoteConfig& virtualRemote;
        const QString& languageName;
        FloatingWindows& windows;
        MainTray& tray;
    };

    explicit CloseSequence(const Parts& parts);

    bool FormCloseQuery();
    bool AskSaveChanges();
    void FormClose();

    // The window is to close as soon as the link has finished what it does.
    bool closePending() const { return m_closePending; }

private:
    int ask(const QString& text, unsigned flags);

    Parts m_parts;
    bool m_closePending = false;
};
