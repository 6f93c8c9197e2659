// What the link does with each answer, the whole-memory transfer steps and
// the virtual press. All of it runs on the worker inside the poll step.
#include "core/link/Qel_Orv_Wr727Tx.h"

#include <algorithm>

#include "core/sheet/LittleEndian.h"

namespace {

// Button bit 1, 2, 4, 8 → button number 1..4; other values stay.
std::uint8_t ButtonNumber(std::uint8_t bit)
{
    switch (bit) {
    case 1:
        return 1;
    case 2:
        return 2;
    case 4:
        return 3;
    case 8:
        return 4;
    default:
        return bit;
    }
}

} // namespace

Qel_Orv_Wr727Tx::Parsed Qel_Orv_Wr727Tx::ParseFrame()
{
    std::size_t length = 0;
    switch (m_parser.next(&m_frame, &length)) {
    case FrameParser::Result::None:
        return Parsed::None;
    case FrameParser::Result::BadChecksum:
        m_error = ErrorChecksum;
        return Parsed::Withhold;
    case FrameParser::Result::Good:
        break;
    }
    return handleAnswer() ? Parsed::Queue : Parsed::Withhold;
}

void Qel_Orv_Wr727Tx::PushAnswer(const AnswerFrame& frame)
{
    m_answers.push(frame);
    if (m_answerNotify)
        m_answerNotify();
}

bool Qel_Orv_Wr727Tx::handleAnswer()
{
    std::uint8_t* f = m_frame.bytes.data();
    const char command = m_frame.command();
    Waiting request;
    switch (command) {
    case 'A':
        sendAliveLocked();
        break;
    case 'B':
        return matchAnswer(command, &request) && handleBusy(request);
    case 'E':
        return matchAnswer(command, &request) && handleBlockAnswer(request);
    case 'L': {
        if (!matchAnswer(command, &request))
            return false;
        const std::uint32_t word = LittleEndian::get32(f + 3);
        m_image.PutRemote(request.target, word & 0x7FFFFFFFu, LittleEndian::get16(f + 7),
                          LittleEndian::get16(f + 11), (word & 0x80000000u) != 0);
        break;
    }
    case 'N':
        f[9] = ButtonNumber(f[9]);
        break;
    case 'Q':
    case 'V':
        m_version = {f[3] >> 4, f[3] & 0x0F};
        m_multi = command == 'Q';
        m_pinCheckPending = true;
        pinCheckReadLocked();
        break;
    case 'T': {
        const int slot = int(LittleEndian::get16(f + 10)) - 32;
        if (slot < 0 || slot >= ReceiverImage::SlotCount)
            return false; // a slot the receiver cannot have: touches nothing, reaches no one
        LittleEndian::put16(f + 10, static_cast<std::uint16_t>(slot));
        f[9] = ButtonNumber(f[9]);
        if (m_image.GetRemote(slot).SerialWord == LittleEndian::get32(f + 3))
            m_image.SetCounter(slot, LittleEndian::get16(f + 7));
        break;
    }
    case 'Y':
        return matchAnswer(command, &request) && handleWriteAccepted(request);
    default: // 'R': the reset is done
        break;
    }
    return true;
}

namespace {

bool answerFits(char kind, char answer)
{
    switch (answer) {
    case 'B':
        return true; // busy can answer any request
    case 'E':
        return kind == 'E';
    case 'L':
        return kind == 'L';
    case 'Y':
        return kind == 'S' || kind == 'C';
    default:
        return false;
    }
}

} // namespace

bool Qel_Orv_Wr727Tx::matchAnswer(char answer, Waiting* request)
{
    // The line keeps its order, so the answer belongs to the oldest request
    // that can have it; an older one it cannot answer got no answer at all.
    while (!m_waiting.empty()) {
        const Waiting oldest = m_waiting.front();
        m_waiting.pop_front();
        if (answerFits(oldest.kind, answer)) {
            *request = oldest;
            return true;
        }
        ++m_lostRequests;
    }
    return dropAnswer(); // nothing waits for it
}

bool Qel_Orv_Wr727Tx::dropAnswer()
{
    ++m_droppedAnswers;
    return false;
}

bool Qel_Orv_Wr727Tx::currentReadStep(const Waiting& request) const
{
    return readRunning() && request.transfer == m_readTransfer && request.target == m_readCursor;
}

bool Qel_Orv_Wr727Tx::currentWriteStep(const Waiting& request) const
{
    return writeRunning() && request.transfer == m_writeTransfer && request.target == m_writeCursor;
}

bool Qel_Orv_Wr727Tx::waitingFor(char answer) const
{
    return std::any_of(m_waiting.begin(), m_waiting.end(),
                       [answer](const Waiting& w) { return answerFits(w.kind, answer); });
}

void Qel_Orv_Wr727Tx::expireLost()
{
    const std::int64_t checked = m_inputCheckedAt;
    while (!m_waiting.empty() && m_waiting.front().sentAt + LostMs < checked) {
        m_waiting.pop_front();
        ++m_lostRequests;
    }
}

void Qel_Orv_Wr727Tx::forgetWaiting()
{
    m_lostRequests += m_waiting.size();
    m_waiting.clear();
    m_readHeld = false;
    m_writeHeld = false;
}

