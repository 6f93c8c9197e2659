/*
 * Compares two receiver images block by block, leaving out the counter planes, and words each
 * difference as a line.
 */
#include "cli/MemoryComparison.h"

#include <algorithm>

#include "core/link/ReceiverImage.h"

namespace MemoryComparison {

QStringList differences(const ReceiverImage& written, const ReceiverImage& readBack)
{
    QStringList lines;
    for (int b = 0; b < ReceiverImage::BlockCount; ++b) {
        const int plane = ReceiverImage::planeOfBlock(b);
        // Block 0 holds the settings and is compared whatever plane planeOfBlock() gives for it.
        if (b > 0 && plane >= FirstCounterPlane && plane <= LastCounterPlane)
            continue;
        if (std::ranges::equal(written.block(b), readBack.block(b)))
            continue;
        if (b == 0) {
            lines << QStringLiteral("block 0 (settings) differs");
            continue;
        }
        const int firstSlot = ReceiverImage::firstSlotOfBlock(b);
        // The range includes its last slot, hence the -1: 32 slots from 448 end at 479.
        lines << QStringLiteral("block %1 (slots %2-%3) differs")
                     .arg(b)
                     .arg(firstSlot)
                     .arg(firstSlot + ReceiverImage::BlockSize - 1);
    }
    return lines;
}

} // namespace MemoryComparison
