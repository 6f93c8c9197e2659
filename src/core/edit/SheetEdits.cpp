/*
 * Carries out changes of the sheet: a typical edit alters the document, records a history step,
 * sets the saved flags and returns a ReceiverNeed that says what a receiver would have to be sent.
 * Nothing is sent from here; the need is for the caller to pass on, for example to
 * AutosavePolicy::apply. The take methods work the other way and copy what came from a receiver
 * into the sheet, without returning a need. Both directions share m_sync, since the sheet may
 * count as saved to the receiver only while that is InStep. Undo and redo meet in restore, which
 * derives its need by comparing the sheet before and after.
 */
#include "core/edit/SheetEdits.h"

#include <algorithm>
#include <memory>

#include "core/edit/ReceiverLimits.h"
#include "core/link/ImageSheetCopy.h"
#include "core/link/ReceiverImage.h"
#include "core/search/SheetMerge.h"
#include "core/sheet/HistoryPayload.h"
#include "core/sheet/SheetDocument.h"
#include "core/shell/Cp1250.h"

namespace {

bool validSlot(int slot)
{
    return slot >= 0 && slot < SettingsSheet::RemoteCount;
}

// Steps after which the sheet is another receiver's or another file's.
bool replacesSheet(HistoryKind kind)
{
    // restore asks before writing to the receiver when it crosses one of these steps, because the
    // sheet on the other side may have nothing to do with what the receiver holds.
    return kind == HistoryKind::WholeRead || kind == HistoryKind::FileLoad ||
           kind == HistoryKind::DescriptionSearch;
}

// The sheet holds what the file does: its remotes (marks aside), channels
// and identifier.
bool holdsFile(const SettingsSheet& sheet, const SettingsSheet& file)
{
    for (std::size_t s = 0; s < sheet.Remotes.size(); ++s) {
        RemoteRecord a = sheet.Remotes[s];
        // Taking over the file's mark makes the comparison below blind to marks without listing
        // the other fields.
        a.Marked = file.Remotes[s].Marked;
        if (!(a == file.Remotes[s]))
            return false;
    }
    return sheet.Channels == file.Channels && sheet.Identifier == file.Identifier;
}

ReceiverNeed settingsNeed()
{
    ReceiverNeed need;
    need.settings = true;
    return need;
}

} // namespace

SheetEdits::SheetEdits(SheetDocument& document, QObject* parent) : QObject(parent), m_document(document)
{
    setObjectName(QStringLiteral("SheetEdits"));
}

void SheetEdits::setSyncState(SyncState state)
{
    // Runs before the early return, so setting Differs or Unknown again still clears the flag.
    if (state != SyncState::InStep)
        m_document.setSavedToReceiver(false);
    if (state == m_sync)
        return;
    m_sync = state;
    Q_EMIT syncStateChanged(state);
}

void SheetEdits::setSavedToReceiver(bool saved)
{
    // A request to mark the sheet saved is turned into false unless the two are in step, so a
    // caller that changes both must set the sync state first, as
    // AutosavePolicy::receiverKnownAgain does.
    m_document.setSavedToReceiver(saved && m_sync == SyncState::InStep);
}

ReceiverNeed SheetEdits::changed(const QList<int>& slots) const
{
    ReceiverNeed need;
    // Slots out of range and repeats are dropped and the rest sorted, as ReceiverNeed::slots
    // demands: {5, 2, 5, -1} becomes {2, 5}.
    for (int slot : slots)
        if (validSlot(slot) && !need.slots.contains(slot))
            need.slots.append(slot);
    std::sort(need.slots.begin(), need.slots.end());
    return need;
}

ReceiverNeed SheetEdits::setRemote(int slot, const RemoteRecord& record, bool adding)
{
    // An empty need makes AutosavePolicy::apply return at once, so a refused edit has no effect
    // there either.
    if (!validSlot(slot))
        return {};
    m_document.setRemote(slot, record);
    // The edit's payload is read back from the sheet, so the record has to be stored before the
    // step is recorded.
    if (adding)
        m_document.recordStep(HistoryKind::RemoteEntry, HistoryPayload::remoteEntry(slot, record));
    else
        m_document.recordStep(HistoryKind::RemoteEdit,
                              HistoryPayload::remotes({slot}, m_document.sheet().Remotes));
    m_document.setSavedToDisk(false);
    return changed({slot});
}

