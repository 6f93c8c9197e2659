/*
 * Judges a newly entered PIN and tells from the firmware version whether the administrative lock
 * is available.
 */
#include "core/link/ReceiverSecurity.h"

namespace ReceiverSecurity {

PinProblem checkNewPin(const QString& pin, const QString& repeat)
{
    if (pin.size() < 5)
        return PinProblem::TooShort;
    bool number = false;
    const qlonglong value = pin.toLongLong(&number);
    if (!number || value == 0)
        return PinProblem::AllZeros;
    if (repeat != pin)
        return PinProblem::Mismatch;
    return PinProblem::None;
}

bool adminLockSupported(const FirmwareVersion& version)
{
    // Version 2.7 becomes 2007 and passes; 1.15 becomes 1015 and does not.
    return version.Major * 1000 + version.Minor >= 2007;
}

} // namespace ReceiverSecurity
