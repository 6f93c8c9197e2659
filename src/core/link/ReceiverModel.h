#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <span>
#include <vector>

#include "core/link/ReceiverImage.h"

struct ReceiverOptions
{
    int VersionMajor = 2; // answered to V; 1..15
    int VersionMinor = 7; // 0..15
    bool Multi = false;   // answer Q instead of V
    // Applied to the memory's settings block when set; unset = keep the memory's own.
    std::optional<QString> Pin; // five digits, first typed first
    std::optional<bool> PinRequired;

    // Fault injection, each a probability 0..1, drawn from a generator seeded with Seed.
    double DropProbability = 0;    // an E or S request is carried out but its answer is lost
    double CorruptProbability = 0; // one bit of an answer flipped
    double BusyProbability = 0;    // an E or S request is answered B and not carried out
    double LateProbability = 0;    // the answer to an E, S or C request comes LateMs late
    int LateMs = 300;              // (a slow USB hub); the answers behind it wait too
    std::uint64_t Seed = 1;
    // A failing memory: an S write of this remote block (1..220) is
    // acknowledged but stored with bit 0 of its first byte flipped; -1 = none.
    int StoreFaultBlock = -1;
};

// The programmer and the receiver behind it, as one byte-in/byte-out state
// machine over the receiver's 7072-byte memory. It answers each request the
// way the link expects, keeps what S and C write, reports remote presses as
// T or N frames and, after K, answers nothing until a wake-up byte Z arrives.
// Timing is the caller's: answers are returned at once.
//
// Thread-safe: every member takes the model's own lock, so a pty loop and a
// command reader may share one model.
class ReceiverModel
{
public:
    explicit ReceiverModel(const ReceiverOptions& options = {});
    ReceiverModel(const ReceiverOptions& options, const ReceiverImage& memory);

    // Request bytes in (any split, any garbage); the answers to every request
    // completed by these bytes out, in order.
    std::vector<std::uint8_t> feed(std::span<const std::uint8_t> bytes);

    // One answer and how long after its request it is due (LateMs for a late
    // one, else 0). The line keeps its order: whoever carries the answers
    // sends none before the ones ahead of it.
    struct TimedAnswer
    {
        std::vector<std::uint8_t> bytes;
        int delayMs = 0;
    };
    // As feed, but answer by answer with its delay.
    std::vector<TimedAnswer> feedTimed(std::span<const std::uint8_t> bytes);

    // A press of a remote's button (1..4): a T frame when a slot holds this
    // serial word (bits 0..30; the slot's counter goes up by one), else an N
    // frame. Empty while signed off or for a button outside 1..4.
    std::vector<std::uint8_t> press(std::uint32_t serialWord, int button);

    ReceiverImage memory() const;
    void setMemory(const ReceiverImage& memory); // PIN options are not re-applied
    ReceiverOptions options() const;

    bool awake() const;

    // What the virtual press does to the receiver: the channel bits of the
    // last P frame (bit k = channel k+1) and how many P frames came.
    std::uint8_t lastPressBits() const;
    std::uint64_t pressFrames() const;

    struct Counters
    {
        std::uint64_t requests = 0; // good request frames
        std::uint64_t badChecksums = 0;
        std::uint64_t ignoredAsleep = 0; // frames ignored after K
        std::uint64_t dropped = 0;
        std::uint64_t corrupted = 0;
        std::uint64_t busy = 0;
        std::uint64_t late = 0;
        std::uint64_t resets = 0;      // R requests carried out
        std::uint64_t storeFaults = 0; // blocks stored wrongly (StoreFaultBlock)
    };
    Counters counters() const;

    // A plausible memory for demos and tests: some slots occupied by random
    // remotes, random channel settings, a random PIN (PIN not required).
    static ReceiverImage RandomMemory(std::uint64_t seed);

private:
    void applyOptions();
    void acceptByte(std::uint8_t byte, std::vector<TimedAnswer>& out);
    void handleRequest(std::vector<TimedAnswer>& out);
    void sendFrame(std::span<const std::uint8_t> frame, std::vector<TimedAnswer>& out, bool answer,
                   bool mayBeLate = false);
    bool chance(double probability);
    int findSlot(std::uint32_t serialWord) const;

    mutable std::mutex m_mutex;
    ReceiverOptions m_options;
    ReceiverImage m_memory;
    std::mt19937_64 m_random;
    std::array<std::uint8_t, 40> m_request{};
    std::size_t m_requestLength = 0;
    bool m_awake = true;
    std::uint8_t m_lastPressBits = 0;
    std::uint64_t m_pressFrames = 0;
    std::map<std::uint32_t, std::uint16_t> m_unknownCounters;
    Counters m_counters;
};
