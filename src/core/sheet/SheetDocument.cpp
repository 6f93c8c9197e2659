/*
 * Wraps one sheet so that changes made through it are followed by signals naming what changed.
 * Setters for single values store first and signal afterwards, many only when the value differs;
 * operations on the whole sheet note the old identifier, make the change and then announce all
 * rows and channels. The change flags, the file name and the history are not touched by ordinary
 * edits: the caller sets the flags and calls recordStep() when a step is finished. undo() and
 * redo() only hand back a state, which the caller then applies.
 */
#include "core/sheet/SheetDocument.h"

#include "core/sheet/QelFileReader.h"
#include "core/sheet/QelFileWriter.h"

SheetDocument::SheetDocument(QObject* parent) : QObject(parent)
{
    // Nobody can be connected yet, so the historyChanged sent here reaches no one; a window has to
    // read the first state itself.
    startHistory();
}

// Called after the change, with the identifier read before it, since the old text can no longer be
// had from the sheet by then. Rows and channels are announced even if they are the same as before.
void SheetDocument::announceWhole(const QString& identifierBefore)
{
    Q_EMIT remotesChanged(0, SettingsSheet::RemoteCount - 1);
    Q_EMIT channelsChanged(0, SettingsSheet::ChannelCount - 1);
    const QString now = identifier();
    if (now != identifierBefore)
        Q_EMIT identifierChanged(now);
}

void SheetDocument::clear(bool remotes, bool channels)
{
    // Read before clearing, because the identifier goes whichever halves are chosen and its signal
    // is due only if there was one.
    const QString before = identifier();
    m_sheet.ClearSheet(remotes, channels);
    if (remotes)
        Q_EMIT remotesChanged(0, SettingsSheet::RemoteCount - 1);
    if (channels)
        Q_EMIT channelsChanged(0, SettingsSheet::ChannelCount - 1);
    if (!before.isEmpty())
        Q_EMIT identifierChanged(QString());
}

void SheetDocument::setRemote(int slot, const RemoteRecord& record)
{
    if (slot < 0 || slot >= SettingsSheet::RemoteCount)
        return;
    m_sheet.Remotes[std::size_t(slot)] = record;
    Q_EMIT remotesChanged(slot, slot);
}

void SheetDocument::clearSlot(int slot)
{
    if (slot < 0 || slot >= SettingsSheet::RemoteCount)
        return;
    m_sheet.ClearSlot(slot);
    Q_EMIT remotesChanged(slot, slot);
}

void SheetDocument::setMarked(int slot, bool marked)
{
    if (slot < 0 || slot >= SettingsSheet::RemoteCount)
        return;
    std::int32_t& mark = m_sheet.Remotes[std::size_t(slot)].Marked;
    // The filter is asked only when a mark is being set; taking one off is always allowed.
    if ((mark != 0) == marked || (marked && m_markable && !m_markable(slot)))
        return;
    mark = marked ? 1 : 0;
    Q_EMIT remotesChanged(slot, slot);
}

void SheetDocument::setMarkable(std::function<bool(int slot)> markable)
{
    m_markable = std::move(markable);
    // The callback keeps every mark as it is; the clearing is done by setMarks(), which also asks
    // m_markable, so the filter has to be stored first. If the filter's answers change later,
    // marks already set stay until this or setMarks() runs again. An empty function lifts the
    // limit and changes no mark.
    if (m_markable)
        setMarks([](int, bool marked) { return marked; });
}

void SheetDocument::setMarks(const std::function<bool(int slot, bool marked)>& mark)
{
    // Start values that no slot can have: last stays at -1 when nothing changes, and then no
    // signal is sent. If slots 3 and 10 change, one signal covers 3 to 10, including the unchanged
    // rows between.
    int first = SettingsSheet::RemoteCount;
    int last = -1;
    for (int slot = 0; slot < SettingsSheet::RemoteCount; ++slot) {
        std::int32_t& m = m_sheet.Remotes[std::size_t(slot)].Marked;
        // The callback comes first in the test, so it is called once for every slot, even those
        // the filter rules out.
        const bool now = mark(slot, m != 0) && (!m_markable || m_markable(slot));
        if (now == (m != 0))
            continue;
        m = now ? 1 : 0;
        first = qMin(first, slot);
        last = slot;
    }
    if (last >= 0)
        Q_EMIT remotesChanged(first, last);
}

QList<int> SheetDocument::markedSlots() const
{
    QList<int> slots;
    for (int slot = 0; slot < SettingsSheet::RemoteCount; ++slot)
        if (m_sheet.Remotes[std::size_t(slot)].Marked != 0)
            slots.append(slot);
    return slots;
}

void SheetDocument::setChannel(int channel, const ChannelRecord& record)
{
    if (channel < 0 || channel >= SettingsSheet::ChannelCount)
        return;
    m_sheet.Channels[std::size_t(channel)] = record;
    Q_EMIT channelsChanged(channel, channel);
}

