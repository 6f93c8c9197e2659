#include "gui/link/TransferCommands.h"

#include <QAction>
#include <QDateTime>
#include <QEventLoop>
#include <QProgressBar>
#include <QTableView>

#include "core/edit/AutosavePolicy.h"
#include "core/edit/SheetEdits.h"
#include "core/language/Texts.h"
#include "core/link/ReceiverSession.h"
#include "core/sheet/SheetBackup.h"
#include "core/sheet/SheetDocument.h"
#include "gui/dialogs/Dialogs.h"
#include "gui/dialogs/MessageBoxFlags.h"
#include "gui/link/LinkMessages.h"
#include "gui/link/TLoadingProgressForm.h"
#include "gui/options/Options.h"
#include "gui/widgets/MainStatusBar.h"
#include "gui/widgets/ProgramName.h"

TransferCommands::TransferCommands(const Parts& parts) : QObject(&parts.window), m_parts(parts)
{
    setObjectName(QStringLiteral("TransferCommands"));
    ReceiverSession& session = m_parts.editing.session;
    connect(&session, &ReceiverSession::remoteRead, this, &TransferCommands::onRemoteRead);
    // The load after a connect opens a window of its own: it runs after the
    // tick that found access granted, never inside it.
    connect(&session, &ReceiverSession::stateChanged, this, &TransferCommands::onSessionState,
            Qt::QueuedConnection);
    // The warning opens a window of its own: after the tick that cut the write short.
    connect(
        &session, &ReceiverSession::wholeTransferEnded, this,
        [this](bool write, bool completed) {
            if (write && !completed)
                warnWriteCutShort();
        },
        Qt::QueuedConnection);
}

// The window is not owned and may be null; transfers then run without one. Call this once per
// window, since each call adds another connection to the cancel question.
void TransferCommands::setProgressWindow(TLoadingProgressForm* progress)
{
    m_progress = progress;
    if (m_progress)
        connect(m_progress, &TLoadingProgressForm::cancelClicked, this, &TransferCommands::CancelButtonClick);
}

int TransferCommands::currentSlot() const
{
    // Without a current cell the row is -1, and the first slot is used instead.
    const int row = m_parts.remoteGrid.currentIndex().row();
    return row < 0 ? 0 : row;
}

void TransferCommands::connectionOpened()
{
    m_autoLoadPending = true;
}

void TransferCommands::connectionClosed()
{
    // With both flags off transferWatched() is false, so the wait loop in showProgress() can end.
    m_autoLoadPending = false;
    m_searchAfterLoad = false;
    m_reading = false;
    m_writing = false;
    m_readSlot = -1;
}

void TransferCommands::onSessionState()
{
    ReceiverSession& session = m_parts.editing.session;
    if (session.state() != ReceiverSession::State::Ready || !m_autoLoadPending)
        return;
    // Access is through for the first time on this connection.
    m_autoLoadPending = false;
    if (!m_parts.options.loadEepromAfterConnect())
        return;
    m_searchAfterLoad = m_parts.options.searchAfterLoad();
    ToolBtnLoadChipClick();
}

void TransferCommands::ToolBtnLoadChipClick()
{
    if (!m_parts.askBeforeReplacing())
        return;
    ReceiverSession& session = m_parts.editing.session;
    if (!session.startReadAll()) {
        LinkMessages::ShowNoCommunication(&m_parts.window);
        return;
    }
    m_reading = true;
    // On a fast line the read may be over already.
    if (!followTransfer())
        showProgress(true);
}

void TransferCommands::ToolBtnSaveChipClick()
{
    if (!m_parts.editing.document.savedToDisk()) {
        // Both Tak and Nie write the receiver: Anuluj, the default, writes nothing.
        const int answer = LinkMessages::ask(&m_parts.window, Texts::text(69),
                                             Mb::YesNoCancel | Mb::IconQuestion | Mb::DefButton3);
        if (answer != MbResult::Yes && answer != MbResult::No)
            return;
        if (answer == MbResult::Yes)
            m_parts.saveFile.trigger();
    }
    WriteAllToReceiver();
}

void TransferCommands::WriteAllToReceiver()
{
    writeWhole(m_parts.editing.autosave.target());
}

bool TransferCommands::writeWhole(const ReceiverImage& image)
{
    if (!m_parts.editing.session.startWriteAll(image)) {
        m_parts.editing.edits.setSavedToReceiver(false);
        LinkMessages::ShowNoCommunication(&m_parts.window);
        return false;
    }
    m_writing = true;
    if (followTransfer() || (m_progress && m_progress->isVisible()))
        return true;
    showProgress(false);
    return true;
}

bool TransferCommands::showProgress(bool read)
{
    if (!m_progress)
        return false;
    m_progress->ProgressBar->setMaximum(100);
    m_progress->ProgressBar->setValue(0);
    m_progress->setTransfer(read ? TLoadingProgressForm::Transfer::Read
                                 : TLoadingProgressForm::Transfer::Write);
    m_parts.setDeviceControls(false);
    m_progress->setResult(0);
    int result = Dialogs::current().exec(m_progress);
    // Minimizing the main window hides the progress window, which ends its
    // modal run; the transfer goes on, and the window is run again when it
    // comes back with the main window.
    while (result == 0 && transferWatched()) {
        QEventLoop wait;
        connect(m_progress, &TLoadingProgressForm::shown, &wait, &QEventLoop::quit);
        connect(&m_parts.editing.session, &ReceiverSession::stateChanged, &wait, [&wait, this] {
            if (!transferWatched())
                wait.quit();
        });
        wait.exec();
        result = m_progress->isVisible() ? Dialogs::current().exec(m_progress) : m_progress->result();
    }
    // A disconnect during the transfer leaves the controls off.
    m_parts.setDeviceControls(m_parts.editing.session.isOpen() && m_parts.editing.session.accessGranted());
    return result == MbResult::Ok;
}

