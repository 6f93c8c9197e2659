#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

#include "core/edit/ReceiverNeed.h"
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
class SheetEdits
{
public:
    explicit SheetEdits(SheetDocument& document) : m_document(document) {}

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
    // The receiver's channels and security (its settings block), without a
    // history step: what a connection finds.
    void takeReceiverSettings(const ReceiverImage& image);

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
    ReceiverNeed setLock(bool on, void (SecuritySettings::*set)(bool), HistoryKind kind);

    SheetDocument& m_document;
};