ReceiverNeed SheetEdits::editRemotes(const QList<int>& slots,
                                     const std::function<RemoteRecord(const RemoteRecord&)>& apply)
{
    // Empty slots are passed over, so the callback only ever sees occupied records.
    for (int slot : slots)
        if (validSlot(slot) && !m_document.remote(slot).isEmpty())
            m_document.setRemote(slot, apply(m_document.remote(slot)));
    m_document.recordStep(HistoryKind::RemoteEdit,
                          HistoryPayload::remotes(slots, m_document.sheet().Remotes));
    m_document.setSavedToDisk(false);
    return changed(slots);
}

ReceiverNeed SheetEdits::deleteRemotes(const QList<int>& slots)
{
    for (int slot : slots)
        m_document.clearSlot(slot);
    m_document.recordStep(HistoryKind::RemoteDelete, HistoryPayload::slotList(slots));
    m_document.setSavedToDisk(false);
    return changed(slots);
}

ReceiverNeed SheetEdits::cutRemotes(const QList<int>& slots)
{
    m_document.recordStep(HistoryKind::RemoteCut, HistoryPayload::slotList(slots));
    for (int slot : slots)
        m_document.clearSlot(slot);
    m_document.setSavedToDisk(false);
    return changed(slots);
}

ReceiverNeed SheetEdits::pasteRemotes(const QList<int>& slots, const QList<RemoteRecord>& remotes)
{
    // The shorter list sets the count: three slots and two remotes fill the first two slots, and
    // the step and the need cover just those.
    const qsizetype n = std::min(slots.size(), remotes.size());
    for (qsizetype k = 0; k < n; ++k) {
        RemoteRecord record = remotes[k];
        record.Marked = 0;
        m_document.setRemote(slots[k], record);
    }
    m_document.setSavedToDisk(false);
    m_document.recordStep(HistoryKind::RemotePaste,
                          HistoryPayload::remotes(slots.first(n), m_document.sheet().Remotes));
    return changed(slots.first(n));
}

ReceiverNeed SheetEdits::importRemotes(const QList<int>& slots, const QList<RemoteRecord>& remotes)
{
    // Collects the slots really filled, because only a free slot given a non-empty record takes
    // part. With slots {3, 4, 5} and slot 4 occupied, taken ends as {3, 5}, and the step and the
    // need name only these.
    QList<int> taken;
    for (qsizetype k = 0; k < std::min(slots.size(), remotes.size()); ++k) {
        if (!validSlot(slots[k]) || !m_document.remote(slots[k]).isEmpty() || remotes[k].isEmpty())
            continue;
        RemoteRecord record = remotes[k];
        record.Marked = 0;
        m_document.setRemote(slots[k], record);
        taken.append(slots[k]);
    }
    // With nothing taken, neither a history step nor a change of the disk flag may remain.
    if (taken.isEmpty())
        return {};
    m_document.setSavedToDisk(false);
    m_document.recordStep(HistoryKind::CsvImport, HistoryPayload::remotes(taken, m_document.sheet().Remotes));
    ReceiverNeed need = changed(taken);
    need.askFirst = true;
    return need;
}

ReceiverNeed SheetEdits::swapRemotes(int a, int b)
{
    if (!validSlot(a) || !validSlot(b) || a == b)
        return {};
    // Has to be a copy, since the next line overwrites slot a.
    const RemoteRecord first = m_document.remote(a);
    m_document.setRemote(a, m_document.remote(b));
    m_document.setRemote(b, first);
    m_document.recordStep(HistoryKind::RemoteSwap, HistoryPayload::swap(a, b));
    m_document.setSavedToDisk(false);
    return changed({a, b});
}

ReceiverNeed SheetEdits::clearSheet(bool channels)
{
    // Copied by value before clearing, as the need comes from comparing the old sheet with the new
    // one. The same security goes in on both sides, so only remotes and channels can add to the
    // need.
    const SettingsSheet before = m_document.sheet();
    m_document.clear(true, channels);
    m_document.recordStep(HistoryKind::ClearSheet, HistoryPayload::clearSheet(channels));
    m_document.setSavedToDisk(true);
    return ReceiverNeed::between(before, m_document.security(), m_document.sheet(), m_document.security());
}

