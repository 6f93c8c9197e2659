#include "gui/app/CloseSequence.h"

#include <QWidget>

#include "core/language/Texts.h"
#include "core/link/ReceiverSession.h"
#include "core/shell/SettingsFile.h"
#include "core/shell/SettingsKeys.h"
#include "gui/app/MainTray.h"
#include "gui/app/UnsavedChangesGuard.h"
#include "gui/app/WindowPlacement.h"
#include "gui/dialogs/Dialogs.h"
#include "gui/remote/VirtualRemoteConfig.h"
#include "gui/widgets/FloatingWindows.h"
#include "gui/widgets/ProgramName.h"

CloseSequence::CloseSequence(const Parts& parts) : QObject(&parts.window), m_parts(parts)
{
    setObjectName(QStringLiteral("CloseSequence"));
}

int CloseSequence::ask(const QString& text, unsigned flags)
{
    return Dialogs::current().messageBox(&m_parts.window, text, programName(), flags);
}

bool CloseSequence::FormCloseQuery()
{
    // With the floating remote shown, closing hides the window to the tray;
    // without a tray nothing would bring it back, so it closes as usual.
    if (m_parts.windows.remoteVisible() && m_parts.tray.available()) {
        m_parts.tray.show();
        m_parts.window.hide();
        m_parts.windows.remote->raise();
        return false;
    }

    ReceiverSession& session = m_parts.session;
    if (session.isOpen() && (session.isReconnecting() || !session.isLineReady())) {
        const int answer = ask(Texts::text(403), Mb::YesNo | Mb::IconQuestion | Mb::DefButton2);
        if (answer == MbResult::Yes)
            return true;
    }
    if (session.isOpen() && !session.isLineReady() && !session.outputQueueEmpty())
        return session.lastWriteEmpty();

    if (m_closePending && session.writesDisabled())
        return true;
    if (!AskSaveChanges())
        return false;
    if (session.writesDisabled() || session.lastWriteEmpty() || !session.version().known())
        return true;
    // Sign off first; the connection's next dispatch closes the window.
    m_closePending = true;
    session.signOff();
    return false;
}

bool CloseSequence::AskSaveChanges()
{
    // A question cancels a close that was waiting.
    if (m_parts.guard.anythingUnsaved())
        m_closePending = false;
    switch (m_parts.guard.askBeforeClosing()) {
    case UnsavedChangesGuard::Outcome::GoOn:
        return true;
    case UnsavedChangesGuard::Outcome::WriteRunning:
        // A whole write runs; its end closes the window.
        m_closePending = true;
        return false;
    case UnsavedChangesGuard::Outcome::Stop:
        break;
    }
    return false;
}

void CloseSequence::FormClose()
{
    // The floating remote goes with the window (it stores its own place).
    if (m_parts.windows.remoteVisible())
        m_parts.windows.remote->close();
    SettingsFile& settings = m_parts.settings;
    m_parts.placement.store(m_parts.languageName);

    const VirtualRemoteConfig& remote = m_parts.virtualRemote;
    SettingsKeys::RemoteName.write(settings, remote.name);
    for (std::size_t i = 0; i < 4; ++i)
        SettingsKeys::RemoteButtonMasks[i].write(settings, int(remote.masks[i]));

    QString error;
    if (!settings.SaveSettingsFile(&error))
        Dialogs::current().messageBox(&m_parts.window, error + u'\n' + settings.path(), programName(),
                                      Mb::Ok | Mb::IconError);

    // Disconnect: sign off and close the port.
    m_parts.session.close();
}
