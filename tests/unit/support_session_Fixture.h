#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "core/link/Qel_Orv_Wr727Tx.h"
#include "core/link/ReceiverModel.h"
#include "core/link/ReceiverSession.h"
#include "support/FakeClock.h"
#include "support_link_MemoryLine.h"

// A receiver that requires this PIN (five digits, first typed first).
inline ReceiverOptions withPin(const char* pin)
{
    ReceiverOptions options;
    options.Pin = QString::fromLatin1(pin);
    options.PinRequired = true;
    return options;
}

// A session on a manual-mode link over the in-memory line, with a receiver
// model answering at once and a fake clock: the test moves time in 10 ms
// steps, stepping the link's worker and then the session, as the window's
// timer would.
class SessionFixture : public ::testing::Test
{
protected:
    static constexpr int StepMs = 10;

    SessionFixture()
        : line(std::make_shared<MemoryLine>()), link(MemorySerialPort::factory(line), &clock),
          session(link, &clock)
    {
        link.SetManualPolling(true);
        QObject::connect(&session, &ReceiverSession::failed,
                         [this](int, const QString&) { failedAt = clock.nowMs(); });
    }

    void useReceiver(const ReceiverOptions& options, const ReceiverImage& memory = ReceiverImage())
    {
        model = std::make_unique<ReceiverModel>(options, memory);
        line->model = model.get();
    }

    // Another receiver on the same line (swapped during an unplug, say); the
    // one before stays alive, so nothing the test still holds of it dangles.
    ReceiverModel& swapReceiver(const ReceiverOptions& options, const ReceiverImage& memory)
    {
        earlier.push_back(std::move(model));
        useReceiver(options, memory);
        return *model;
    }

    // The programmer pulled out: its port leaves the system's list and every
    // write on the old handle fails, as on a real unplug. (A line that merely
    // goes silent is not an unplug: block retries keep the link's deadline
    // ahead, so only the no-progress rule ends that.)
    void unplug()
    {
        session.setPortPresent(false);
        line->failWrites = true;
    }
    void plugIn()
    {
        line->failWrites = false;
        session.setPortPresent(true);
    }

    void step()
    {
        link.PollStep();
        session.tick();
        clock.advance(StepMs);
    }
    // Steps until done() holds or ms of fake time have passed; whether it held.
    bool runUntil(const std::function<bool()>& done, int ms = 120000)
    {
        for (int t = 0; t <= ms; t += StepMs) {
            if (done())
                return true;
            step();
        }
        return done();
    }
    void run(int ms)
    {
        runUntil([] { return false; }, ms);
    }
    bool reaches(ReceiverSession::State state, int ms = 120000)
    {
        return runUntil([&] { return session.state() == state; }, ms);
    }
    bool connect(const std::optional<QString>& pin = std::nullopt)
    {
        session.setPin(pin);
        return session.open(QStringLiteral("mem")) && runUntil([&] {
                   return session.state() != ReceiverSession::State::Connecting &&
                          session.state() != ReceiverSession::State::CheckingPin;
               });
    }

    FakeClock clock;
    std::shared_ptr<MemoryLine> line;
    std::unique_ptr<ReceiverModel> model;
    std::vector<std::unique_ptr<ReceiverModel>> earlier;
    Qel_Orv_Wr727Tx link;
    ReceiverSession session;
    std::int64_t failedAt = -1;
};