std::optional<ReceiverNeed> SheetEdits::compact()
{
    // Works on a copy, so the document stays untouched until it is clear that something moves.
    // Each gap takes the next occupied record behind it, which keeps the order: with A in slot 0,
    // B in 3 and C in 4, B moves to 1, then C to 2.
    std::array<RemoteRecord, SettingsSheet::RemoteCount> remotes = m_document.sheet().Remotes;
    bool moved = false;
    int next = 0; // no occupied slot lies between the gap being filled and this one
    for (int i = 0; i < SettingsSheet::RemoteCount; ++i) {
        if (!remotes[std::size_t(i)].isEmpty())
            continue;
        // The search starts behind the gap and never goes back, so one pass over the slots is
        // enough. After B has moved from 3 to 1, gap 2 starts at 3, finds it empty now and goes on
        // to 4.
        next = std::max(next, i + 1);
        while (next < SettingsSheet::RemoteCount && remotes[std::size_t(next)].isEmpty())
            ++next;
        if (next >= SettingsSheet::RemoteCount)
            break;
        remotes[std::size_t(i)] = remotes[std::size_t(next)];
        remotes[std::size_t(next)].clear();
        moved = true;
    }
    // No value means the sheet was compact already: no step is recorded and the flags stay.
    if (!moved)
        return std::nullopt;
    const SettingsSheet before = m_document.sheet();
    m_document.changeWhole([&remotes](SettingsSheet& sheet) { sheet.Remotes = remotes; });
    m_document.recordStep(HistoryKind::Compaction, HistoryPayload::allRemotes(remotes));
    m_document.setSavedToDisk(false);
    return ReceiverNeed::between(before, m_document.security(), m_document.sheet(), m_document.security());
}

ReceiverNeed SheetEdits::setChannel(int channel, const ChannelRecord& record)
{
    if (channel < 0 || channel >= SettingsSheet::ChannelCount)
        return {};
    m_document.setChannel(channel, record);
    m_document.recordStep(HistoryKind::ChannelEdit, HistoryPayload::channelEdit(channel, record));
    m_document.setSavedToDisk(false);
    // Channels belong to the receiver's settings block, so one changed channel asks for that block
    // and not for any slot.
    return settingsNeed();
}

ReceiverNeed SheetEdits::changePin(bool required, const QString& pin)
{
    SecuritySettings security = m_document.security();
    security.pinRequired = required;
    // An empty text keeps the stored PIN, so the requirement can be switched without typing the
    // digits again.
    if (!pin.isEmpty())
        security.pin = pin;
    // The step carries the digits only when the PIN is required, and at most five bytes of them.
    // Otherwise its PIN is empty, which restore recognises and leaves the stored digits alone.
    m_document.recordStep(
        HistoryKind::PinChange,
        HistoryPayload::pinChange(Cp1250::encode(required ? pin : QString()).left(5), required));
    m_document.setSecurity(security);
    return settingsNeed();
}

ReceiverNeed SheetEdits::setGlobalLock(bool on)
{
    return setLock(on, &SecuritySettings::globalCopyLock, &SecuritySettings::adminCopyLock,
                   HistoryKind::GlobalCopyLock);
}

ReceiverNeed SheetEdits::setAdminLock(bool on)
{
    return setLock(on, &SecuritySettings::adminCopyLock, &SecuritySettings::globalCopyLock,
                   HistoryKind::AdminCopyLock);
}

ReceiverNeed SheetEdits::setLock(bool on, bool SecuritySettings::*lock, bool SecuritySettings::*other,
                                 HistoryKind kind)
{
    // The member pointers let one body serve both locks. With the admin lock on,
    // setGlobalLock(true) sets the global lock and clears the admin one; setGlobalLock(false)
    // clears only the global one.
    SecuritySettings security = m_document.security();
    ReceiverLimits::switchLock(on, security.*lock, security.*other);
    m_document.setSecurity(security);
    m_document.recordStep(kind, HistoryPayload::lockState(on));
    return settingsNeed();
}

void SheetEdits::takeRemoteRead(int slot, const DeviceRemote& remote)
{
    if (!validSlot(slot))
        return;
    // Starts from the record in the slot, so whatever FromDeviceRemote does not fill in stays as
    // it was.
    RemoteRecord record = m_document.remote(slot);
    FromDeviceRemote(remote, record);
    m_document.setRemote(slot, record);
    m_document.recordStep(HistoryKind::RemoteRead, HistoryPayload::remoteRead(slot, record));
}

