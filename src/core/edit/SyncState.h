#pragma once

#include <QObject>

// Whether the sheet and the connected receiver agree.
namespace Sync {
Q_NAMESPACE

enum class State
{
    // The receiver holds what the sheet holds of everything it keeps, or
    // differs from it only by the user's own edits on their way there.
    InStep,
    // The sheet holds what the receiver does not: a file or a merge whose
    // write was declined, an undo or redo across a read, a load or a merge,
    // an edit made while no receiver was connected or autosave was off.
    Differs,
    // A whole or block write was cut short or failed, or the receiver was
    // reconnected while one ran: what the receiver holds now is not known.
    Unknown,
};
Q_ENUM_NS(State)

} // namespace Sync

using SyncState = Sync::State;

class QString;

// The change-state panel's text while the sheet is not in step (empty when
// it is: the saved-or-not text shows then), and the bar's sentence.
QString SyncStatusText(SyncState state, bool savedToDisk);
QString SyncBarText(SyncState state);
