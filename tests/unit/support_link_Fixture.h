#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/link/FrameCodec.h"
#include "core/link/Qel_Orv_Wr727Tx.h"
#include "support/FakeClock.h"
#include "support_link_MemoryLine.h"

using Bytes = std::vector<std::uint8_t>;

inline Bytes BytesOf(const FrameCodec::Encoded& e)
{
    return Bytes(e.bytes.begin(), e.bytes.begin() + std::ptrdiff_t(e.size));
}

// A link in manual mode on an in-memory line with a fake clock: the test plays
// the receiver byte by byte and steps the worker itself.
class LinkFixture : public ::testing::Test
{
protected:
    LinkFixture() : line(std::make_shared<MemoryLine>()), link(MemorySerialPort::factory(line), &clock)
    {
        link.SetManualPolling(true);
        line->clock = &clock;
    }

    void receive(const FrameCodec::Encoded& frame) { line->push(BytesOf(frame)); }
    void receive(const Bytes& bytes) { line->push(bytes); }
    Bytes written() { return line->takeWritten(); }
    void step() { link.PollStep(); }
    void advance(int ms) { clock.advance(ms); }

    // Open, answer the version request and the PIN check's settings block.
    void connect(int versionByte = 0x27, const std::array<std::uint8_t, 32>& settings = {})
    {
        ASSERT_TRUE(link.Open(QStringLiteral("mem")));
        step();
        receive(FrameCodec::AnswerVersion(false, versionByte >> 4, versionByte & 0x0F));
        step();
        receive(FrameCodec::AnswerBlock(settings));
        step();
        ASSERT_TRUE(link.PinCheckDone());
        written();
        while (link.PopAnswer()) {
        }
    }

    std::vector<char> drainCommands()
    {
        std::vector<char> commands;
        while (const AnswerFrame* f = link.PopAnswer())
            commands.push_back(f->command());
        return commands;
    }

    FakeClock clock;
    std::shared_ptr<MemoryLine> line;
    Qel_Orv_Wr727Tx link;
};
