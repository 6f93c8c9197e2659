// Every request the link sends. The public operations hand the work to the
// worker (which owns the port); the *Locked forms run with the main mutex held.
#include "core/link/Qel_Orv_Wr727Tx.h"

#include "core/link/FrameCodec.h"

namespace {

bool validBlock(int block)
{
    return block >= 0 && block < ReceiverImage::BlockCount;
}

bool validSlot(int slot)
{
    return slot >= 0 && slot < ReceiverImage::SlotCount;
}

} // namespace

bool Qel_Orv_Wr727Tx::WriteFrame(const std::uint8_t* bytes, std::size_t count)
{
    if (m_writesDisabled)
        return false;
    if (!portUsable()) {
        m_error = ErrorWrite;
        return false;
    }
    std::size_t sent = 0;
    std::int64_t last = 1;
    while (sent < count && last > 0) {
        last = m_port->write(bytes + sent, count - sent);
        if (last < 0) {
            m_error = ErrorWrite;
            return false;
        }
        m_deadline = now() + WriteDeadlineMs;
        m_lastWriteEmpty = last == 0;
        sent += static_cast<std::size_t>(last);
        if (last > 0 && sent == count)
            ++m_unansweredWrites;
    }
    return last > 0;
}

void Qel_Orv_Wr727Tx::noteWaiting(char kind, int target, int transfer)
{
    // Requests leave the queue when answered or lost; the cap only guards
    // against a line that never lets the worker look for answers.
    if (m_waiting.size() >= MaxWaiting) {
        m_waiting.pop_front();
        ++m_lostRequests;
    }
    m_waiting.push_back({kind, target, transfer, now()});
}

bool Qel_Orv_Wr727Tx::writeEncoded(const FrameCodec::Encoded& frame)
{
    return WriteFrame(frame.bytes.data(), frame.size);
}

bool Qel_Orv_Wr727Tx::refusedWhileReconnecting()
{
    if (!m_reconnecting)
        return false;
    m_error = ErrorReconnecting;
    return true;
}

bool Qel_Orv_Wr727Tx::requestVersionLocked()
{
    return !refusedWhileReconnecting() && writeEncoded(FrameCodec::RequestVersion());
}

bool Qel_Orv_Wr727Tx::sendProbeLocked()
{
    return !refusedWhileReconnecting() && writeEncoded(FrameCodec::Probe());
}

bool Qel_Orv_Wr727Tx::sendAliveLocked()
{
    return !refusedWhileReconnecting() && writeEncoded(FrameCodec::Alive());
}

bool Qel_Orv_Wr727Tx::pressChannelsLocked(bool ch1, bool ch2, bool ch3, bool ch4)
{
    return !refusedWhileReconnecting() && writeEncoded(FrameCodec::PressChannels(ch1, ch2, ch3, ch4));
}

bool Qel_Orv_Wr727Tx::readBlockLocked(int block, int transfer)
{
    if (m_reconnecting || !validBlock(block))
        return false;
    if (writeRunning()) {
        m_error = ErrorWriteRunning;
        return false;
    }
    return sendBlockRead(block, transfer);
}

bool Qel_Orv_Wr727Tx::sendBlockRead(int block, int transfer)
{
    if (!writeEncoded(FrameCodec::ReadBlock(block)))
        return false;
    noteWaiting('E', block, transfer);
    m_blockRetryAt = now() + BlockRetryMs;
    return true;
}

bool Qel_Orv_Wr727Tx::pinCheckReadLocked()
{
    if (!m_pinHold)
        return readSettingsBlockLocked();
    // A held transfer sends nothing, so the link's own read of the settings
    // block can go out between its steps, whichever transfer runs; its answer
    // is matched like any other.
    if (refusedWhileReconnecting())
        return false;
    return sendBlockRead(0, 0);
}

bool Qel_Orv_Wr727Tx::writeBlockLocked(int block, std::span<const std::uint8_t, 32> data, int transfer)
{
    if (m_reconnecting || !validBlock(block))
        return false;
    if (readRunning()) {
        m_error = ErrorReadRunning;
        return false;
    }
    if (!writeEncoded(FrameCodec::WriteBlock(block, data)))
        return false;
    noteWaiting('S', block, transfer);
    m_blockRetryAt = now() + BlockRetryMs;
    if (block == 0)
        m_settingsWritePending = true;
    return true;
}

