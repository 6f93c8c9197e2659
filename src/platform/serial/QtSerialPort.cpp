#include "platform/serial/QtSerialPort.h"

#include <QDeadlineTimer>
#include <QSerialPort>
#include <QThread>

#include "platform/serial/SerialOpenFailure.h"

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#endif

QtSerialPort::QtSerialPort()
{
#ifdef Q_OS_UNIX
    int fds[2] = {-1, -1};
    if (::pipe(fds) == 0) {
        for (int fd : fds) {
            ::fcntl(fd, F_SETFD, FD_CLOEXEC);
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        }
        m_wakeRead = fds[0];
        m_wakeWrite = fds[1];
    }
#endif
}

QtSerialPort::~QtSerialPort()
{
    close();
#ifdef Q_OS_UNIX
    if (m_wakeRead >= 0)
        ::close(m_wakeRead);
    if (m_wakeWrite >= 0)
        ::close(m_wakeWrite);
#endif
}

SerialPortFactory QtSerialPort::factory()
{
    return [] { return std::make_unique<QtSerialPort>(); };
}

bool QtSerialPort::open(const QString& systemName, SerialPortError* error)
{
    close();
    auto port = std::make_unique<QSerialPort>();
    port->setPortName(systemName);
    if (!port->open(QIODevice::ReadWrite)) {
        if (error)
            *error = SerialOpenFailure::describe(systemName, int(port->error()), port->errorString());
        return false;
    }
    if (!takeExclusively(*port)) {
        port->close();
        if (error) {
            SerialOpenFailure::Facts facts;
            facts.name = systemName;
            facts.lockedOrExclusive = true;
            *error = SerialOpenFailure::fromFacts(facts);
        }
        return false;
    }
    m_port = std::move(port);
    if (error)
        *error = SerialPortError{};
    return true;
}

bool QtSerialPort::takeExclusively(QSerialPort& port)
{
#ifdef Q_OS_UNIX
    // Qt's own lock file is named after the name the port was opened by, so
    // a link and the device's real path would each get one. The lock on the
    // device itself is one lock whatever the name, and holds for root too,
    // which TIOCEXCL does not stop.
    const int fd = int(port.handle());
#ifdef TIOCEXCL
    ::ioctl(fd, TIOCEXCL);
#endif
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        return false;
#else
    // Windows opens a COM port for one handle only.
    Q_UNUSED(port);
#endif
    return true;
}

bool QtSerialPort::configure()
{
    if (!m_port)
        return false;
    bool ok = m_port->setBaudRate(QSerialPort::Baud9600) && m_port->setDataBits(QSerialPort::Data8) &&
              m_port->setParity(QSerialPort::NoParity) && m_port->setStopBits(QSerialPort::OneStop) &&
              m_port->setFlowControl(QSerialPort::NoFlowControl);
    // A pseudo-terminal or an adapter without modem lines refuses these; the
    // line works all the same.
    m_port->setDataTerminalReady(false);
    m_port->setRequestToSend(true);
    m_port->clearError();
    return ok;
}

bool QtSerialPort::close()
{
    if (m_port) {
        m_port->close();
        m_port.reset();
    }
    return true;
}

bool QtSerialPort::isOpen() const
{
    return m_port && m_port->isOpen();
}

// True when a wake-up was asked for since the last call. The pipe is drained
// every time, so a byte that arrives after its flag was taken cannot keep
// poll() returning at once.
bool QtSerialPort::takeWakeUp()
{
#ifdef Q_OS_UNIX
    char drain[16];
    while (m_wakeRead >= 0 && ::read(m_wakeRead, drain, sizeof drain) > 0) {
    }
#endif
    return m_wakePending.exchange(false);
}

void QtSerialPort::wakeUp()
{
    if (m_wakePending.exchange(true))
        return;
#ifdef Q_OS_UNIX
    if (m_wakeWrite >= 0) {
        const char byte = 1;
        [[maybe_unused]] const auto n = ::write(m_wakeWrite, &byte, 1);
    }
#endif
}