void TransferCommands::CancelButtonClick()
{
    m_searchAfterLoad = false;
    ReceiverSession& session = m_parts.editing.session;
    // Nothing more goes to the receiver while the user decides.
    session.pauseTransfer();
    const int answer = Dialogs::current().messageBox(m_progress, Texts::text(26), QStringLiteral("Corvald"),
                                                     Mb::YesNo | Mb::DefButton2);
    if (answer != MbResult::Yes) {
        session.resumeTransfer();
        return;
    }
    if (!transferWatched()) {
        // The transfer ended while the question was open: stopping it is
        // too late, and the user is told so.
        session.resumeTransfer();
        Dialogs::current().messageBox(&m_parts.window, Texts::text(706), programName(),
                                      Mb::Ok | Mb::IconInformation);
        if (m_progress && m_progress->isVisible())
            m_progress->done(MbResult::Ok);
        return;
    }
    m_reading = false;
    m_writing = false;
    // A whole write cut short leaves the receiver unknown (the session
    // says so, and the warning follows).
    session.cancelOperation();
    if (m_progress)
        m_progress->done(MbResult::Abort);
}

void TransferCommands::warnWriteCutShort()
{
    const QByteArray port = m_parts.editing.session.portName().toUtf8();
    const QString text = m_lastBackup.isEmpty()
                             ? Texts::format(705, port.constData())
                             : Texts::format(704, port.constData(), qUtf8Printable(m_lastBackup));
    Dialogs::current().messageBox(&m_parts.window, text, programName(), Mb::Ok | Mb::IconWarning);
}

bool TransferCommands::followTransfer()
{
    if (!transferWatched())
        return false;
    ReceiverSession& session = m_parts.editing.session;
    if (m_progress) {
        m_progress->ProgressBar->setMaximum(100);
        m_progress->ProgressBar->setValue(session.transferPercent());
    }
    if (session.transferRunning())
        return false;
    // The session has ended the transfer: done when it is ready again.
    if (session.state() != ReceiverSession::State::Ready)
        return false;
    if (m_reading)
        finishRead();
    else
        finishWrite();
    return true;
}

void TransferCommands::finishRead()
{
    m_reading = false;
    m_parts.editing.edits.takeWholeRead(m_parts.editing.session.image());
    if (m_progress)
        m_progress->done(MbResult::Ok);
    backUp();
    if (m_searchAfterLoad) {
        m_searchAfterLoad = false;
        m_parts.window.setWindowState(m_parts.window.windowState() & ~Qt::WindowMinimized);
        if (m_progress)
            m_progress->hide();
        Q_EMIT searchAfterLoad();
    }
}

void TransferCommands::finishWrite()
{
    // The autosave policy has seen the write end: the sheet is in step.
    m_writing = false;
    if (m_progress)
        m_progress->done(MbResult::Ok);
}

void TransferCommands::backUp()
{
    if (!m_parts.options.backupReads())
        return;
    SheetBackup backup(m_backupFolder.isEmpty() ? SheetBackup::defaultFolder() : m_backupFolder);
    const ReceiverSession& session = m_parts.editing.session;
    if (backup.write(m_parts.editing.document.sheet(), QDateTime::currentDateTime(),
                     versionText(session.version(), session.isMulti()))) {
        m_lastBackup = backup.path();
        return;
    }
    // The read itself has succeeded; the user only learns the copy is missing.
    m_parts.status.setPanelText(MainStatusBar::Activity,
                                Texts::format(508, qUtf8Printable(backup.errorString())));
}

void TransferCommands::MenuRemoteSaveEpromClick()
{
    const int slot = currentSlot();
    ReceiverNeed need;
    need.slots = {slot};
    if (!m_parts.editing.autosave.writeNow(need)) {
        LinkMessages::ShowNoCommunication(&m_parts.window);
        return;
    }
    m_parts.status.setPanelText(MainStatusBar::Activity, Texts::format(86, slot + 1));
}

void TransferCommands::MenuRemoteLoadEpromClick()
{
    const int slot = currentSlot();
    if (!m_parts.editing.session.readRemote(slot)) {
        LinkMessages::ShowNoCommunication(&m_parts.window);
        return;
    }
    m_readSlot = slot;
    m_parts.status.setPanelText(MainStatusBar::Activity, Texts::format(87, slot + 1));
}

void TransferCommands::onRemoteRead(int slot)
{
    if (slot != m_readSlot)
        return; // a read nobody in the window asked for
    m_readSlot = -1;
    m_parts.editing.edits.takeRemoteRead(slot, m_parts.editing.session.receiverRemote(slot));
    m_parts.status.setPanelText(MainStatusBar::Activity, Texts::text(54));
}
