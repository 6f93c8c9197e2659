#pragma once

#include <QByteArray>
#include <QString>

// The simulator's end of a pseudo-terminal. The slave end is held open too,
// so that a client closing and reopening its end never leaves the master
// without a partner (no hang-up storm on the master while nobody listens).
class PseudoTerminal
{
public:
    PseudoTerminal() = default;
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool open(QString* error);
    void close();
    bool isOpen() const { return m_master >= 0; }

    int masterFd() const { return m_master; }
    // The slave's device path, e.g. /dev/pts/7.
    const QString& slavePath() const { return m_slavePath; }

    // Reads what the client wrote (non-blocking). Returns the bytes; an empty
    // result means nothing was there.
    QByteArray readAvailable();
    // Writes as much as fits; what does not fit is lost, as on a line
    // nobody reads.
    void write(const QByteArray& bytes);

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
};
