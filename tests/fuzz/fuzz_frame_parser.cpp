// Any bytes from the line, in any pieces: the parser and the link's answer
// handling must not crash, must not stall, and must not queue more frames than
// could have arrived.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>

#include "core/link/FrameParser.h"
#include "core/link/Qel_Orv_Wr727Tx.h"
#include "support/FakeClock.h"

namespace {

// A line that delivers the fuzz input in pieces and swallows every write.
class FuzzPort : public SerialPort
{
public:
    // The queue is borrowed and must outlive the port; FuzzLink() declares it before the link for
    // that reason.
    explicit FuzzPort(std::deque<std::uint8_t>* incoming) : m_incoming(incoming) {}

    bool open(const QString&, SerialPortError*) override { return m_open = true; }
    bool configure() override { return true; }
    bool close() override
    {
        m_open = false;
        return true;
    }
    bool isOpen() const override { return m_open; }
    // Hands over at most m_piece bytes and returns 0 at once when the input has run out; the
    // timeout is ignored.
    std::int64_t read(std::uint8_t* buffer, std::size_t capacity, int) override
    {
        std::size_t n = 0;
        while (n < capacity && n < m_piece && !m_incoming->empty()) {
            buffer[n++] = m_incoming->front();
            m_incoming->pop_front();
        }
        return std::int64_t(n);
    }
    std::int64_t write(const std::uint8_t*, std::size_t size) override { return std::int64_t(size); }
    bool purge() override { return true; }
    bool outputQueueEmpty() override { return true; }
    bool waitForWritten(int) override { return true; }
    void wakeUp() override {}

    std::size_t m_piece = 1;

private:
    std::deque<std::uint8_t>* m_incoming;
    bool m_open = false;
};

// Counts the "OV" pairs, the upper bound both checks use for the number of frames. Writing i + 1 <
// size keeps empty input from wrapping below zero.
std::size_t CountMarks(const std::uint8_t* data, std::size_t size)
{
    std::size_t marks = 0;
    for (std::size_t i = 0; i + 1 < size; ++i)
        marks += data[i] == 'O' && data[i + 1] == 'V';
    return marks;
}

void FuzzParser(const std::uint8_t* data, std::size_t size)
{
    FrameParser parser;
    AnswerFrame frame;
    std::size_t frames = 0;
    std::size_t offset = 0;
    // The first byte picks a piece of 1 to 40 bytes and is still parsed as input: 79 gives 79 % 40
    // + 1 = 40.
    std::size_t piece = size > 0 ? data[0] % 40 + 1 : 1;
    while (offset < size) {
        // The offset moves only by what the parser took, so refused bytes are offered again once
        // the loop below has drained it.
        offset += parser.append(data + offset, std::min(piece, size - offset));
        std::size_t length = 0;
        // Every result but None takes at least a frame out: the loop is bounded.
        for (std::size_t guard = 0;; ++guard) {
            if (guard > FrameParser::Capacity)
                std::abort();
            const auto result = parser.next(&frame, &length);
            if (result == FrameParser::Result::None)
                break;
            if (length < 4 || length > AnswerFrame::Capacity)
                std::abort();
            ++frames;
        }
        if (parser.count() > FrameParser::Capacity)
            std::abort();
    }
    if (frames > CountMarks(data, size))
        std::abort();
}

// Plays the input to a whole link over a FuzzPort. The same bytes also steer the run: piece size,
// clock and when answers are popped.
void FuzzLink(const std::uint8_t* data, std::size_t size)
{
    FakeClock clock;
    std::deque<std::uint8_t> incoming(data, data + size);
    FuzzPort* port = nullptr;
    Qel_Orv_Wr727Tx link(
        [&]() -> std::unique_ptr<SerialPort> {
            auto p = std::make_unique<FuzzPort>(&incoming);
            // The link owns the port; this pointer only lets the loop change m_piece, so the
            // factory must have run before polling starts.
            port = p.get();
            return p;
        },
        &clock);
    link.SetManualPolling(true);
    if (!link.Open(QStringLiteral("fuzz")))
        std::abort();
    if (size > 1 && data[1] & 1)
        link.StartReadAll();
    std::size_t popped = 0;
    std::size_t steps = 0;
    // The step limit ends the run even if the link stops reading. Empty input never enters the
    // loop, so steps % size cannot divide by zero.
    while (!incoming.empty() && steps < 4 * size + 16) {
        const std::uint8_t control = data[steps % size];
        // A control byte of 200 gives pieces of 16 bytes, moves the clock by 0 and, with its high
        // bit set, pops an answer.
        port->m_piece = control % 37 + 1;
        link.PollStep();
        clock.advance(control % 50);
        if (control & 0x80 && link.PopAnswer())
            ++popped;
        ++steps;
    }
    link.PollStep();
    // Answers already popped count as well, otherwise early pops would hide surplus frames.
    if (popped + link.QueuedAnswers() > CountMarks(data, size))
        std::abort();
    while (const AnswerFrame* f = link.PopAnswer()) {
        // Slots run from 0 to 703, so a 'T' answer beyond that must not reach the queue.
        if (f->command() == 'T' && f->slot() >= 704)
            std::abort();
    }
    link.Close();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzParser(data, size);
    FuzzLink(data, size);
    return 0;
}
