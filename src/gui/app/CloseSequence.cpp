#include "gui/app/CloseSequence.h"

#include "gui/app/FileCommands.h"
#include "gui/app/MainForm.h"
#include "gui/app/MainTray.h"
#include "gui/app/WindowPlacement.h"
#include "gui/dialogs/Dialogs.h"

namespace {

const QString Remote = QStringLiteral("Pilot");

} // namespace

CloseSequence::CloseSequence(TMainForm& main) : QObject(&main), m_main(main)
{
    setObjectName(QStringLiteral("CloseSequence"));
}

int CloseSequence::ask(const QString& text, unsigned flags)
{
    return Dialogs::current().messageBox(&m_main, text, TMainForm::programName(), flags);
}

bool CloseSequence::FormCloseQuery()
{
    // With the floating remote shown, closing hides the window to the tray.
    if (m_main.remoteWindowVisible()) {
        m_main.tray()->show();
        m_main.hide();
        m_main.remoteWindow()->raise();
        return false;
    }

    Qel_Orv_Wr727Tx& link = m_main.link();
    if (link.IsRunning() && (link.IsReconnecting() || !link.IsReady())) {
        const int answer =
            ask(QStringLiteral("Brak komunikacji z urzadzeniem. Zamknięcie programu może spowodować "
                               "utratę zmian.\nCzy zamknąć program?"),
                Mb::YesNo | Mb::IconQuestion | Mb::DefButton2);
        if (answer == MbResult::Yes)
            return true;
    }
    if (link.IsRunning() && !link.IsReady() && !link.OutputQueueEmpty())
        return link.LastWriteEmpty();

    if (m_main.ClosePending && link.WritesDisabled())
        return true;
    if (!AskSaveChanges())
        return false;
    if (link.WritesDisabled() || link.LastWriteEmpty() || !link.Version().known())
        return true;
    // Sign off first; the connection's next dispatch closes the window.
    m_main.ClosePending = true;
    link.SignOff();
    return false;
}

bool CloseSequence::AskSaveChanges()
{
    SettingsSheet& sheet = m_main.sheet();
    constexpr unsigned flags = Mb::YesNoCancel | Mb::IconWarning | Mb::DefButton3;
    if (!sheet.SavedToDisk) {
        m_main.ClosePending = false;
        const int answer =
            ask(QStringLiteral("Nie zapisano zmian na dysk. Czy chcesz zapisać zmiany na dysk?"), flags);
        if (answer == MbResult::Cancel)
            return false;
        if (answer == MbResult::Yes) {
            m_main.fileCommands()->ToolBtnSaveFileClick();
            if (!sheet.SavedToDisk)
                return false; // cancelled or failed
        }
    }
    if (sheet.SavedToReceiver)
        return true;
    m_main.ClosePending = false;
    const int answer = ask(
        QStringLiteral("Nie zapisano zmian do pamięci EEPROM. Czy chcesz zapisać zmiany do EEPROM?"), flags);
    if (answer == MbResult::Cancel)
        return false;
    if (answer == MbResult::No)
        return true;
    // So that the write does not ask its own question about updating the file.
    sheet.SavedToDisk = true;
    m_main.ToolBtnSaveChipClick();
    if (m_main.progressWindowVisible()) {
        // A whole write runs; its end closes the window.
        m_main.ClosePending = true;
        return false;
    }
    return sheet.SavedToReceiver;
}

void CloseSequence::FormClose()
{
    SettingsFile& settings = m_main.settings();
    m_main.placement()->store(m_main.LanguageName());

    const VirtualRemoteConfig& remote = m_main.virtualRemote();
    settings.writeString(Remote, QStringLiteral("Nazwa"), remote.name);
    for (int i = 0; i < 4; ++i)
        settings.writeString(Remote, QStringLiteral("Przycisk%1").arg(i + 1),
                             QString::number(remote.masks[std::size_t(i)]));

    QString error;
    if (!settings.SaveSettingsFile(&error))
        Dialogs::current().messageBox(&m_main, error + u'\n' + settings.path(), TMainForm::programName(),
                                      Mb::Ok | Mb::IconError);

    if (m_main.link().IsRunning())
        Q_EMIT m_main.disconnectRequested();
    if (m_main.link().IsRunning()) {
        // No connection control took it: sign off and close the port here.
        m_main.link().SignOff();
        m_main.link().WaitForWritten(200);
        m_main.link().Close();
    }
}
