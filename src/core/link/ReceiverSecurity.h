#pragma once

#include <QString>

#include "core/link/FirmwareVersion.h"

// The rules of the receiver's PIN and copy locks, shared by the window and
// the command line so both refuse and change exactly the same things.
namespace ReceiverSecurity {

enum class PinProblem
{
    None,
    TooShort, // fewer than five characters
    AllZeros, // reads as the number 0 (a text that is no number counts as 0)
    Mismatch, // the repeated PIN differs
};

// Checks a new PIN and its repetition, in the order the PIN dialog does.
PinProblem checkNewPin(const QString& pin, const QString& repeat);

// The administrative lock exists from firmware 2.7 on; an unknown version
// counts as older.
bool adminLockSupported(const FirmwareVersion& version);

} // namespace ReceiverSecurity
