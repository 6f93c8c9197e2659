#include "gui/sheet/RemoteGridCommands.h"

#include <QAction>

#include "core/sheet/HistoryPayload.h"
#include "core/sheet/SheetDocument.h"
#include "gui/app/ProgramName.h"
#include "gui/dialogs/Dialogs.h"
#include "gui/dialogs/MessageBoxFlags.h"
#include "gui/link/ReceiverActivity.h"
#include "gui/sheet/RemoteGridInput.h"
#include "gui/sheet/SheetPage.h"

namespace {

const unsigned Question = Mb::YesNo | Mb::DefButton2;

} // namespace

RemoteGridCommands::RemoteGridCommands(const Parts& parts, QObject* parent) : QObject(parent), m_parts(parts)
{
    setObjectName(QStringLiteral("RemoteGridCommands"));
}

bool RemoteGridCommands::connected() const
{
    return !m_parts.activity.connectedPort.isEmpty();
}

int RemoteGridCommands::currentSlot() const
{
    return m_parts.input.currentSlot();
}

QList<int> RemoteGridCommands::markedSlots() const
{
    return m_parts.document.markedSlots();
}

void RemoteGridCommands::openEditor(bool tickAddNext)
{
    if (m_parts.openEditor)
        m_parts.openEditor(tickAddNext);
}

void RemoteGridCommands::warn(const QString& text)
{
    Dialogs::current().messageBox(&m_parts.window, text, programName(), Mb::Ok | Mb::IconWarning);
}

int RemoteGridCommands::askWarning(const QString& text)
{
    return Dialogs::current().messageBox(&m_parts.window, text, programName(), Question | Mb::IconWarning);
}

void RemoteGridCommands::afterSlotsChanged(int first, int second)
{
    SheetDocument& document = m_parts.document;
    document.setSavedToDisk(false);
    if (!m_parts.autosaveApplies || !m_parts.autosaveApplies()) {
        document.setSavedToReceiver(false);
        return;
    }
    const bool sent = second < 0 ? m_parts.writeRemote && m_parts.writeRemote(first)
                                 : m_parts.writeRemotes && m_parts.writeRemotes(first, second);
    // A write that never left leaves the receiver behind the sheet.
    if (!sent)
        document.setSavedToReceiver(false);
}

void RemoteGridCommands::afterSheetChanged()
{
    // Not saved there until the whole write has completed, which says so
    // itself; a failed or cancelled write leaves it so.
    m_parts.document.setSavedToReceiver(false);
    if (m_parts.autosaveApplies && m_parts.autosaveApplies() && m_parts.writeAll)
        m_parts.writeAll();
}

void RemoteGridCommands::PopupMenuRemotePopup()
{
    SheetDocument& document = m_parts.document;
    SheetPage& page = m_parts.page;
    const QList<int> marked = markedSlots();
    qsizetype m = marked.size();
    qsizetype k = 0;
    for (int slot : marked)
        if (!document.remote(slot).isEmpty())
            ++k;
    const int current = currentSlot();
    page.MenuSwapItems->setEnabled(m == 2 || (m == 1 && current != marked.first()));
    // A single mark is the row's own business: the menu works on the current row.
    if (m == 1) {
        document.setMarked(current, false);
        m = 0;
    }
    page.MenuPaste->setEnabled(m_parts.clipboardHoldsRemotes && m_parts.clipboardHoldsRemotes());
    const RemoteRecord& r = document.remote(current);
    const bool currentMarked = r.Marked != 0;
    if (currentMarked) {
        page.MenuRemoteEdit->setText(QStringLiteral("Edycja zaznaczonych pilotów"));
        page.MenuRemoteDel->setText(QStringLiteral("Usuń zaznaczone piloty"));
        if (m > 0) {
            page.MenuRemoteAdd->setEnabled(false);
            page.MenuRemoteEdit->setEnabled(k > 0);
            page.MenuRemoteDel->setEnabled(k > 0);
        }
    } else {
        page.MenuRemoteEdit->setText(QStringLiteral("Edycja pilota"));
        page.MenuRemoteDel->setText(QStringLiteral("Usuń pilota"));
        const bool occupied = !r.isEmpty();
        page.MenuRemoteAdd->setEnabled(!occupied && connected());
        page.MenuRemoteEdit->setEnabled(occupied);
        page.MenuRemoteDel->setEnabled(occupied);
    }
    page.MenuMark->setEnabled(!currentMarked);
    page.MenuUnmark->setEnabled(currentMarked);
}

void RemoteGridCommands::MenuSwapItemsClick()
{
    const QList<int> marked = markedSlots();
    if (marked.isEmpty())
        return;
    const int i = marked[0];
    const int j = marked.size() > 1 ? marked[1] : currentSlot();
    if (i == j)
        return;
    SheetDocument& document = m_parts.document;
    const RemoteRecord first = document.remote(i);
    document.setRemote(i, document.remote(j));
    document.setRemote(j, first);
    document.recordStep(HistoryKind::RemoteSwap, HistoryPayload::swap(i, j));
    afterSlotsChanged(i, j);
}

void RemoteGridCommands::deleteSlots(const QList<int>& slots)
{
    for (int slot : slots)
        m_parts.document.clearSlot(slot);
    m_parts.document.recordStep(HistoryKind::RemoteDelete, HistoryPayload::slotList(slots));
}

