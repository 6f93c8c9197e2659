#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "core/link/SerialPort.h"
#include "core/time/Clock.h"

class ReceiverModel;

// The far end of an in-memory serial line: what the link wrote, what it will
// read, and switches for the failures a real port can show. Optionally a
// ReceiverModel answers every write at once.
struct MemoryLine
{
    std::mutex mutex;
    std::condition_variable cv;
    std::deque<std::uint8_t> incoming; // the link reads these
    // Bytes on their way, each with the time it arrives; the line keeps its
    // order, so nothing overtakes a late answer.
    std::deque<std::pair<std::int64_t, std::vector<std::uint8_t>>> delayed;
    const Clock* clock = nullptr;      // for delays; nullptr = SteadyClock
    std::vector<std::uint8_t> written; // everything the link wrote, in order
    ReceiverModel* model = nullptr;
    bool holdAnswers = false; // model answers are swallowed (a silent line)

    SerialPortError::Kind openFailure = SerialPortError::Kind::None;
    bool failWrites = false;
    bool emptyWrites = false; // writes take nothing
    bool failReads = false;
    bool failClose = false;

    int opens = 0;
    int closes = 0;
    int purges = 0;
    int configures = 0;
    bool isOpen = false;
    bool wake = false;

    void push(const std::vector<std::uint8_t>& bytes, int delayMs = 0);
    // Moves what has arrived by now to incoming; mutex held. The next arrival, or -1.
    std::int64_t releaseDue();
    std::int64_t nowMs() const;
    std::vector<std::uint8_t> takeWritten();
};

class MemorySerialPort : public SerialPort
{
public:
    explicit MemorySerialPort(std::shared_ptr<MemoryLine> line) : m_line(std::move(line)) {}

    bool open(const QString& systemName, SerialPortError* error) override;
    bool configure() override;
    bool close() override;
    bool isOpen() const override;
    std::int64_t read(std::uint8_t* buffer, std::size_t capacity, int timeoutMs) override;
    std::int64_t write(const std::uint8_t* data, std::size_t size) override;
    bool purge() override;
    bool outputQueueEmpty() override { return true; }
    bool waitForWritten(int) override { return true; }
    void wakeUp() override;

    static SerialPortFactory factory(std::shared_ptr<MemoryLine> line);

private:
    std::shared_ptr<MemoryLine> m_line;
};
