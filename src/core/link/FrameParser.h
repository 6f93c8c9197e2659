#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/link/AnswerFrame.h"

// Cuts answer frames out of the bytes received, with resynchronisation:
// - bytes before a start mark "OV" are dropped; a buffer without a mark keeps
//   only its last byte (it may be the first half of a mark);
// - a mark followed by a byte that is no answer command is dropped and the
//   search goes on, so the receiver can never stall the parser;
// - a frame that fails its checksum empties the whole buffer.
// Holds at most Capacity bytes; never allocates.
class FrameParser
{
public:
    static constexpr std::size_t Capacity = 256;

    enum class Result
    {
        None,        // no complete frame (wait for more bytes)
        Good,        // frame copied out and removed from the buffer
        BadChecksum, // frame copied out; the buffer was emptied
    };

    // Room left for appending.
    std::size_t space() const { return Capacity - m_count; }
    std::size_t count() const { return m_count; }
    const std::uint8_t* data() const { return m_buffer.data(); }

    // Appends at most space() bytes; returns how many were taken.
    std::size_t append(const std::uint8_t* bytes, std::size_t size);

    // Takes the next frame out of the buffer into *frame (its length into *length).
    Result next(AnswerFrame* frame, std::size_t* length);

    void clear() { m_count = 0; }

private:
    void drop(std::size_t n);

    std::array<std::uint8_t, Capacity> m_buffer{};
    std::size_t m_count = 0;
};
