#include "cli/MemoryComparison.h"

#include <algorithm>

#include "core/link/ReceiverImage.h"

namespace MemoryComparison {

QStringList differences(const ReceiverImage& written, const ReceiverImage& readBack)
{
    // Each plane of 704 one-byte records fills 22 blocks, 32 slots a block.
    constexpr int blocksPerPlane = ReceiverImage::SlotCount / ReceiverImage::BlockSize;
    QStringList lines;
    for (int b = 0; b < ReceiverImage::BlockCount; ++b) {
        const int plane = (b - 1) / blocksPerPlane;
        if (b > 0 && plane >= FirstCounterPlane && plane <= LastCounterPlane)
            continue;
        if (std::ranges::equal(written.block(b), readBack.block(b)))
            continue;
        if (b == 0) {
            lines << QStringLiteral("block 0 (settings) differs");
            continue;
        }
        const int firstSlot = (b - 1) % blocksPerPlane * ReceiverImage::BlockSize;
        lines << QStringLiteral("block %1 (slots %2-%3) differs")
                     .arg(b)
                     .arg(firstSlot)
                     .arg(firstSlot + ReceiverImage::BlockSize - 1);
    }
    return lines;
}

} // namespace MemoryComparison
