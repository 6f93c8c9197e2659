#pragma once

#include <QString>

#include "core/link/ReceiverImage.h"

struct SimOptions;

// The receiver's memory at start: from --memory, --qel or --random, else an
// empty receiver with the channels' default times.
namespace SimMemory {

bool initial(const SimOptions& options, ReceiverImage* image, QString* error);

// The memory file form: the 7072 bytes as they are.
bool load(const QString& path, ReceiverImage* image, QString* error);
bool save(const QString& path, const ReceiverImage& image, QString* error);

// One line of 64 hex digits for each of the 221 blocks.
QByteArray hexDump(const ReceiverImage& image);

} // namespace SimMemory
