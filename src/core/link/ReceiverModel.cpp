/*
 * Simulates a receiver at byte level: acceptByte gathers request bytes in m_request, handleRequest
 * acts on a complete frame whose checksum is good, and sendFrame queues the answer with its
 * possible bit error and delay. Requests and remote presses work on the same memory image, so a
 * press moves a counter that a later read can return. Fault draws share one seeded generator, so
 * the same seed and the same sequence of calls give the same faults. The entry points for bytes,
 * presses and state lock m_mutex; the helpers they call take no lock themselves.
 */
#include "core/link/ReceiverModel.h"

#include "core/link/FrameCodec.h"
#include "core/sheet/LittleEndian.h"

ReceiverModel::ReceiverModel(const ReceiverOptions& options) : ReceiverModel(options, ReceiverImage()) {}

ReceiverModel::ReceiverModel(const ReceiverOptions& options, const ReceiverImage& memory)
    : m_options(options), m_memory(memory), m_random(options.Seed)
{
    applyOptions();
}

void ReceiverModel::applyOptions()
{
    if (m_options.Pin)
        m_memory.SetPinText(*m_options.Pin);
    if (m_options.PinRequired)
        m_memory.SetPinRequired(*m_options.PinRequired);
}

// Takes no lock here: feedTimed locks the non-recursive m_mutex, so holding it already would
// deadlock. The delays are dropped, and a late answer looks like any other.
std::vector<std::uint8_t> ReceiverModel::feed(std::span<const std::uint8_t> bytes)
{
    std::vector<std::uint8_t> out;
    for (const TimedAnswer& answer : feedTimed(bytes))
        out.insert(out.end(), answer.bytes.begin(), answer.bytes.end());
    return out;
}

std::vector<ReceiverModel::TimedAnswer> ReceiverModel::feedTimed(std::span<const std::uint8_t> bytes)
{
    std::lock_guard lock(m_mutex);
    std::vector<TimedAnswer> out;
    for (std::uint8_t b : bytes)
        acceptByte(b, out);
    return out;
}

// A byte-wise search for "OV" + a request letter; the wake-up byte counts only
// between frames, so a 0x5A inside a payload never wakes a signed-off receiver.
void ReceiverModel::acceptByte(std::uint8_t byte, std::vector<TimedAnswer>& out)
{
    switch (m_requestLength) {
    case 0:
        if (byte == FrameCodec::Mark0)
            m_request[m_requestLength++] = byte;
        else if (byte == FrameCodec::WakeByte)
            m_awake = true;
        return;
    case 1:
        if (byte == FrameCodec::Mark1) {
            m_request[m_requestLength++] = byte;
        } else {
            m_requestLength = 0;
            // The byte is judged again from the empty state because it may itself begin a frame:
            // in "OOV" the second O replaces the first. This goes one level deep, as case 0 makes
            // no further call.
            acceptByte(byte, out);
        }
        return;
    case 2:
        // Length 0 marks a letter that is no request, so the search restarts with this byte.
        if (FrameCodec::RequestLength(byte) == 0) {
            m_requestLength = 0;
            acceptByte(byte, out);
        } else {
            m_request[m_requestLength++] = byte;
        }
        return;
    default:
        m_request[m_requestLength++] = byte;
        // The letter at index 2 fixes the frame's length. It must not exceed the 40 bytes of
        // m_request, or the store above would run past the array.
        if (m_requestLength == FrameCodec::RequestLength(m_request[2])) {
            if (FrameCodec::ChecksumOk(m_request.data(), m_requestLength))
                handleRequest(out);
            else
                ++m_counters.badChecksums;
            // The frame is given up whole, also after a bad checksum: its bytes are not searched
            // again for another start.
            m_requestLength = 0;
        }
        return;
    }
}

bool ReceiverModel::chance(double probability)
{
    // A fault that is switched off draws nothing, so it does not shift the random sequence the
    // other faults see.
    if (probability <= 0)
        return false;
    return std::uniform_real_distribution<double>(0.0, 1.0)(m_random) < probability;
}