void SheetEdits::takeWholeRead(const ReceiverImage& image)
{
    m_document.changeWhole([&image](SettingsSheet& sheet) { CopyImageToSheet(image, sheet); });
    m_document.setSecurity(SecurityFromImage(image));
    setSyncState(SyncState::InStep);
    // The arguments are the disk flag, then the receiver flag: what was just read is in the
    // receiver but not in a file.
    m_document.setChangeState(false, true);
    m_document.recordStep(HistoryKind::WholeRead, HistoryPayload::snapshot(m_document.snapshot()));
}

bool SheetEdits::takeReceiverSettings(const ReceiverImage& image)
{
    // A sheet that differs keeps what the user sees: a reconnection must not
    // mix the receiver's channels into a file's remotes.
    if (m_sync != SyncState::InStep)
        return false;
    // The channels' descriptions stay: only what the receiver keeps changes.
    auto sheet = std::make_unique<SettingsSheet>(m_document.sheet());
    CopyChannelsToSheet(image, *sheet);
    for (int c = 0; c < SettingsSheet::ChannelCount; ++c)
        m_document.setChannel(c, sheet->Channels[std::size_t(c)]);
    m_document.setSecurity(SecurityFromImage(image));
    return true;
}

void SheetEdits::takeWipedReceiver(const ReceiverImage& image)
{
    // Unlike takeReceiverSettings, this does not look at the sync state:
    // AutosavePolicy::wipeReceiver calls it also while the two differ, and the sheet must then
    // take the channels and security about to be written.
    auto sheet = std::make_unique<SettingsSheet>(m_document.sheet());
    CopyChannelsToSheet(image, *sheet);
    for (int c = 0; c < SettingsSheet::ChannelCount; ++c)
        m_document.setChannel(c, sheet->Channels[std::size_t(c)]);
    m_document.setSecurity(SecurityFromImage(image));
}

void SheetEdits::startHistory()
{
    m_document.startHistory();
}

void SheetEdits::setIdentifier(const QString& text)
{
    m_document.setIdentifier(text);
}

void SheetEdits::rename(const QByteArray& identifier)
{
    // Only records the name and marks the file as out of date; the text itself is changed through
    // setIdentifier, which records no step.
    m_document.recordStep(HistoryKind::Rename, identifier);
    m_document.setSavedToDisk(false);
}

bool SheetEdits::saveFile(const QString& path, QString* error)
{
    // File name and disk flag change only after a successful write, so a failed save leaves the
    // sheet marked as it was.
    if (!m_document.writeFile(path)) {
        if (error)
            *error = m_document.errorString();
        return false;
    }
    m_document.setFileName(path);
    m_document.setSavedToDisk(true);
    return true;
}

bool SheetEdits::loadDefaultFile(const QString& path, QString* error)
{
    if (!m_document.readFile(path)) {
        if (error)
            *error = m_document.errorString();
        return false;
    }
    // In contrast to loadFile, no need is handed back, so this load offers the receiver nothing.
    m_document.setFileName(path);
    m_document.recordStep(HistoryKind::FileLoad, HistoryPayload::snapshot(m_document.snapshot()));
    return true;
}

void SheetEdits::setSavedToDisk(bool saved)
{
    m_document.setSavedToDisk(saved);
}

void SheetEdits::takeKnownRemoteCounter(int slot, std::uint32_t serialWord, std::uint16_t counter)
{
    // The serial word shows whether the slot still holds the remote the counter belongs to; if
    // another one has moved in, the counter is discarded.
    if (!validSlot(slot) || m_document.remote(slot).SerialWord != serialWord)
        return;
    RemoteRecord record = m_document.remote(slot);
    record.Counter = counter;
    m_document.setRemote(slot, record);
}

void SheetEdits::setMarked(int slot, bool marked)
{
    m_document.setMarked(slot, marked);
}

void SheetEdits::setMarks(const std::function<bool(int slot, bool marked)>& mark)
{
    m_document.setMarks(mark);
}

void SheetEdits::setMarkable(std::function<bool(int slot)> markable)
{
    m_document.setMarkable(std::move(markable));
}

void SheetEdits::resetToEmpty()
{
    m_document.clear(true, true);
    m_document.setFileName(QString());
    m_document.setSecurity(SecuritySettings());
    // Going in step does not raise the receiver flag by itself, so the next line sets it together
    // with the disk flag.
    setSyncState(SyncState::InStep);
    m_document.setChangeState(true, true);
}

