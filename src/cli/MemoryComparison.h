#pragma once

#include <QStringList>

class ReceiverImage;

// What a verifying write compares: the memory read back against the memory
// written, block by block.
namespace MemoryComparison {

// The first and the last counter plane. The receiver advances a remote's
// counter (and its copy) with every signal, so these bytes may differ
// without any fault and are not compared.
constexpr int FirstCounterPlane = 4;
constexpr int LastCounterPlane = 7;

// One line for each block that differs, in block order: "block 0 (settings)
// differs" or "block 37 (slots 448-479) differs" (slots 0..703, as the
// receiver numbers them). Empty when the receiver holds what was written.
QStringList differences(const ReceiverImage& written, const ReceiverImage& readBack);

} // namespace MemoryComparison
