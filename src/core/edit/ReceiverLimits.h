#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>

#include "core/link/FirmwareVersion.h"

// What the receiver accepts, in one place for the window, the command line,
// the file readers and the history's replay, so all of them refuse and
// change exactly the same things.
namespace ReceiverLimits {

// The PIN: five digits, first typed first.
inline constexpr int PinLength = 5;
// A channel's relay time in tenths of a second: 0 is bistable, 1 .. this monostable.
inline constexpr std::uint16_t MaxTimeTenths = 65535;
// The texts the sheet keeps beside the receiver's numbers (characters).
inline constexpr int DescriptionLength = 255; // a remote's description, the identifier
inline constexpr int ChannelDescriptionLength = 200;

// Exactly PinLength characters '0'..'9'.
bool isPin(QStringView text);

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

// The receiver holds at most one of its two copy locks: switching one on
// switches the other off.
template <typename Flag> void switchLock(bool on, Flag& lock, Flag& otherLock)
{
    lock = on;
    if (on)
        otherLock = false;
}

} // namespace ReceiverLimits
