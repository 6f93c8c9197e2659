#include "core/link/FrameParser.h"

#include <algorithm>
#include <cstring>

#include "core/link/FrameCodec.h"

std::size_t FrameParser::append(const std::uint8_t* bytes, std::size_t size)
{
    const std::size_t n = std::min(size, space());
    if (n > 0)
        std::memcpy(m_buffer.data() + m_count, bytes, n);
    m_count += n;
    return n;
}

void FrameParser::drop(std::size_t n)
{
    n = std::min(n, m_count);
    std::memmove(m_buffer.data(), m_buffer.data() + n, m_count - n);
    m_count -= n;
}

FrameParser::Result FrameParser::next(AnswerFrame* frame, std::size_t* length)
{
    for (;;) {
        if (m_count == 0)
            return Result::None;

        // The first start mark; without one only the last byte stays, as it
        // may be the first half of a mark still arriving.
        std::size_t i = 0;
        while (i + 1 < m_count && !(m_buffer[i] == FrameCodec::Mark0 && m_buffer[i + 1] == FrameCodec::Mark1))
            ++i;
        if (i > 0)
            drop(i);
        if (m_count < 3)
            return Result::None;

        const std::size_t n = FrameCodec::FrameLength(m_buffer[2]);
        if (n == 0) {
            // Not an answer we know: skip this mark so a stray "OV" cannot stall the line.
            drop(2);
            continue;
        }
        if (m_count < n)
            return Result::None;

        frame->bytes.fill(0);
        std::memcpy(frame->bytes.data(), m_buffer.data(), n);
        *length = n;
        drop(n);
        if (!FrameCodec::ChecksumOk(frame->bytes.data(), n)) {
            m_count = 0;
            return Result::BadChecksum;
        }
        return Result::Good;
    }
}
