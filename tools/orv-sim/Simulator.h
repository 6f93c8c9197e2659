#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <deque>
#include <vector>

#include "LinkSymlink.h"
#include "PseudoTerminal.h"
#include "SimOptions.h"

class ReceiverModel;

// The simulator's loop: one thread waiting in ppoll() on the pty, stdin and a
// signal pipe, with a time-out no longer than the next answer that is due, so
// it costs nothing while the line is quiet.
class Simulator
{
public:
    Simulator(const SimOptions& options, ReceiverModel& model);

    // Runs until quit, end of stdin (unless --no-stdin) or a termination
    // signal; the exit code.
    int run();

    // 8N1 at 9600 baud: 10 bits a byte.
    static constexpr std::int64_t ByteNs = 10LL * 1000000000LL / 9600;

private:
    struct Pending
    {
        std::int64_t dueNs;
        QByteArray bytes;
    };

    bool plugIn();
    void unplug(double seconds);
    void onPtyInput();
    // Queues bytes to go out once ready (and after everything queued before:
    // the line keeps its order).
    void sendAnswer(const std::vector<std::uint8_t>& bytes, std::int64_t readyNs);
    void flushDue();
    void onStdin();
    // False when the simulator should stop.
    bool runCommand(const QByteArray& line);
    void say(const QByteArray& line);
    int finish(int code);
    std::int64_t pollTimeoutNs() const;

    static std::int64_t nowNs();

    SimOptions m_options;
    ReceiverModel& m_model;
    PseudoTerminal m_pty;
    LinkSymlink m_link;
    std::deque<Pending> m_out;
    std::int64_t m_rxEndNs = 0; // when the last request byte has crossed the line
    std::int64_t m_txEndNs = 0; // when the last answer byte has crossed the line
    std::int64_t m_replugAtNs = -1;
    std::int64_t m_hangupUntilNs = 0;
    QByteArray m_stdinBuffer;
    bool m_stdinOpen = true;
    bool m_quit = false;
};
