/*
 * Holds the checks on a new PIN and on the firmware version, and ties the shared lengths to those
 * of the stored types at compile time, so a change on one side alone does not build.
 */
#include "core/edit/ReceiverLimits.h"

#include <algorithm>

#include "core/link/ReceiverImage.h"
#include "core/sheet/FixedText.h"

namespace ReceiverLimits {

// The stored forms hold exactly what the receiver and the sheet accept.
static_assert(ReceiverImage::PinLength == PinLength);
static_assert(DescriptionText::maxLength == DescriptionLength);
static_assert(ChannelText::maxLength == ChannelDescriptionLength);

bool isPin(QStringView text)
{
    return text.size() == PinLength &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

PinProblem checkNewPin(const QString& pin, const QString& repeat)
{
    if (pin.size() < PinLength)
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
    // Both parts fold into one number: 2.6 gives 2006 and fails, 2.7 gives 2007 and passes, 3.0
    // gives 3000.
    return version.Major * 1000 + version.Minor >= 2007;
}

} // namespace ReceiverLimits
