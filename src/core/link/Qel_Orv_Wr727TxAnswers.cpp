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
}

bool Qel_Orv_Wr727Tx::handleAnswer()
{
    std::uint8_t* f = m_frame.bytes.data();
    switch (m_frame.command()) {
    case 'A':
        sendAliveLocked();
        break;
    case 'B':
        m_settingsWritePending = false;
        if (readRunning())
            readBlockLocked(m_readCursor);
        if (writeRunning())
            writeBlockLocked(m_writeCursor, m_image.block(m_writeCursor).first<32>());
        break;
    case 'E':
        handleBlockAnswer();
        break;
    case 'L': {
        const std::uint32_t word = LittleEndian::get32(f + 3);
        m_image.PutRemote(m_pendingSlot, word & 0x7FFFFFFFu, LittleEndian::get16(f + 7),
                          LittleEndian::get16(f + 11), (word & 0x80000000u) != 0);
        break;
    }
    case 'N':
        f[9] = ButtonNumber(f[9]);
        break;
    case 'Q':
    case 'V':
        m_version = {f[3] >> 4, f[3] & 0x0F};
        m_multi = m_frame.command() == 'Q';
        m_pinCheckPending = true;
        readSettingsBlockLocked();
        break;
    case 'T': {
        const int slot = int(LittleEndian::get16(f + 10)) - 32;
        if (slot < 0 || slot >= ReceiverImage::SlotCount)
            return false; // a slot the receiver cannot have: touches nothing, reaches no one
        LittleEndian::put16(f + 10, std::uint16_t(slot));
        f[9] = ButtonNumber(f[9]);
        if (m_image.GetRemote(slot).SerialWord == LittleEndian::get32(f + 3))
            m_image.SetCounter(slot, LittleEndian::get16(f + 7));
        break;
    }
    case 'Y':
        if (m_settingsWritePending) {
            m_settingsWritePending = false;
            ++m_settingsGeneration;
        }
        if (writeRunning())
            nextWriteStep();
        break;
    default: // 'R': the reset is done
        break;
    }
    return true;
}

void Qel_Orv_Wr727Tx::handleBlockAnswer()
{
    const auto payload = std::span<const std::uint8_t, 32>(m_frame.bytes.data() + 3, 32);
    if (m_pendingBlock == 0) {
        if (m_pinCheckPending) {
            // Only the PIN and the PIN-required bit are taken; no transfer step.
            auto settings = m_image.block(0);
            std::copy_n(payload.begin() + ReceiverImage::PinFirstByte, ReceiverImage::PinLength,
                        settings.begin() + ReceiverImage::PinFirstByte);
            m_image.SetPinRequired((payload[0] & ReceiverImage::FlagPinRequired) != 0);
            m_pinCheckPending = false;
            return;
        }
        ++m_settingsGeneration;
    }
    m_image.setBlock(m_pendingBlock, payload);
    if (readRunning())
        nextReadStep();
}

void Qel_Orv_Wr727Tx::nextReadStep()
{
    ++m_readCursor;
    if (m_readCursor >= BlockCount)
        m_readDone = true;
    else
        readBlockLocked(m_readCursor);
}

void Qel_Orv_Wr727Tx::nextWriteStep()
{
    ++m_writeCursor;
    if (m_writeCursor >= BlockCount)
        m_writeDone = true;
    else
        writeBlockLocked(m_writeCursor, m_image.block(m_writeCursor).first<32>());
}

void Qel_Orv_Wr727Tx::blockRetries()
{
    // A request that could not be written is tried again a little later, not
    // on every wake-up.
    if (readRunning() && now() > m_blockRetryAt && !readBlockLocked(m_readCursor))
        m_blockRetryAt = now() + FailedWriteBackoffMs;
    if (writeRunning() && now() > m_blockRetryAt &&
        !writeBlockLocked(m_writeCursor, m_image.block(m_writeCursor).first<32>()))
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
    const std::uint16_t mask =
        m_virtualButton >= 0 && m_virtualButton < 4 ? m_virtualMasks[std::size_t(m_virtualButton)] : 0;
    bool on[4];
    for (int k = 0; k < 4; ++k)
        on[k] = (m_image.ChannelTransient(k) || m_firstPressPending) && (mask & (1u << k)) != 0;
    m_firstPressPending = false;
    m_nextPressAt = now() + StepMs;
    pressChannelsLocked(on[0], on[1], on[2], on[3]);
}
