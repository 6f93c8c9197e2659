#include "gui/app/UnsavedChangesGuard.h"

#include <QAction>

#include "core/edit/SheetEdits.h"
#include "core/language/Texts.h"
#include "core/sheet/SheetDocument.h"
#include "gui/dialogs/Dialogs.h"
#include "gui/widgets/FloatingWindows.h"
#include "gui/widgets/ProgramName.h"

namespace {

// Each place that asks has its own copy of the two questions in the language
// files: replacing from the receiver, from a file, by a search, and closing.
int diskQuestion(UnsavedChangesGuard::Replacing by)
{
    switch (by) {
    case UnsavedChangesGuard::Replacing::FromReceiver:
        return 67;
    case UnsavedChangesGuard::Replacing::FromFile:
        return 73;
    case UnsavedChangesGuard::Replacing::BySearch:
        return 89;
    }
    return 73;
}

constexpr int ClosingDiskQuestion = 84;
constexpr int ClosingReceiverQuestion = 85;

} // namespace

UnsavedChangesGuard::UnsavedChangesGuard(const SheetDocument& document, SheetEdits& edits, QWidget* parent,
                                         QAction* saveFile, QAction* saveChip, const FloatingWindows& windows)
    : m_document(document), m_edits(edits), m_parent(parent), m_saveFile(saveFile), m_saveChip(saveChip),
      m_windows(windows)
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

bool UnsavedChangesGuard::askBeforeReplacing(Replacing by)
{
    if (!m_document.savedToDisk()) {
        const int answer = ask(Texts::text(diskQuestion(by)));
        if (answer == MbResult::Cancel)
            return false;
        if (answer == MbResult::Yes)
            m_saveFile->trigger();
    }
    if (!m_document.savedToReceiver()) {
        // The receiver's question follows its disk question by one entry.
        const int answer = ask(Texts::text(diskQuestion(by) + 1));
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
        const int answer = ask(Texts::text(ClosingDiskQuestion));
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
    const int answer = ask(Texts::text(ClosingReceiverQuestion));
    if (answer == MbResult::Cancel)
        return Outcome::Stop;
    if (answer == MbResult::No)
        return Outcome::GoOn;
    m_edits.setSavedToDisk(true);
    m_saveChip->trigger();
    if (m_windows.progressVisible())
        return Outcome::WriteRunning;
    return m_document.savedToReceiver() ? Outcome::GoOn : Outcome::Stop;
}
