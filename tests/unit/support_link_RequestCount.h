#pragma once

#include <cstdint>
#include <vector>

#include "core/link/FrameCodec.h"

// How many request frames of one kind (C, S, L, ...) the link wrote: the
// bytes are walked frame by frame, so a payload that happens to hold "OV"
// is never counted as a frame of its own.
inline int RequestCount(const std::vector<std::uint8_t>& written, char kind)
{
    int count = 0;
    std::size_t i = 0;
    while (i + 2 < written.size()) {
        const std::size_t length = FrameCodec::RequestLength(written[i + 2]);
        if (written[i] == FrameCodec::Mark0 && written[i + 1] == FrameCodec::Mark1 && length > 0) {
            count += written[i + 2] == std::uint8_t(kind) ? 1 : 0;
            i += length;
        } else {
            ++i; // the wake-up byte
        }
    }
    return count;
}
