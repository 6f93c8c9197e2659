#pragma once

#include <QString>

// The receiver's PIN and copy locks as the sheet wants them: the user's
// changes land here first and reach the receiver through its settings block.
struct SecuritySettings
{
    bool pinRequired = false;
    QString pin; // five digits when set; empty leaves the receiver's own digits
    bool globalCopyLock = false;
    bool adminCopyLock = false;

    bool operator==(const SecuritySettings&) const = default;
    // The two locks are never on together: ReceiverLimits::switchLock.
};