// True when the port has something to read (or failed, which the read will
// report); false when the time ran out or a wake-up came first.
bool QtSerialPort::waitReadable(int timeoutMs)
{
#ifdef Q_OS_UNIX
    pollfd fds[2] = {{int(m_port->handle()), POLLIN, 0}, {m_wakeRead, POLLIN, 0}};
    const nfds_t count = m_wakeRead >= 0 ? 2 : 1;
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        fds[0].revents = fds[1].revents = 0;
        const int n = ::poll(fds, count, int(deadline.remainingTime()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return true; // let the read report the failure
        if (fds[0].revents != 0)
            return true;
        if (n == 0 || takeWakeUp())
            return false;
        // A late byte of a wake-up already taken: keep waiting.
    }
#else
    // No pollable handle: wait in slices short enough to notice a wake-up.
    constexpr int WaitSliceMs = 20;
    QDeadlineTimer deadline(timeoutMs);
    do {
        if (takeWakeUp())
            return false;
        const int slice = int(qMin<qint64>(WaitSliceMs, deadline.remainingTime()));
        if (m_port->waitForReadyRead(slice))
            return true;
        if (m_port->error() != QSerialPort::TimeoutError && m_port->error() != QSerialPort::NoError)
            return true;
        m_port->clearError();
    } while (!deadline.hasExpired());
    return false;
#endif
}

std::int64_t QtSerialPort::read(std::uint8_t* buffer, std::size_t capacity, int timeoutMs)
{
    if (!m_port || !m_port->isOpen())
        return -1;
    if (m_port->bytesAvailable() == 0) {
        if (takeWakeUp())
            return 0;
        if (!waitReadable(qMax(0, timeoutMs)))
            return 0;
        m_port->clearError();
        if (!m_port->waitForReadyRead(0)) {
            const auto error = m_port->error();
            if (error != QSerialPort::NoError && error != QSerialPort::TimeoutError)
                return -1; // unplugged, or the other end went away
            return 0;
        }
    }
    const qint64 n = m_port->read(reinterpret_cast<char*>(buffer), qint64(capacity));
    return n < 0 ? -1 : n;
}

bool QtSerialPort::flushToSystem(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (m_port->bytesToWrite() > 0) {
        m_port->clearError();
        if (!m_port->waitForBytesWritten(int(deadline.remainingTime()))) {
            const auto error = m_port->error();
            if (error != QSerialPort::NoError && error != QSerialPort::TimeoutError)
                return false;
            if (deadline.hasExpired())
                break;
        }
    }
    return true;
}

std::int64_t QtSerialPort::write(const std::uint8_t* data, std::size_t size)
{
    if (!m_port || !m_port->isOpen())
        return -1;
    if (size == 0)
        return 0;
    m_port->clearError();
    if (m_port->write(reinterpret_cast<const char*>(data), qint64(size)) < 0)
        return -1;
    // About 1 ms a byte at 9600 baud, and room for a busy machine.
    if (!flushToSystem(int(50 + 2 * size)))
        return -1;
    const qint64 left = m_port->bytesToWrite();
    if (left > 0) {
        // What did not go out in time is dropped rather than sent late, so the
        // link's count of bytes taken stays true.
        m_port->clear(QSerialPort::Output);
    }
    return std::int64_t(size) - left;
}

bool QtSerialPort::purge()
{
    if (!m_port)
        return false;
    // What was written (the wake-up byte) is let out first: on a pseudo-terminal
    // clearing the output would also discard bytes the other end has not read
    // yet, and on a real line the wake-up byte must reach the programmer.
    waitForWritten(50);
    return m_port->clear(QSerialPort::Input);
}

std::int64_t QtSerialPort::systemOutputQueue() const
{
#if defined(Q_OS_UNIX) && defined(TIOCOUTQ)
    int queued = 0;
    if (::ioctl(int(m_port->handle()), TIOCOUTQ, &queued) == 0)
        return queued;
#endif
    return 0;
}

bool QtSerialPort::outputQueueEmpty()
{
    if (!m_port)
        return true;
    return m_port->bytesToWrite() == 0 && systemOutputQueue() == 0;
}

bool QtSerialPort::waitForWritten(int timeoutMs)
{
    if (!m_port)
        return true;
    QDeadlineTimer deadline(timeoutMs);
    if (!flushToSystem(int(deadline.remainingTime())))
        return false;
    while (systemOutputQueue() > 0) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(2);
    }
    return m_port->bytesToWrite() == 0;
}