void ReceiverModel::sendFrame(std::span<const std::uint8_t> frame, std::vector<TimedAnswer>& out, bool answer,
                              bool mayBeLate)
{
    TimedAnswer sent{{frame.begin(), frame.end()}, 0};
    // Press frames come with answer false and are never corrupted. The empty check keeps
    // frame.size() * 8 - 1 from wrapping round.
    if (answer && !frame.empty() && chance(m_options.CorruptProbability)) {
        ++m_counters.corrupted;
        const std::size_t bit = std::uniform_int_distribution<std::size_t>(0, frame.size() * 8 - 1)(m_random);
        // Bit 19, for example, is bit 3 of byte 2, flipped with mask 0x08.
        sent.bytes[bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
    }
    if (mayBeLate && chance(m_options.LateProbability)) {
        ++m_counters.late;
        sent.delayMs = m_options.LateMs;
    }
    out.push_back(std::move(sent));
}

void ReceiverModel::handleRequest(std::vector<TimedAnswer>& out)
{
    ++m_counters.requests;
    const std::uint8_t* req = m_request.data();
    const char command = char(req[2]);
    // The request is already counted, so a frame ignored here shows in both requests and
    // ignoredAsleep.
    if (!m_awake) {
        ++m_counters.ignoredAsleep;
        return;
    }
    const auto answer = [&](const FrameCodec::Encoded& e) { sendFrame(e.span(), out, true); };
    // The answers to block and remote writes and block reads may be held up.
    const auto answerMaybeLate = [&](const FrameCodec::Encoded& e) { sendFrame(e.span(), out, true, true); };
    switch (command) {
    case 'V':
        answer(FrameCodec::AnswerVersion(m_options.Multi, m_options.VersionMajor, m_options.VersionMinor));
        break;
    case 'D':
        answer(FrameCodec::AnswerPlain('A'));
        break;
    case 'E': {
        const int block = int(req[3]) - 1;
        // The range test comes first: a block that does not exist gets B without a random draw,
        // and the busy counter below takes in only the injected refusals.
        if (block < 0 || block >= ReceiverImage::BlockCount || chance(m_options.BusyProbability)) {
            m_counters.busy += block >= 0 && block < ReceiverImage::BlockCount;
            answerMaybeLate(FrameCodec::AnswerPlain('B'));
        } else if (chance(m_options.DropProbability)) {
            ++m_counters.dropped;
        } else {
            answerMaybeLate(FrameCodec::AnswerBlock(m_memory.block(block).first<32>()));
        }
        break;
    }
    case 'S': {
        // The block number follows the 32 data bytes at 3..34 and counts from 1, so 1 means block
        // 0, the settings.
        const int block = int(req[35]) - 1;
        if (block < 0 || block >= ReceiverImage::BlockCount || chance(m_options.BusyProbability)) {
            m_counters.busy += block >= 0 && block < ReceiverImage::BlockCount;
            answerMaybeLate(FrameCodec::AnswerPlain('B'));
            break;
        }
        m_memory.setBlock(block, std::span<const std::uint8_t, 32>(req + 3, 32));
        // The settings block is exempt, and -1 matches no block. The flip follows the store, so a
        // later read returns the damaged byte.
        if (block >= 1 && block == m_options.StoreFaultBlock) {
            m_memory.block(block)[0] ^= std::uint8_t{0x01};
            ++m_counters.storeFaults;
        }
        // Drawn after the store: a lost acknowledgement still leaves the new block in memory.
        if (chance(m_options.DropProbability))
            ++m_counters.dropped;
        else
            answerMaybeLate(FrameCodec::AnswerPlain('Y'));
        break;
    }
    case 'L': {
        // Slots are sent with 32 added: 32 is slot 0, while 31 gives -1 and is answered B.
        const int slot = int(LittleEndian::get16(req + 3)) - 32;
        if (slot < 0 || slot >= ReceiverImage::SlotCount) {
            answer(FrameCodec::AnswerPlain('B'));
            break;
        }
        const ReceiverImage& m = m_memory;
        const std::uint8_t* bytes = m.bytes().data();
        const auto plane16 = [&](int p) {
            // Behind the 32 settings bytes lie planes of 704 bytes, one byte per slot, the low
            // byte's plane before the high byte's. For p = 4 and slot 0 the bytes are at 2848 and
            // 3552.
            return std::uint16_t(bytes[32 + 704 * p + slot] | (bytes[32 + 704 * (p + 1) + slot] << 8));
        };
        answer(FrameCodec::AnswerRemote(m.RawSerialWord(slot), plane16(4), plane16(6), plane16(8)));
        break;
    }
    case 'C': {
        const int slot = int(LittleEndian::get16(req + 13)) - 32;
        if (slot < 0 || slot >= ReceiverImage::SlotCount) {
            answerMaybeLate(FrameCodec::AnswerPlain('B'));
            break;
        }
        const std::uint32_t word = LittleEndian::get32(req + 3);
        m_memory.PutRemote(slot, word, LittleEndian::get16(req + 7), LittleEndian::get16(req + 11), false);
        // The second counter copy is kept as sent.
        std::uint8_t* bytes = m_memory.bytes().data();
        // Must follow PutRemote so that the bytes sent have the last word. Planes 6 and 7 are the
        // pair L returns through plane16(6).
        bytes[32 + 704 * 6 + slot] = req[9];
        bytes[32 + 704 * 7 + slot] = req[10];
        answerMaybeLate(FrameCodec::AnswerPlain('Y'));
        break;
    }
    case 'P':
        m_lastPressBits = req[3];
        ++m_pressFrames;
        break;
    case 'R':
        ++m_counters.resets;
        answer(FrameCodec::AnswerPlain('R'));
        break;
    case 'K':
        // Later requests are ignored until acceptByte sees the wake-up byte between frames.
        m_awake = false;
        break;
    default: // 'A' needs no answer
        break;
    }
}

int ReceiverModel::findSlot(std::uint32_t serialWord) const
{
    if (serialWord == 0)
        return -1;
    // When several slots hold the same word, the lowest one wins.
    for (int s = 0; s < ReceiverImage::SlotCount; ++s)
        if (m_memory.GetRemote(s).SerialWord == serialWord)
            return s;
    return -1;
}

std::vector<std::uint8_t> ReceiverModel::press(std::uint32_t serialWord, int button)
{
    std::lock_guard lock(m_mutex);
    std::vector<TimedAnswer> out;
    if (!m_awake || button < 1 || button > 4)
        return {};
    // Bit 31 is dropped before the search and from the frame: 0x80000001 is handled as 1.
    serialWord &= 0x7FFFFFFFu;
    const auto buttonBit = std::uint8_t(1u << (button - 1));
    const int slot = findSlot(serialWord);
    if (slot >= 0) {
        // The cast makes the counter wrap from 65535 to 0.
        const auto counter = std::uint16_t(m_memory.GetRemote(slot).Counter + 1);
        m_memory.SetCounter(slot, counter);
        sendFrame(FrameCodec::AnswerKnownRemote(serialWord, counter, buttonBit, slot).span(), out, false);
    } else {
        // A new map entry starts at 0, so the first press of an unknown remote sends 1. These
        // counts live outside the memory image, and setMemory leaves them alone.
        const auto counter = ++m_unknownCounters[serialWord];
        sendFrame(FrameCodec::AnswerUnknownRemote(serialWord, counter, buttonBit).span(), out, false);
    }
    // Both branches queue exactly one frame, undelayed, so front() exists and no delay is lost.
    return out.front().bytes;
}

ReceiverImage ReceiverModel::memory() const
{
    std::lock_guard lock(m_mutex);
    return m_memory;
}

void ReceiverModel::setMemory(const ReceiverImage& memory)
{
    std::lock_guard lock(m_mutex);
    m_memory = memory;
}

ReceiverOptions ReceiverModel::options() const
{
    std::lock_guard lock(m_mutex);
    return m_options;
}

bool ReceiverModel::awake() const
{
    std::lock_guard lock(m_mutex);
    return m_awake;
}

std::uint8_t ReceiverModel::lastPressBits() const
{
    std::lock_guard lock(m_mutex);
    return m_lastPressBits;
}

std::uint64_t ReceiverModel::pressFrames() const
{
    std::lock_guard lock(m_mutex);
    return m_pressFrames;
}

ReceiverModel::Counters ReceiverModel::counters() const
{
    std::lock_guard lock(m_mutex);
    return m_counters;
}

ReceiverImage ReceiverModel::RandomMemory(std::uint64_t seed)
{
    std::mt19937_64 random(seed);
    // Gives 0..n-1, so n must not be 0. Adding or reordering calls changes the image a given seed
    // produces.
    const auto below = [&](std::uint32_t n) { return std::uint32_t(random() % n); };
    ReceiverImage image;
    for (int c = 0; c < ReceiverImage::ChannelCount; ++c) {
        image.SetChannelTime(c, std::uint16_t(below(601)));
        image.SetChannelTransient(c, below(2) != 0);
        image.SetChannelDoublePress(c, below(2) != 0);
    }
    QString pin;
    for (int i = 0; i < 5; ++i)
        pin += QChar(u'0' + below(10));
    image.SetPinText(pin);
    image.SetGlobalCopyLock(below(2) != 0);
    image.SetAdminCopyLock(below(2) != 0);
    for (int s = 0; s < ReceiverImage::SlotCount; ++s) {
        if (below(2) == 0)
            continue;
        // Runs from 1 to 0x0FFFFFFE, so an occupied slot never gets serial 0, which findSlot
        // refuses. About one remote in four also has bit 30 set.
        const std::uint32_t serial = 1 + below(0x0FFFFFFEu);
        const std::uint32_t word = serial | (below(4) == 0 ? 0x40000000u : 0u);
        image.PutRemote(s, word, std::uint16_t(below(65536)), std::uint16_t(below(65536)), below(2) != 0);
    }
    return image;
}
