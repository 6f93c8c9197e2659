#include "gui/app/UnsavedChangesGuard.h"

#include <QAction>

#include "core/sheet/SheetDocument.h"
#include "gui/dialogs/Dialogs.h"
#include "gui/widgets/FloatingWindows.h"
#include "gui/widgets/ProgramName.h"

namespace {

QString diskQuestion()
{
    return QStringLiteral("Nie zapisano zmian na dysk. Czy chcesz zapisać zmiany na dysk?");
}

QString receiverQuestion()
{
    return QStringLiteral("Nie zapisano zmian do pamięci EEPROM. Czy chcesz zapisać zmiany do EEPROM?");
}

} // namespace

UnsavedChangesGuard::UnsavedChangesGuard(SheetDocument& document, QWidget* parent, QAction* saveFile,
                                         QAction* saveChip, const FloatingWindows& windows)
    : m_document(document), m_parent(parent), m_saveFile(saveFile), m_saveChip(saveChip), m_windows(windows)
{
}

int UnsavedChangesGuard::ask(const QString& text)
{
    return Dialogs::current().messageBox(m_parent, text, programName(),
                                         Mb::YesNoCancel | Mb::IconWarning | Mb::DefButton3);
}

bool UnsavedChangesGuard::anythingUnsaved() const
{
    return !m_document.savedToDisk() || !m_document.savedToReceiver();
}

bool UnsavedChangesGuard::askBeforeReplacing()
{
    if (!m_document.savedToDisk()) {
        const int answer = ask(diskQuestion());
        if (answer == MbResult::Cancel)
            return false;
        if (answer == MbResult::Yes)
            m_saveFile->trigger();
    }
    if (!m_document.savedToReceiver()) {
        const int answer = ask(receiverQuestion());
        if (answer == MbResult::Cancel)
            return false;
        if (answer == MbResult::Yes)
            m_saveChip->trigger();
    }
    return true;
}

UnsavedChangesGuard::Outcome UnsavedChangesGuard::askBeforeClosing()
{
    if (!m_document.savedToDisk()) {
        const int answer = ask(diskQuestion());
        if (answer == MbResult::Cancel)
            return Outcome::Stop;
        if (answer == MbResult::Yes) {
            m_saveFile->trigger();
            if (!m_document.savedToDisk())
                return Outcome::Stop; // cancelled or failed
        }
    }
    // With no receiver to take the write (none connected, or no access) Yes
    // could do nothing: the question is not asked. A running write still asks.
    if (m_document.savedToReceiver() || (!m_saveChip->isEnabled() && !m_windows.progressVisible()))
        return Outcome::GoOn;
    const int answer = ask(receiverQuestion());
    if (answer == MbResult::Cancel)
        return Outcome::Stop;
    if (answer == MbResult::No)
        return Outcome::GoOn;
    m_document.setSavedToDisk(true);
    m_saveChip->trigger();
    if (m_windows.progressVisible())
        return Outcome::WriteRunning;
    return m_document.savedToReceiver() ? Outcome::GoOn : Outcome::Stop;
}
