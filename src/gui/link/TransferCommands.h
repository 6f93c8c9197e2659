#pragma once

#include <QObject>
#include <QString>

#include <functional>

#include "core/edit/EditingContext.h"

class AutosavePolicy;
class MainStatusBar;
class Options;
class QAction;
class QTableView;
class ReceiverImage;
class ReceiverSession;
class SheetDocument;
class SheetEdits;
class TLoadingProgressForm;

// Moving the sheet to and from the receiver: the whole memory with the
// progress window, one remote at a time from the remote grid, and the load
// that follows a connection.
class TransferCommands : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        EditingContext editing;
        std::function<void(bool)> setDeviceControls; // the receiver-dependent controls on or off
        MainStatusBar& status;
        std::function<bool()> askBeforeReplacing; // the unsaved-changes questions; false stops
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
    // Writes image whole with the progress window; false when it could not start.
    bool writeWhole(const ReceiverImage& image);
    void MenuRemoteLoadEpromClick();
    void MenuRemoteSaveEpromClick();
    void CancelButtonClick();

    // A connection was opened: the first access may start a whole read.
    void connectionOpened();
    // The connection ended: nothing is watched any more.
    void connectionClosed();
    // A whole transfer is watched (its progress window shows or will again).
    bool transferWatched() const { return m_reading || m_writing; }

    // The dispatcher's part of a whole transfer: the progress, and its end
    // once the session reports it. True when a transfer ended.
    bool followTransfer();

Q_SIGNALS:
    // A whole read ended while the search after the load was asked for.
    void searchAfterLoad();

private:
    void onSessionState();
    void onRemoteRead(int slot);
    bool showProgress(bool read);
    void finishRead();
    void finishWrite();
    void backUp();
    // A whole write cut short: the receiver holds part of the sheet.
    void warnWriteCutShort();
    int currentSlot() const;

    Parts m_parts;
    TLoadingProgressForm* m_progress = nullptr;
    QString m_backupFolder;
    QString m_lastBackup;
    bool m_autoLoadPending = false;
    bool m_searchAfterLoad = false;
    bool m_reading = false;
    bool m_writing = false;
    int m_readSlot = -1; // the slot whose single read the user asked for
};