bool Qel_Orv_Wr727Tx::readSettingsBlockLocked()
{
    if (refusedWhileReconnecting())
        return false;
    if (readRunning()) {
        m_error = ErrorReadRunning;
        return false;
    }
    return readBlockLocked(0);
}

bool Qel_Orv_Wr727Tx::RequestVersion()
{
    return runOnWorker([this] { return requestVersionLocked(); });
}

bool Qel_Orv_Wr727Tx::ReadBlock(int block)
{
    return runOnWorker([this, block] { return readBlockLocked(block); });
}

bool Qel_Orv_Wr727Tx::WriteBlock(int block, std::span<const std::uint8_t, 32> data)
{
    return runOnWorker([this, block, data] { return writeBlockLocked(block, data); });
}

bool Qel_Orv_Wr727Tx::ReadSettingsBlock()
{
    return runOnWorker([this] { return readSettingsBlockLocked(); });
}

bool Qel_Orv_Wr727Tx::WriteSettingsBlock()
{
    return runOnWorker([this] {
        if (refusedWhileReconnecting())
            return false;
        if (writeRunning()) {
            m_error = ErrorWriteRunning;
            return false;
        }
        return writeBlockLocked(0, m_image.block(0).first<32>());
    });
}

bool Qel_Orv_Wr727Tx::ReadRemote(int slot)
{
    return runOnWorker([this, slot] {
        if (refusedWhileReconnecting() || !validSlot(slot))
            return false;
        if (!writeEncoded(FrameCodec::ReadRemote(slot)))
            return false;
        noteWaiting('L', slot, 0);
        return true;
    });
}

bool Qel_Orv_Wr727Tx::WriteRemote(int slot, std::uint32_t serialWord, std::uint16_t counter,
                                  std::uint16_t channelMap, bool copyLock)
{
    return runOnWorker([=, this] {
        if (refusedWhileReconnecting() || !validSlot(slot))
            return false;
        if (!writeEncoded(FrameCodec::WriteRemote(slot, serialWord, counter, channelMap, copyLock)))
            return false;
        noteWaiting('C', slot, 0);
        return true;
    });
}

bool Qel_Orv_Wr727Tx::PressChannels(bool ch1, bool ch2, bool ch3, bool ch4)
{
    return runOnWorker([=, this] { return pressChannelsLocked(ch1, ch2, ch3, ch4); });
}

bool Qel_Orv_Wr727Tx::ResetReceiver()
{
    return runOnWorker(
        [this] { return !refusedWhileReconnecting() && writeEncoded(FrameCodec::ResetReceiver()); });
}

bool Qel_Orv_Wr727Tx::SignOff()
{
    return runOnWorker([this] {
        if (refusedWhileReconnecting() || !writeEncoded(FrameCodec::SignOff()))
            return false;
        m_writesDisabled = true; // the receiver has been told goodbye: nothing more until the next Open
        return true;
    });
}

bool Qel_Orv_Wr727Tx::StartReadAll()
{
    return runOnWorker([this] {
        if (readRunning())
            return false;
        if (writeRunning()) {
            m_error = ErrorWriteRunning;
            return false;
        }
        m_readCursor = 0;
        m_readDone = false;
        m_readTransfer = ++m_transferSerial;
        // A single block read still waiting could have its answer taken for
        // block 0: the first request goes out once it is answered or lost.
        m_readHeld = m_transfersHeld || waitingFor('E');
        return m_readHeld || m_pinHold || sendReadStep();
    });
}

bool Qel_Orv_Wr727Tx::StartWriteAll()
{
    return runOnWorker([this] {
        if (writeRunning())
            return false;
        if (readRunning()) {
            m_error = ErrorReadRunning;
            return false;
        }
        m_writeCursor = 0;
        m_writeDone = false;
        m_writeTransfer = ++m_transferSerial;
        m_writeHeld = m_transfersHeld || waitingFor('Y');
        return m_writeHeld || m_pinHold || sendWriteStep();
    });
}

void Qel_Orv_Wr727Tx::HoldTransfers(bool hold)
{
    runOnWorker([this, hold] {
        m_transfersHeld = hold;
        if (!hold) {
            // The held step goes out once nothing it could be confused with is waiting.
            m_readHeld = readRunning();
            m_writeHeld = writeRunning();
            m_blockRetryAt = now() - 1;
        }
        return true;
    });
}

void Qel_Orv_Wr727Tx::StopTransfers()
{
    std::lock_guard main(m_mainMutex);
    m_readCursor = BlockCount;
    m_writeCursor = BlockCount;
    m_readHeld = false;
    m_writeHeld = false;
}