bool SheetEdits::loadFile(const QString& path, ReceiverNeed* need, bool* newerVersion, QString* error)
{
    m_document.clear(true, true);
    if (!m_document.readFile(path, newerVersion)) {
        if (error)
            *error = m_document.errorString();
        return false;
    }
    m_document.setFileName(path);
    // The sheet now equals the file but has not reached the receiver.
    m_document.setChangeState(true, false);
    m_document.recordStep(HistoryKind::FileLoad, HistoryPayload::snapshot(m_document.snapshot()));
    // The whole sheet was replaced, so the need covers everything and is asked first.
    if (need)
        *need = ReceiverNeed::replacement();
    return true;
}

ReceiverNeed SheetEdits::mergeFile(const QString& path, const SettingsSheet& file, const QelRecordsHeld& held,
                                   const MergeAsker& asker)
{
    const auto before = std::make_unique<SettingsSheet>(m_document.sheet());
    // The merge runs on a second copy while the first stays as it was, for the disk flag and the
    // need worked out below.
    auto merged = std::make_unique<SettingsSheet>(*before);
    MergeSheet(*merged, file, held, asker);
    if (held.identifier)
        merged->Identifier = file.Identifier;
    // The sheet now carries the file's name: it counts as saved to disk only
    // when it holds just what the file does, or closing would drop the merge.
    const bool savedToDisk = before->SavedToDisk && holdsFile(*merged, file);
    // Only the three merged parts are put back, so the merge does not overwrite the document's
    // other fields, such as its change flags.
    m_document.changeWhole([&merged](SettingsSheet& sheet) {
        sheet.Remotes = merged->Remotes;
        sheet.Channels = merged->Channels;
        sheet.Identifier = merged->Identifier;
    });
    m_document.setFileName(path);
    m_document.setChangeState(savedToDisk, before->SavedToReceiver);
    m_document.recordStep(HistoryKind::DescriptionSearch, HistoryPayload::snapshot(m_document.snapshot()));
    ReceiverNeed need =
        ReceiverNeed::between(*before, m_document.security(), m_document.sheet(), m_document.security());
    // The content comes from a file and not from the user's own edit, so the receiver is rewritten
    // only after a question.
    need.askFirst = true;
    return need;
}

std::optional<ReceiverNeed> SheetEdits::undo(QString* description)
{
    return restore(false, description);
}

std::optional<ReceiverNeed> SheetEdits::redo(QString* description)
{
    return restore(true, description);
}

std::optional<ReceiverNeed> SheetEdits::restore(bool redo, QString* description)
{
    // The kind must be looked up before undo or redo runs, because that moves the current step.
    // With step 7 on top, undo looks at 7 and redo at 8.
    const History& history = m_document.history();
    // The step undone is the current one; the step redone is the next.
    const std::optional<HistoryKind> crossed = history.KindAt(redo ? history.top() + 1 : history.top());
    const SettingsSheet before = m_document.sheet();
    const SecuritySettings securityBefore = m_document.security();
    const std::optional<History::Restored> state =
        redo ? m_document.redo(description) : m_document.undo(description);
    // No value tells the caller that there was no step to go to; the sheet has not been changed by
    // then.
    if (!state)
        return std::nullopt;
    // The sheet's remotes, channels, identifier and file name; the change
    // flags stay as they are.
    m_document.restore(state->sheet);
    // Starts from the present security, because a restored state always brings the two locks but a
    // PIN only sometimes.
    SecuritySettings security = securityBefore;
    security.globalCopyLock = state->sheet.GlobalCopyLock;
    security.adminCopyLock = state->sheet.AdminCopyLock;
    if (state->pin) {
        security.pinRequired = state->pin->required;
        const QString pin = Cp1250::decode(state->pin->pin);
        // A step that switched the PIN off carries no digits, so the requirement is restored while
        // the stored PIN stays.
        if (ReceiverLimits::isPin(pin))
            security.pin = pin;
    }
    m_document.setSecurity(security);
    ReceiverNeed need = ReceiverNeed::between(before, securityBefore, m_document.sheet(), security);
    // Undoing a file load therefore asks before it writes, while undoing a remote edit goes out
    // like any other edit.
    need.askFirst = crossed && replacesSheet(*crossed);
    return need;
}
