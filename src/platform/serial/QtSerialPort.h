#pragma once

#include <atomic>
#include <memory>

#include "core/link/SerialPort.h"

class QSerialPort;

// The programmer's port through QSerialPort, used with its blocking API on the
// link's worker thread. The QSerialPort object is made on open and destroyed
// on close, so it always belongs to the thread that uses it.
//
// Waiting for input: on Unix the read waits in poll() on the port and on a
// wake-up pipe, so it blocks for the whole time-out yet returns at once when
// bytes arrive or another thread calls wakeUp(). Elsewhere it waits in short
// slices.
class QtSerialPort : public SerialPort
{
public:
    QtSerialPort();
    ~QtSerialPort() override;

    bool open(const QString& systemName, SerialPortError* error) override;
    bool configure() override;
    bool close() override;
    bool isOpen() const override;
    std::int64_t read(std::uint8_t* buffer, std::size_t capacity, int timeoutMs) override;
    std::int64_t write(const std::uint8_t* data, std::size_t size) override;
    bool purge() override;
    bool outputQueueEmpty() override;
    bool waitForWritten(int timeoutMs) override;
    void wakeUp() override;

    // The factory the link uses for real ports.
    static SerialPortFactory factory();

private:
    // Makes the open port this program's alone; false when another holds it.
    static bool takeExclusively(QSerialPort& port);
    bool waitReadable(int timeoutMs);
    bool takeWakeUp();
    bool flushToSystem(int timeoutMs);
    std::int64_t systemOutputQueue() const;

    std::unique_ptr<QSerialPort> m_port;
    std::atomic<bool> m_wakePending{false};
    int m_wakeRead = -1;
    int m_wakeWrite = -1;
};
