#include "gui/link/TransferCommands.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QProgressBar>
#include <QTableView>
#include <QTimer>

#include "core/link/ImageSheetCopy.h"
#include "core/link/Qel_Orv_Wr727Tx.h"
#include "core/link/ReceiverSession.h"
#include "core/sheet/HistoryPayload.h"
#include "core/sheet/SheetBackup.h"
#include "core/sheet/SheetDocument.h"
#include "gui/app/MainStatusBar.h"
#include "gui/app/UnsavedChangesGuard.h"
#include "gui/dialogs/Dialogs.h"
#include "gui/dialogs/MessageBoxFlags.h"
#include "gui/link/DeviceControls.h"
#include "gui/link/LinkMessages.h"
#include "gui/link/ReceiverActivity.h"
#include "gui/link/TLoadingProgressForm.h"
#include "gui/options/Options.h"

TransferCommands::TransferCommands(const Parts& parts) : QObject(&parts.window), m_parts(parts)
{
    setObjectName(QStringLiteral("TransferCommands"));
}

void TransferCommands::setProgressWindow(TLoadingProgressForm* progress)
{
    m_progress = progress;
    if (m_progress)
        connect(m_progress, &TLoadingProgressForm::cancelClicked, this, &TransferCommands::CancelButtonClick);
}

int TransferCommands::currentSlot() const
{
    const int row = m_parts.remoteGrid.currentIndex().row();
    return row < 0 ? 0 : row;
}

void TransferCommands::ToolBtnLoadChipClick()
{
    if (!m_parts.guard.askBeforeReplacing())
        return;
    ReceiverSession& session = m_parts.session;
    // On a fast line the transfer may already be over when it is looked at.
    if (!session.startReadAll() || !(session.link().ReadAllRunning() || session.link().ReadAllDone())) {
        session.cancelOperation();
        session.link().StopTransfers();
        LinkMessages::ShowNoCommunication(&m_parts.window);
        return;
    }
    m_parts.activity.loadingAll = true;
    m_parts.activity.operation = DeviceOperation::ReadAll;
    if (!showProgress(true))
        return; // cancelled, aborted or cut short by a disconnect: the sheet stays
    SheetDocument& document = m_parts.document;
    const Qel_Orv_Wr727Tx& link = session.link();
    document.recordStep(HistoryKind::WholeRead, HistoryPayload::snapshot(document.sheet().snapshot(
                                                    link.AdminCopyLock(), link.GlobalCopyLock())));
}

void TransferCommands::ToolBtnSaveChipClick()
{
    if (!m_parts.document.savedToDisk()) {
        const int answer =
            LinkMessages::ask(&m_parts.window, QStringLiteral("Czy aktualizować również plik z nastawami?"),
                              Mb::YesNo | Mb::IconQuestion);
        if (answer == MbResult::Yes)
            m_parts.saveFile.trigger();
    }
    WriteAllToReceiver();
}

void TransferCommands::WriteAllToReceiver()
{
    ReceiverSession& session = m_parts.session;
    // The sheet goes into the image before the start: the worker sends the
    // next block as soon as the settings block is answered, which a busy
    // window could otherwise outrun. The settings block carries the image's
    // flags and PIN, and channel settings the editing keeps equal in both.
    session.link().CopySheetToImage(m_parts.document.sheet());
    if (!session.startWriteAll() || !(session.link().WriteAllRunning() || session.link().WriteAllDone())) {
        session.cancelOperation();
        session.link().StopTransfers();
        LinkMessages::ShowNoCommunication(&m_parts.window);
        return;
    }
    m_parts.activity.savingAll = true;
    m_parts.activity.operation = DeviceOperation::WriteAll;
    if (m_progress && m_progress->isVisible())
        return;
    showProgress(false);
}

bool TransferCommands::showProgress(bool read)
{
    if (!m_progress)
        return false;
    m_progress->ProgressBar->setMaximum(100);
    m_progress->ProgressBar->setValue(0);
    m_progress->setTransfer(read ? TLoadingProgressForm::Transfer::Read
                                 : TLoadingProgressForm::Transfer::Write);
    m_parts.controls.SetDeviceControls(false);
    m_progress->setResult(0);
    int result = Dialogs::current().exec(m_progress);
    // Minimizing the main window hides the progress window, which ends its
    // modal run; the transfer goes on, and the window is run again when it
    // comes back with the main window.
    while (result == 0 && (m_parts.activity.loadingAll || m_parts.activity.savingAll)) {
        QEventLoop wait;
        QTimer poll;
        connect(&poll, &QTimer::timeout, &wait, [&] {
            if (m_progress->isVisible() || !(m_parts.activity.loadingAll || m_parts.activity.savingAll))
                wait.quit();
        });
        poll.start(50);
        wait.exec();
        result = m_progress->isVisible() ? Dialogs::current().exec(m_progress) : m_progress->result();
    }
    // A disconnect during the transfer leaves the controls off.
    m_parts.controls.SetDeviceControls(m_parts.session.link().IsRunning());
    return result == MbResult::Ok;
}

