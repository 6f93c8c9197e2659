#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

// Why an open failed, in a form the connect dialog and the command line can word.
struct SerialPortError
{
    enum class Kind
    {
        None,
        NotFound,         // no device of that name
        PermissionDenied, // the device exists but this user may not open it
        Busy,             // another program holds the port
        Other,
    };

    Kind kind = Kind::None;
    QString text; // plain words for the user; may name the device's group and the fix
};

// The programmer's serial port as the link sees it. The link never knows the
// transport: the real one is a QSerialPort, tests use in-memory ports.
//
// Threading: an instance is created by a SerialPortFactory on the link's
// worker thread and used only from that thread, except wakeUp(), which any
// thread may call at any time. The link destroys it on the same thread.
class SerialPort
{
public:
    virtual ~SerialPort() = default;

    // Opens the device by its system name (COM5, /dev/ttyACM0, a pty path) for
    // reading and writing, exclusively, and leaves the line settings as they are
    // (the wake-up byte goes out before configure()). On failure fills *error
    // (when given) and returns false.
    virtual bool open(const QString& systemName, SerialPortError* error) = 0;

    // 9600 baud, 8 data bits, no parity, 1 stop bit, no flow control, DTR off,
    // RTS on. The link does not check the result.
    virtual bool configure() = 0;

    // Returns true when the port was closed (or was not open).
    virtual bool close() = 0;

    virtual bool isOpen() const = 0;

    // Waits up to timeoutMs (0 = do not wait) until at least one byte can be
    // read, then reads what is there, at most capacity bytes. Returns the number
    // of bytes read (0 when the time ran out or wakeUp() ended the wait), or -1
    // when the port failed (unplugged, closed under us) or is not open.
    // The wait must really block: an idle link sits here for up to 2.5 s, and
    // the link's timing relies on the call returning as soon as bytes arrive.
    virtual std::int64_t read(std::uint8_t* buffer, std::size_t capacity, int timeoutMs) = 0;

    // Writes the bytes and waits until they have been handed to the system (at
    // 9600 baud about 1 ms per byte, plus a little). Returns the number of bytes
    // taken (may be fewer than size; 0 when none could be taken in that time),
    // or -1 when the call failed.
    virtual std::int64_t write(const std::uint8_t* data, std::size_t size) = 0;

    // Discards whatever waits in the receive and the transmit buffers.
    virtual bool purge() = 0;

    // True when nothing written is still waiting to go out on the line.
    virtual bool outputQueueEmpty() = 0;

    // Waits up to timeoutMs until everything written has gone out; true when it has.
    virtual bool waitForWritten(int timeoutMs) = 0;

    // Thread-safe, whether or not the port is open (between close() and a
    // reopen too). Makes a read() that is blocked in its wait return 0 soon (a
    // few ms at most); when no read is waiting, the next read() returns at once
    // (wake-ups do not accumulate). The link calls it when the user-interface
    // thread has work for the worker, so requests do not wait for a time-out.
    // An implementation that cannot interrupt its wait must keep each internal
    // wait slice short (20 ms or less) and check for a wake-up between slices.
    virtual void wakeUp() = 0;
};

// Creates an unopened port. The link calls it on its worker thread, once per
// Open, and destroys the port on that thread before the worker ends.
using SerialPortFactory = std::function<std::unique_ptr<SerialPort>()>;
