#include "core/edit/SyncState.h"

#include <QString>

#include "core/language/Texts.h"

QString SyncStatusText(SyncState state, bool savedToDisk)
{
    switch (state) {
    case SyncState::InStep:
        return {};
    case SyncState::Differs:
        return Texts::text(savedToDisk ? 536 : 538);
    case SyncState::Unknown:
        return Texts::text(savedToDisk ? 537 : 539);
    }
    return {};
}

QString SyncBarText(SyncState state)
{
    switch (state) {
    case SyncState::InStep:
        return {};
    case SyncState::Differs:
        return Texts::text(531);
    case SyncState::Unknown:
        return Texts::text(532);
    }
    return {};
}
