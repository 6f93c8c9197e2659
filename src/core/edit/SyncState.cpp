/*
 * Turns a sync state into user-visible text by picking a numbered entry from the language texts.
 */
#include "core/edit/SyncState.h"

#include <QString>

#include "core/language/Texts.h"

// An unsaved file adds 2 to the number: Unknown gives 701 when saved to disk, 703 when not.
QString SyncStatusText(SyncState state, bool savedToDisk)
{
    switch (state) {
    case SyncState::InStep:
        return {};
    case SyncState::Differs:
        return Texts::text(savedToDisk ? 700 : 702);
    case SyncState::Unknown:
        return Texts::text(savedToDisk ? 701 : 703);
    }
    return {};
}

QString SyncBarText(SyncState state)
{
    switch (state) {
    case SyncState::InStep:
        return {};
    case SyncState::Differs:
        return Texts::text(695);
    case SyncState::Unknown:
        return Texts::text(696);
    }
    // Reached only by a value outside the three states, which shows nothing, as in step.
    return {};
}
