#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

#include "core/sheet/History.h"
#include "core/sheet/HistoryKind.h"
#include "core/sheet/SecuritySettings.h"
#include "core/sheet/SettingsSheet.h"

// The program's one settings sheet with its change state and file name. Every
// change goes through an operation here, and each operation says exactly what
// it changed, so the grids, the status bar and the title follow by
// themselves. It owns the undo/redo history, and every step is recorded
// and every move of the history made through it.
class SheetDocument : public QObject
{
    Q_OBJECT

public:
    explicit SheetDocument(QObject* parent = nullptr);

    const SettingsSheet& sheet() const { return m_sheet; }
    const RemoteRecord& remote(int slot) const { return m_sheet.Remotes[std::size_t(slot)]; }
    const ChannelRecord& channel(int channel) const { return m_sheet.Channels[std::size_t(channel)]; }
    QString identifier() const { return m_sheet.Identifier.toString(); }
    const QString& fileName() const { return m_sheet.CurrentFileName; }
    bool savedToDisk() const { return m_sheet.SavedToDisk; }
    bool savedToReceiver() const { return m_sheet.SavedToReceiver; }
    // The receiver's PIN and copy locks as the sheet wants them.
    const SecuritySettings& security() const { return m_security; }
    // The sheet with its copy locks, as history steps keep it.
    SheetSnapshot snapshot() const;

    // Clears every slot (remotes), every channel (channels) and always the
    // identifier. The flags and the file name stay; the receiver image's
    // half is the caller's.
    void clear(bool remotes, bool channels);
    // Out-of-range slots and channels are ignored.
    void setRemote(int slot, const RemoteRecord& record);
    void clearSlot(int slot);
    // Marks are no change of the sheet: the flags and the history stay.
    void setMarked(int slot, bool marked);
    // Every slot's mark becomes mark(slot, its mark now); the rows whose mark
    // changed are announced at once.
    void setMarks(const std::function<bool(int slot, bool marked)>& mark);
    // The marked slots, in slot order.
    QList<int> markedSlots() const;
    // Which slots marks may be on (every one when unset): the grid shows
    // only these, so a command on the marked remotes never reaches one the
    // user cannot see. Marks on the others are cleared now and not set again.
    void setMarkable(std::function<bool(int slot)> markable);
    void setChannel(int channel, const ChannelRecord& record);
    // Kept as the sheet stores it (at most 255 characters).
    void setIdentifier(const QString& text);
    void setFileName(const QString& path);
    void setSavedToDisk(bool saved);
    void setSavedToReceiver(bool saved);
    void setChangeState(bool savedToDisk, bool savedToReceiver);
    void setSecurity(const SecuritySettings& security);

    // Reads a settings file into the sheet. What the reader filled before an
    // error stays in the sheet (and is shown); false then, with the reader's
    // text in errorString(). Flags and file name are the caller's.
    bool readFile(const QString& path, bool* newerVersion = nullptr);
    // Writes the sheet; false with errorString() when it could not.
    bool writeFile(const QString& path);
    QString errorString() const { return m_error; }

    // Changes the numbers of the whole sheet at once (a load from the
    // receiver's image, compaction): every row and channel is announced.
    void changeWhole(const std::function<void(SettingsSheet&)>& change);
    // Restores a snapshot's part of the sheet (undo, redo).
    void restore(const SheetSnapshot& snapshot);

    const History& history() const { return m_history; }
    // Starts the history again with its base step, the empty sheet (also
    // done by the constructor).
    void startHistory();
    // Records a finished step with the kind's description; payload in the
    // kind's layout (HistoryPayload). An unknown kind records nothing, but
    // historyChanged still tells the menus to look again.
    void recordStep(HistoryKind kind, const QByteArray& payload = {});
    // Move the history one step back or forward and give the
    // state after the step that is then current; applying it to the sheet
    // and the link is the caller's (restore() for the sheet's part). Undo
    // and redo give nothing when there is no step to move to, and put the
    // step's description into *description.
    std::optional<History::Restored> undo(QString* description = nullptr);
    std::optional<History::Restored> redo(QString* description = nullptr);

Q_SIGNALS:
    void remotesChanged(int first, int last);
    void channelsChanged(int first, int last);
    void identifierChanged(const QString& identifier);
    void changeStateChanged(bool savedToDisk, bool savedToReceiver);
    void fileNameChanged(const QString& path);
    void securityChanged(const SecuritySettings& security);
    void stepRecorded(int kind, const QString& description);
    // The history was started, recorded into or moved.
    void historyChanged();

private:
    void announceWhole(const QString& identifierBefore);

    SettingsSheet m_sheet;
    SecuritySettings m_security;
    std::function<bool(int)> m_markable;
    History m_history;
    QString m_error;
};
