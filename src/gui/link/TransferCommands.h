#pragma once

#include <QObject>
#include <QString>

#include <functional>

class DeviceControls;
class MainStatusBar;
class Options;
class QAction;
class QTableView;
class ReceiverSession;
class SheetDocument;
class TLoadingProgressForm;
class UnsavedChangesGuard;
struct ReceiverActivity;

// Moving the sheet to and from the receiver: the whole memory with the
// progress window, one remote at a time from the remote grid, and the
// results the dispatcher hands back (a finished transfer, a remote read).
class TransferCommands : public QObject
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
        UnsavedChangesGuard& guard;
        const Options& options;
        QAction& saveFile;
        QTableView& remoteGrid;
        QWidget& window;
    };

    explicit TransferCommands(const Parts& parts);

    void setProgressWindow(TLoadingProgressForm* progress);
    // Where the backup of each whole read goes (the user's data folder when empty).
    void setBackupFolder(const QString& folder) { m_backupFolder = folder; }
    const QString& lastBackup() const { return m_lastBackup; }

    void ToolBtnLoadChipClick();
    void ToolBtnSaveChipClick();
    void WriteAllToReceiver();
    bool WriteSheetRemote(int slot);
    // Two slots in a row (a swap): the second goes once the first is accepted.
    bool WriteSheetRemotes(int first, int second);
    void MenuRemoteLoadEpromClick();
    void MenuRemoteSaveEpromClick();
    void OnRemoteRead();
    void CancelButtonClick();

    // The dispatcher's part of a whole transfer: the progress, and its end
    // once the link reports it complete. True when a transfer ended.
    bool followTransfer();

Q_SIGNALS:
    // A whole read ended while the search after the load was asked for.
    void searchAfterLoad();

private:
    bool showProgress(bool read);
    void finishRead();
    void finishWrite();
    void backUp();
    int currentSlot() const;

    Parts m_parts;
    TLoadingProgressForm* m_progress = nullptr;
    QString m_backupFolder;
    QString m_lastBackup;
};