void SheetDocument::setIdentifier(const QString& text)
{
    const QString before = identifier();
    m_sheet.Identifier.assign(text);
    // Read back instead of using text, since the sheet may store less than it was given. Two texts
    // that differ only in the part cut off send no signal.
    const QString now = identifier();
    if (now != before)
        Q_EMIT identifierChanged(now);
}

void SheetDocument::setFileName(const QString& path)
{
    if (path == m_sheet.CurrentFileName)
        return;
    m_sheet.CurrentFileName = path;
    Q_EMIT fileNameChanged(path);
}

void SheetDocument::setSavedToDisk(bool saved)
{
    setChangeState(saved, m_sheet.SavedToReceiver);
}

void SheetDocument::setSavedToReceiver(bool saved)
{
    // Passing the other flag along unchanged lets one function do the comparing and signalling for
    // both.
    setChangeState(m_sheet.SavedToDisk, saved);
}

void SheetDocument::setChangeState(bool savedToDisk, bool savedToReceiver)
{
    if (savedToDisk == m_sheet.SavedToDisk && savedToReceiver == m_sheet.SavedToReceiver)
        return;
    m_sheet.SavedToDisk = savedToDisk;
    m_sheet.SavedToReceiver = savedToReceiver;
    Q_EMIT changeStateChanged(savedToDisk, savedToReceiver);
}

void SheetDocument::setSecurity(const SecuritySettings& security)
{
    if (security == m_security)
        return;
    m_security = security;
    Q_EMIT securityChanged(m_security);
}

SheetSnapshot SheetDocument::snapshot() const
{
    // The two copy locks live in m_security, not in the sheet, so they are handed in. restore()
    // does not put them back into m_security.
    return m_sheet.snapshot(m_security.adminCopyLock, m_security.globalCopyLock);
}

bool SheetDocument::readFile(const QString& path, bool* newerVersion)
{
    const QString before = identifier();
    QelFileReader reader;
    reader.setRegularFilesOnly(true);
    // The reader never touches the flags or the file name; it may still
    // have filled part of the sheet when it fails, and that part is shown.
    const bool read = reader.read(path, m_sheet);
    m_error = reader.errorString();
    // Runs after a failed read too, as the sheet may already hold part of the file.
    announceWhole(before);
    // A failed read gives false here, whatever version the reader met.
    if (newerVersion)
        *newerVersion = read && reader.newerVersion();
    return read;
}

bool SheetDocument::writeFile(const QString& path)
{
    m_error.clear();
    return QelFileWriter::write(path, m_sheet, &m_error);
}

void SheetDocument::changeWhole(const std::function<void(SettingsSheet&)>& change)
{
    const QString before = identifier();
    const QString fileBefore = m_sheet.CurrentFileName;
    const bool disk = m_sheet.SavedToDisk;
    const bool receiver = m_sheet.SavedToReceiver;
    // The callback gets the sheet itself and may overwrite all of it, for example by assigning
    // another sheet. Hence the copies taken above and put back below.
    change(m_sheet);
    // The flags and the file name have operations of their own.
    m_sheet.CurrentFileName = fileBefore;
    m_sheet.SavedToDisk = disk;
    m_sheet.SavedToReceiver = receiver;
    // Announced last, so that a directly connected slot already sees the flags and file name put
    // back.
    announceWhole(before);
}

void SheetDocument::restore(const SheetSnapshot& snapshot)
{
    const QString before = identifier();
    const QString fileBefore = m_sheet.CurrentFileName;
    m_sheet.restore(snapshot);
    announceWhole(before);
    // A snapshot can bring back another file name, which announceWhole() does not cover.
    if (m_sheet.CurrentFileName != fileBefore)
        Q_EMIT fileNameChanged(m_sheet.CurrentFileName);
}

void SheetDocument::startHistory()
{
    m_history.Start(HistoryKind::EmptySheet, historyDescription(HistoryKind::EmptySheet));
    Q_EMIT historyChanged();
}

void SheetDocument::recordStep(HistoryKind kind, const QByteArray& payload)
{
    if (isHistoryKind(int(kind))) {
        const QString description = historyDescription(kind);
        m_history.Record(kind, description, payload);
        // Sent after the step is in the history, so a listener that looks there finds it.
        Q_EMIT stepRecorded(int(kind), description);
    }
    Q_EMIT historyChanged();
}

std::optional<History::Restored> SheetDocument::undo(QString* description)
{
    // A negative result means there is no step to go back to; the history has not moved, so no
    // signal is sent. Otherwise it is the step that is now current, whose state is built next.
    const int top = m_history.Undo(description);
    if (top < 0)
        return std::nullopt;
    std::optional<History::Restored> state(m_history.restoreTo(top));
    Q_EMIT historyChanged();
    return state;
}

std::optional<History::Restored> SheetDocument::redo(QString* description)
{
    const int top = m_history.Redo(description);
    if (top < 0)
        return std::nullopt;
    // The state is taken before the signal, so a slot that moves the history again cannot change
    // what this call returns.
    std::optional<History::Restored> state(m_history.restoreTo(top));
    Q_EMIT historyChanged();
    return state;
}