void RemoteGridCommands::MenuRemoteDelClick()
{
    SheetDocument& document = m_parts.document;
    const int current = currentSlot();
    QList<int> marked = markedSlots();
    if (marked.isEmpty() && !document.remote(current).isEmpty()) {
        document.setMarked(current, true);
        marked = {current};
    }
    qsizetype occupied = 0;
    for (int slot : marked)
        if (!document.remote(slot).isEmpty())
            ++occupied;

    if (marked.size() > 1) {
        if (occupied == 0) {
            // Marks on empty rows only, but a remote under the cursor: the
            // user meant something else, so nothing is said.
            if (document.remote(current).isEmpty())
                warn(QStringLiteral("Wybierz w arkuszu pilot do usunięcia"));
            return;
        }
        if (askWarning(QStringLiteral("Czy na pewno usunąć zaznaczone piloty z arkusza?")) != MbResult::Yes)
            return;
        deleteSlots(marked);
        document.setSavedToDisk(false);
        afterSheetChanged();
        return;
    }
    if (occupied > 0) {
        if (askWarning(QStringLiteral("Czy na pewno usunąć wybranego pilota z arkusza?")) != MbResult::Yes)
            return;
        // With one mark away from the cursor, the marked remote is the one
        // the question was about.
        const int slot = marked.first();
        deleteSlots({slot});
        afterSlotsChanged(slot);
        return;
    }
    warn(QStringLiteral("Wybierz w arkuszu pilot do usunięcia"));
}

void RemoteGridCommands::MenuRemoteClick()
{
    if (!m_parts.activity.idle())
        return;
    openEditor(m_parts.document.remote(currentSlot()).isEmpty());
}

void RemoteGridCommands::ToolButtonRemoteAddClick()
{
    if (!connected())
        return;
    if (!m_parts.document.remote(currentSlot()).isEmpty()) {
        warn(QStringLiteral("Wybierz pusty wiersz w arkuszu do wpisania pilota"));
        return;
    }
    MenuRemoteClick();
}

void RemoteGridCommands::ToolButtonRemoteEditClick()
{
    if (m_parts.document.remote(currentSlot()).isEmpty()) {
        warn(QStringLiteral("Wybierz w arkuszu pilot do edycji"));
        return;
    }
    MenuRemoteClick();
}

void RemoteGridCommands::StringGridRemoteEnterKey()
{
    if (connected() && m_parts.activity.idle())
        openEditor(false);
}

void RemoteGridCommands::StringGridRemoteDblClick()
{
    const bool link = connected();
    if (!link && m_parts.document.remote(currentSlot()).isEmpty())
        return;
    if (!m_parts.activity.idle())
        return;
    openEditor(link);
}

void RemoteGridCommands::ToolButtonKasujClick()
{
    const QString caption = QStringLiteral("Wymazanie arkusza");
    const bool autosaveOn = m_parts.autosaveOn && m_parts.autosaveOn();
    const QString text =
        autosaveOn ? QStringLiteral("Na pewno mają zostać wymazane wszystkie dane z arkusza i odbiornika?")
                   : QStringLiteral("Na pewno wymazać piloty z arkusza?\n\nNie spowoduje to usuniecia danych "
                                    "z pamieci odbiornika.");
    Dialogs& dialogs = Dialogs::current();
    if (dialogs.messageBox(&m_parts.window, text, caption, Question | Mb::IconQuestion) != MbResult::Yes)
        return;
    const bool channels =
        dialogs.messageBox(&m_parts.window,
                           QStringLiteral("Czy przywrócić także ustawienia fabryczne kanałów?"), caption,
                           Question | Mb::IconQuestion) == MbResult::Yes;
    SheetDocument& document = m_parts.document;
    document.clear(true, channels);
    if (m_parts.clearImage)
        m_parts.clearImage(channels);
    document.recordStep(HistoryKind::ClearSheet, HistoryPayload::clearSheet(channels));
    // An empty sheet counts as saved; with autosave only once the receiver
    // has taken it.
    const bool write = m_parts.autosaveApplies && m_parts.autosaveApplies();
    document.setChangeState(true, !write);
    if (write && m_parts.writeAll)
        m_parts.writeAll();
}

void RemoteGridCommands::ToolButtonReductionClick()
{
    if (askWarning(QStringLiteral("Na pewno chcesz kompaktować bazę?")) != MbResult::Yes)
        return;
    SheetDocument& document = m_parts.document;
    std::array<RemoteRecord, SettingsSheet::RemoteCount> remotes = document.sheet().Remotes;
    bool moved = false;
    int next = 0; // no occupied slot lies between the gap being filled and this one
    for (int i = 0; i < SettingsSheet::RemoteCount; ++i) {
        if (!remotes[std::size_t(i)].isEmpty())
            continue;
        next = qMax(next, i + 1);
        while (next < SettingsSheet::RemoteCount && remotes[std::size_t(next)].isEmpty())
            ++next;
        if (next >= SettingsSheet::RemoteCount)
            break;
        remotes[std::size_t(i)] = remotes[std::size_t(next)];
        remotes[std::size_t(next)].clear();
        moved = true;
    }
    if (!moved)
        return;
    document.changeWhole([&remotes](SettingsSheet& sheet) { sheet.Remotes = remotes; });
    document.recordStep(HistoryKind::Compaction, HistoryPayload::allRemotes(remotes));
    document.setSavedToDisk(false);
    afterSheetChanged();
}
