#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

#include "core/edit/ReceiverNeed.h"
#include "core/edit/SyncState.h"
#include "core/sheet/QelRecordsHeld.h"

class ReceiverImage;
class SettingsSheet;
struct MergeAsker;
class SheetDocument;
struct ChannelRecord;
struct DeviceRemote;
struct RemoteRecord;
struct SecuritySettings;
enum class HistoryKind : std::int32_t;

// The user's edits of the sheet, each in one place: it changes the
// document, records its history step, sets the change flags and says what
// the receiver needs for the two to agree again. Whether and how that
// reaches the receiver is the autosave policy's business; questions to the
// user are the window's, asked before an edit is made.
//
// It also keeps the sync state of the sheet against the connected receiver
// (see SyncState): autosave writes only while the two are in step, and the
// sheet counts as saved to the receiver only then.
class SheetEdits : public QObject
{
    Q_OBJECT

public:
    explicit SheetEdits(SheetDocument& document, QObject* parent = nullptr);

    const SheetDocument& document() const { return m_document; }

    SyncState syncState() const { return m_sync; }
    // A state the edits cannot see by themselves (a write's end, a declined
    // write): anything but in step marks the sheet not saved to the receiver.
    void setSyncState(SyncState state);
    // SavedToReceiver, never true unless in step.
    void setSavedToReceiver(bool saved);

    // A remote entered into an empty slot (adding) or edited.
    ReceiverNeed setRemote(int slot, const RemoteRecord& record, bool adding);
    // Each occupied slot of slots becomes apply(its record).
    ReceiverNeed editRemotes(const QList<int>& slots,
                             const std::function<RemoteRecord(const RemoteRecord&)>& apply);
    ReceiverNeed deleteRemotes(const QList<int>& slots);
    ReceiverNeed cutRemotes(const QList<int>& slots);
    // remotes[k] goes to slots[k]; their marks are cleared.
    ReceiverNeed pasteRemotes(const QList<int>& slots, const QList<RemoteRecord>& remotes);
    ReceiverNeed swapRemotes(int a, int b);
    // A spreadsheet list's remotes (remotes[k] into the free slot slots[k]),
    // one history step; from a file, so the receiver is asked first.
    ReceiverNeed importRemotes(const QList<int>& slots, const QList<RemoteRecord>& remotes);
    // Every remote, the identifier, and with channels the channels too. An
    // empty sheet counts as saved to disk.
    ReceiverNeed clearSheet(bool channels);
    // Moves every remote up into the gaps above it; nothing when no remote moves.
    std::optional<ReceiverNeed> compact();
    ReceiverNeed setChannel(int channel, const ChannelRecord& record);
    // The PIN (five digits; empty keeps the receiver's digits) and whether
    // the receiver asks for it.
    ReceiverNeed changePin(bool required, const QString& pin);
    // The two locks are never on together: switching one on switches the other off.
    ReceiverNeed setGlobalLock(bool on);
    ReceiverNeed setAdminLock(bool on);

    // What the receiver holds, taken into the sheet: the receiver needs nothing.
    void takeRemoteRead(int slot, const DeviceRemote& remote);
    // A whole read: the sheet and the security become the receiver's.
    void takeWholeRead(const ReceiverImage& image);
    // The receiver's channels and security (its settings block) that a
    // connection reads, without a history step. They reach the sheet only
    // while it is in step; otherwise the sheet stays as it is (the session
    // keeps what it read) and false is returned. A fresh connection finds the
    // untouched empty sheet of the start or of a disconnect in step: it shows
    // the receiver's channels at once, and the whole read that follows (at
    // connecting, or the user's) brings the remotes.
    bool takeReceiverSettings(const ReceiverImage& image);
    // The wipe of the sheet and the receiver: image (what the receiver is to
    // hold, its remotes cleared) gives the sheet its channel times and modes
    // (kept descriptions) and its security, so the two agree once written.
    void takeWipedReceiver(const ReceiverImage& image);
    // The empty sheet of the program's start, and of the history's base step
    // after a disconnect: no file, saved, in step with no receiver.
    void resetToEmpty();
    // The history starts again with its base step (a connection ended).
    void startHistory();

    // The identifier as the user types it (no history step: see rename).
    void setIdentifier(const QString& text);
    // The identifier the user has finished typing, in its stored form, is
    // another than when they began: a step of its own, and the file no longer
    // holds the sheet (the receiver keeps no identifier).
    void rename(const QByteArray& identifier);
    // The sheet written to path: its file name, saved to disk. False with
    // *error when it could not be written (the old file stays).
    bool saveFile(const QString& path, QString* error);
    // The default settings file read at start: a load step, the change flags
    // as they were. False with *error when it cannot be read.
    bool loadDefaultFile(const QString& path, QString* error);
    // The flag alone, before a command that writes the receiver and must not
    // ask about the file again.
    void setSavedToDisk(bool saved);
    // A signal from the sheet's remote in slot: its counter as the receiver
    // counts it (the receiver holds it already; nothing to write).
    void takeKnownRemoteCounter(int slot, std::uint32_t serialWord, std::uint16_t counter);

    // Marks are no change of the sheet (see SheetDocument::setMarked).
    void setMarked(int slot, bool marked);
    void setMarks(const std::function<bool(int slot, bool marked)>& mark);
    // Which slots marks may be on while the grid shows only some (see SheetDocument::setMarkable).
    void setMarkable(std::function<bool(int slot)> markable);

    // A settings file replaces the sheet. False with *error when it cannot
    // be read (the sheet then shows what was read; flags and history stay).
    bool loadFile(const QString& path, ReceiverNeed* need, bool* newerVersion, QString* error);

    // The file the search chose (already read into file, identifier
    // included; held says which records it had) merged into the sheet, its
    // questions through asker: its path and identifier (when it has one)
    // become the sheet's, one history step records the result. The change
    // flags stay as they were, unless the merge makes them untrue. Asks first.
    ReceiverNeed mergeFile(const QString& path, const SettingsSheet& file, const QelRecordsHeld& held,
                           const MergeAsker& asker);

    // Undo and redo: the sheet and its security as after the step then
    // current; nothing when there is no step to move to. Moving across a
    // whole read, a load or a merge asks first.
    std::optional<ReceiverNeed> undo(QString* description);
    std::optional<ReceiverNeed> redo(QString* description);

private:
    std::optional<ReceiverNeed> restore(bool redo, QString* description);
    ReceiverNeed changed(const QList<int>& slots) const;
    ReceiverNeed setLock(bool on, bool SecuritySettings::*lock, bool SecuritySettings::*other,
                         HistoryKind kind);

    SheetDocument& m_document;
    SyncState m_sync = SyncState::InStep;

Q_SIGNALS:
    void syncStateChanged(SyncState state);
};