void TransferCommands::CancelButtonClick()
{
    ReceiverActivity& activity = m_parts.activity;
    activity.searchAfterLoad = false;
    const int answer =
        Dialogs::current().messageBox(m_progress, QStringLiteral("Na pewno chcesz przerwać bieżącą operację"),
                                      QStringLiteral("Corvald"), Mb::YesNo | Mb::DefButton2);
    if (answer != MbResult::Yes || !m_progress)
        return;
    if (activity.idle()) {
        // The transfer ended while the question was open.
        m_progress->done(MbResult::Ok);
        return;
    }
    activity.loadingAll = false;
    activity.savingAll = false;
    m_parts.session.cancelOperation();
    m_parts.session.link().StopTransfers();
    activity.operation = DeviceOperation::Idle;
    m_progress->done(MbResult::Abort);
}

bool TransferCommands::followTransfer()
{
    ReceiverActivity& activity = m_parts.activity;
    const Qel_Orv_Wr727Tx& link = m_parts.session.link();
    if (!activity.loadingAll && !activity.savingAll)
        return false;
    if (m_progress) {
        m_progress->ProgressBar->setMaximum(100);
        m_progress->ProgressBar->setValue(link.TransferPercent());
    }
    if (activity.loadingAll && link.ReadAllDone()) {
        finishRead();
        return true;
    }
    if (activity.savingAll && !activity.loadingAll && link.WriteAllDone()) {
        finishWrite();
        return true;
    }
    return false;
}

void TransferCommands::finishRead()
{
    ReceiverActivity& activity = m_parts.activity;
    activity.loadingAll = false;
    const Qel_Orv_Wr727Tx& link = m_parts.session.link();
    m_parts.document.changeWhole([&link](SettingsSheet& sheet) { link.CopyImageToSheet(sheet); });
    if (m_progress)
        m_progress->done(MbResult::Ok);
    m_parts.document.setChangeState(false, true);
    activity.operation = DeviceOperation::Idle;
    backUp();
    if (activity.searchAfterLoad) {
        activity.searchAfterLoad = false;
        m_parts.window.setWindowState(m_parts.window.windowState() & ~Qt::WindowMinimized);
        if (m_progress)
            m_progress->hide();
        Q_EMIT searchAfterLoad();
    }
}

void TransferCommands::finishWrite()
{
    ReceiverActivity& activity = m_parts.activity;
    activity.savingAll = false;
    if (m_progress)
        m_progress->done(MbResult::Ok);
    activity.operation = DeviceOperation::Idle;
    m_parts.document.setSavedToReceiver(true);
}

void TransferCommands::backUp()
{
    if (!m_parts.options.backupReads())
        return;
    SheetBackup backup(m_backupFolder.isEmpty() ? SheetBackup::defaultFolder() : m_backupFolder);
    if (backup.write(m_parts.document.sheet(), QDateTime::currentDateTime())) {
        m_lastBackup = backup.path();
        return;
    }
    // The read itself has succeeded; the user only learns the copy is missing.
    m_parts.status.setPanelText(
        MainStatusBar::Activity,
        QStringLiteral("Nie udało się zapisać kopii odczytu: %1").arg(backup.errorString()));
}

bool TransferCommands::WriteSheetRemote(int slot)
{
    if (slot < 0 || slot >= SettingsSheet::RemoteCount)
        return false;
    const DeviceRemote r = ToDeviceRemote(m_parts.document.remote(slot));
    Qel_Orv_Wr727Tx& link = m_parts.session.link();
    if (!link.WriteRemote(slot, r.SerialWord, r.Counter, r.ChannelMap, r.CopyLock)) {
        LinkMessages::ShowNoCommunication(&m_parts.window);
        return false;
    }
    m_parts.activity.operation = DeviceOperation::WritingRemote;
    m_parts.status.setPanelText(MainStatusBar::Activity,
                                QStringLiteral("Wysyłam żądanie zapisu pilota %1 z 704").arg(slot + 1));
    link.PutRemote(slot, r.SerialWord, r.Counter, r.ChannelMap, r.CopyLock);
    return true;
}

bool TransferCommands::WriteSheetRemotes(int first, int second)
{
    if (!WriteSheetRemote(first))
        return false;
    m_parts.activity.pendingRemoteWrite = second;
    return true;
}

void TransferCommands::MenuRemoteSaveEpromClick()
{
    WriteSheetRemote(currentSlot());
}

void TransferCommands::MenuRemoteLoadEpromClick()
{
    const int slot = currentSlot();
    if (!m_parts.session.link().ReadRemote(slot)) {
        LinkMessages::ShowNoCommunication(&m_parts.window);
        return;
    }
    m_parts.activity.readRemoteSlot = slot;
    m_parts.activity.operation = DeviceOperation::ReadingRemote;
    m_parts.status.setPanelText(MainStatusBar::Activity,
                                QStringLiteral("Wysyłam żądanie odczytu pilota %1 z 704").arg(slot + 1));
}

void TransferCommands::OnRemoteRead()
{
    ReceiverActivity& activity = m_parts.activity;
    const int slot = activity.readRemoteSlot;
    if (slot < 0 || slot >= SettingsSheet::RemoteCount)
        return; // an answer nobody in the window asked for
    // The link has put the answer into its image at the slot it asked for.
    RemoteRecord record = m_parts.document.remote(slot);
    FromDeviceRemote(m_parts.session.link().GetRemote(slot), record);
    m_parts.document.setRemote(slot, record);
    m_parts.document.recordStep(HistoryKind::RemoteRead, HistoryPayload::remoteRead(slot, record));
    activity.operation = DeviceOperation::Idle;
    m_parts.status.setPanelText(MainStatusBar::Activity, QStringLiteral("Odczytano rekord pilota"));
}