bool Qel_Orv_Wr727Tx::handleBlockAnswer(const Waiting& request)
{
    const bool wholeRead = request.transfer != 0;
    if (wholeRead && !currentReadStep(request))
        return dropAnswer(); // a block already complete (a retry's second answer) or a stopped read

    const auto payload = std::span<const std::uint8_t, 32>(m_frame.bytes.data() + 3, 32);
    if (request.target == 0) {
        if (m_pinCheckPending) {
            // Only the PIN and the PIN-required bit are taken; no transfer step.
            auto settings = m_image.block(0);
            std::copy_n(payload.begin() + ReceiverImage::PinFirstByte, ReceiverImage::PinLength,
                        settings.begin() + ReceiverImage::PinFirstByte);
            m_image.SetPinRequired((payload[0] & ReceiverImage::FlagPinRequired) != 0);
            m_pinCheckPending = false;
            releasePinHold();
            return true;
        }
        ++m_settingsGeneration;
    }
    m_image.setBlock(request.target, payload);
    if (wholeRead)
        nextReadStep();
    return true;
}

bool Qel_Orv_Wr727Tx::handleWriteAccepted(const Waiting& request)
{
    if (request.kind == 'C')
        return true; // a single remote written
    const bool wholeWrite = request.transfer != 0;
    if (wholeWrite && !currentWriteStep(request))
        return dropAnswer(); // acknowledges a block already counted
    if (request.target == 0 && m_settingsWritePending) {
        m_settingsWritePending = false;
        ++m_settingsGeneration;
    }
    if (wholeWrite)
        nextWriteStep();
    return true;
}

bool Qel_Orv_Wr727Tx::handleBusy(const Waiting& request)
{
    const bool whole = request.transfer != 0;
    if (request.kind == 'E' && whole) {
        if (!currentReadStep(request))
            return dropAnswer();
        readBlockLocked(m_readCursor, m_readTransfer);
    } else if (request.kind == 'S') {
        if (whole && !currentWriteStep(request))
            return dropAnswer();
        if (request.target == 0)
            m_settingsWritePending = false;
        if (whole)
            writeBlockLocked(m_writeCursor, m_image.block(m_writeCursor).first<32>(), m_writeTransfer);
    }
    // After a busy answer to a single request nothing is repeated.
    return true;
}

void Qel_Orv_Wr727Tx::nextReadStep()
{
    ++m_readCursor;
    if (m_readCursor >= BlockCount) {
        m_readDone = true;
        if (m_transferDone)
            m_transferDone();
    } else if (m_transfersHeld || waitingFor('E'))
        m_readHeld = true; // another copy of a request is still out: its answer must not land here
    else
        sendReadStep();
}

void Qel_Orv_Wr727Tx::nextWriteStep()
{
    ++m_writeCursor;
    if (m_writeCursor >= BlockCount) {
        m_writeDone = true;
        if (m_transferDone)
            m_transferDone();
    } else if (m_transfersHeld || waitingFor('Y'))
        m_writeHeld = true;
    else
        sendWriteStep();
}

bool Qel_Orv_Wr727Tx::sendReadStep()
{
    return readBlockLocked(m_readCursor, m_readTransfer);
}

bool Qel_Orv_Wr727Tx::sendWriteStep()
{
    return writeBlockLocked(m_writeCursor, m_image.block(m_writeCursor).first<32>(), m_writeTransfer);
}

void Qel_Orv_Wr727Tx::releasePinHold()
{
    if (!m_pinHold)
        return;
    m_pinHold = false;
    // The held transfer goes on at once, unless another copy of the PIN
    // check's request is still out and its answer could land on the step.
    m_readHeld = readRunning() && waitingFor('E');
    m_writeHeld = writeRunning() && waitingFor('Y');
    m_blockRetryAt = now() - 1;
}

void Qel_Orv_Wr727Tx::blockRetries()
{
    if (m_transfersHeld)
        return;
    if (m_pinHold && (readRunning() || writeRunning())) {
        // Nothing of the transfer until the new connection's PIN is checked;
        // the link repeats its own settings read if that got no answer.
        if (m_version.known() && m_pinCheckPending && !waitingFor('E') && now() > m_blockRetryAt &&
            !pinCheckReadLocked())
            m_blockRetryAt = now() + FailedWriteBackoffMs;
        return;
    }
    // A held step goes out as soon as nothing it could be confused with is
    // waiting; otherwise the block is asked for again every BlockRetryMs. A
    // request that could not be written is tried again a little later, not
    // on every wake-up.
    if (readRunning())
        retryStep(m_readHeld, 'E', &Qel_Orv_Wr727Tx::sendReadStep);
    if (writeRunning())
        retryStep(m_writeHeld, 'Y', &Qel_Orv_Wr727Tx::sendWriteStep);
}

void Qel_Orv_Wr727Tx::retryStep(bool& held, char answer, bool (Qel_Orv_Wr727Tx::*send)())
{
    bool due = now() > m_blockRetryAt;
    if (held) {
        due = !waitingFor(answer);
        held = !due;
    }
    if (due && !(this->*send)())
        m_blockRetryAt = now() + FailedWriteBackoffMs;
}

void Qel_Orv_Wr727Tx::virtualStep()
{
    if (!m_firstPressPending && m_released) {
        m_virtualButton = -1;
        blockRetries();
        return;
    }
    // While held, one P frame per step: the receiver keeps the channels on
    // while the frames keep coming.
    if (!m_firstPressPending && now() < m_nextPressAt)
        return;
    const std::uint16_t mask = m_virtualButton >= 0 && m_virtualButton < 4
                                   ? m_virtualMasks[static_cast<std::size_t>(m_virtualButton)]
                                   : 0;
    bool on[4];
    for (int k = 0; k < 4; ++k)
        on[k] = (m_image.ChannelTransient(k) || m_firstPressPending) && (mask & (1u << k)) != 0;
    m_firstPressPending = false;
    m_nextPressAt = now() + StepMs;
    pressChannelsLocked(on[0], on[1], on[2], on[3]);
}
