#pragma once

#include <QString>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <span>

#include "core/link/AnswerFrame.h"
#include "core/link/AnswerQueue.h"
#include "core/link/DeviceRemote.h"
#include "core/link/FirmwareVersion.h"
#include "core/link/FrameParser.h"
#include "core/link/ReceiverImage.h"
#include "core/link/SerialPort.h"
#include "core/time/Clock.h"

class QThread;
namespace FrameCodec {
struct Encoded;
}

// The link to the USB programmer and the receiver behind it: the port, one
// worker thread that polls it, the answer queue, the receiver image and every
// request. The user-interface thread calls everything public; the worker only
// ever runs the poll step and the answer handlers.
//
// The worker blocks in the port's read until the next thing it must do (a
// deadline, a block retry, the next version request or virtual-press frame),
// so an idle link costs next to nothing. Requests from another thread are
// handed to the worker (which owns the port) and their result is waited for.
//
// Typical use: Open(name); wait until PinCheckDone() (the version answer and
// the settings block's PIN have arrived) and compare PinText() when
// PinRequired(); StartReadAll() and wait for ReadAllDone(), then take
// Image(); or SetImage(), StartWriteAll() and wait for WriteAllDone(). Drain PopAnswer() regularly (T and N
// signals arrive there). End with SignOff() and Close(); Close waits briefly for the sign-off to leave. A
// lost receiver is reconnected by the worker itself (IsReconnecting()); a whole transfer then sends nothing
// more until PinCheckDone() again, as the receiver may have been swapped meanwhile.
//
// Tests: SetManualPolling(true) before Open keeps everything on the calling
// thread; the test then drives PollStep() with a FakeClock.
class Qel_Orv_Wr727Tx
{
public:
    enum Error
    {
        ErrorNone = 0,
        ErrorOpen = 1,         // the port could not be opened
        ErrorClose = 2,        // the port could not be closed
        ErrorWrite = 3,        // the wake-up byte or a frame could not be written
        ErrorChecksum = 4,     // a received frame failed its checksum
        ErrorRead = 5,         // reading from the port failed
        ErrorReconnecting = 7, // refused while reconnecting, or a dead link detected
        ErrorReadRunning = 8,  // refused while a whole read runs
        ErrorWriteRunning = 9, // refused while a whole write runs
        ErrorPinText = 10,     // a PIN text was not five digits
    };

    static constexpr int AliveMs = 2500;        // a received frame keeps the link alive this long
    static constexpr int WriteDeadlineMs = 400; // after any write, an answer is due within this
    static constexpr int BlockRetryMs = 200;    // an unanswered block request is repeated after this
    // A request unanswered this long is given up as lost. Longer than any
    // answer delay seen on slow USB hubs (300 ms) plus the answer's own wire
    // time, so a late answer is always matched to its own request.
    static constexpr int LostMs = 600;
    static constexpr int StepMs = 250;               // cadence of version requests and virtual-press frames
    static constexpr int ReconnectRetryMs = 100;     // between reopen attempts while reconnecting
    static constexpr int ReadFailureBackoffMs = 20;  // after a failed port read
    static constexpr int FailedWriteBackoffMs = 20;  // after a block retry that could not be written
    static constexpr unsigned PauseAfterWrites = 10; // more unanswered writes than this: pause
    static constexpr int PauseMs = 8000;
    static constexpr int BlockCount = ReceiverImage::BlockCount; // 221; a cursor of 221 = idle

    explicit Qel_Orv_Wr727Tx(SerialPortFactory factory = {}, const Clock* clock = nullptr);
    ~Qel_Orv_Wr727Tx();
    Qel_Orv_Wr727Tx(const Qel_Orv_Wr727Tx&) = delete;
    Qel_Orv_Wr727Tx& operator=(const Qel_Orv_Wr727Tx&) = delete;

    // Set up before Open (not while running).
    void SetPortFactory(SerialPortFactory factory);
    void SetClock(const Clock* clock); // nullptr = SteadyClock
    void SetManualPolling(bool manual);
    // Called on the worker thread, under the link's lock, as soon as a whole
    // read or write completes, so a window need not wait for its next timer
    // tick; it must not call back into the link (post an event instead).
    void SetTransferDoneNotify(std::function<void()> notify);
    // The same as soon as an answer is queued for PopAnswer.
    void SetAnswerNotify(std::function<void()> notify);

    // --- Transport ---
    // Opens the port by its system name, writes the wake-up byte, configures
    // the line and starts the worker. False with error 1 (see LastOpenError),
    // 3 (wake-up byte) or 7 (called while reconnecting).
    bool Open(const QString& portName);
    // Stops the worker and closes the port; false with error 2 when closing failed.
    bool Close();

    bool IsRunning() const;
    bool IsReconnecting() const;
    // Port open, running, and either not reconnecting or the last write was empty.
    bool IsReady() const;
    int LastError() const;
    // The last error in words (empty for ErrorNone); the open's own reason
    // is LastOpenError().
    QString LastErrorText() const;
    static QString errorText(int code);
    SerialPortError LastOpenError() const; // why the last open (or reopen) failed
    bool LastWriteEmpty() const;
    bool WritesDisabled() const;
    bool OutputQueueEmpty();
    // Waits up to timeoutMs until every written byte has left (for a sign-off before Close).
    bool WaitForWritten(int timeoutMs);
    // The programmer's port is (still) in the system's list; clearing it stops reopen attempts.
    void SetPortPresent(bool present);
    bool PortPresent() const;

    // The oldest queued answer, or nullptr. Valid until the next PopAnswer.
    const AnswerFrame* PopAnswer();
    std::size_t QueuedAnswers() const;

    // --- Stepping (manual mode; also what the worker runs) ---
    // One worker step: read what the port has (without waiting), parse and
    // handle frames, run the deadlines and timers, start the pause after too
    // many unanswered writes.
    void PollStep();
    // How long the worker would wait in the port read before its next step.
    int NextWakeDelayMs() const;
    bool IsPaused() const;
    unsigned UnansweredWrites() const;

    // Answers carry no block or slot number: each E, Y, B or L answer belongs
    // to the oldest request still waiting for one (the line keeps its order).
    std::size_t WaitingRequests() const;  // requests sent and still waiting for their answer
    std::uint64_t LostRequests() const;   // given up: past LostMs, or skipped by a later answer
    std::uint64_t DroppedAnswers() const; // for a block already complete, or with nothing waiting

    // --- Receiver image (nothing is sent) ---
    void ClearImage(bool resetChannels);
    DeviceRemote GetRemote(int slot) const;
    void PutRemote(int slot, std::uint32_t serialWord, std::uint16_t counter, std::uint16_t channelMap,
                   bool copyLock);
    bool PinRequired() const;
    bool GlobalCopyLock() const;
    bool AdminCopyLock() const;
    QString PinText() const;              // never more than five characters
    bool SetPinText(const QString& text); // false + error 10 unless the first five are digits
    ReceiverImage Image() const;          // a copy
    void SetImage(const ReceiverImage& image);
    // Runs fn on the image under the link's lock (read-modify-write in one go);
    // fn must not call back into the link.
    void WithImage(const std::function<void(ReceiverImage&)>& fn);

    FirmwareVersion Version() const;
    bool IsMulti() const;
    bool PinCheckDone() const; // version known and the PIN check no longer pending
    // True (and seen updated) when the settings block changed since seen.
    bool SettingsChanged(std::uint32_t& seen) const;
    std::uint32_t SettingsGeneration() const;

    bool ReadAllRunning() const;
    bool WriteAllRunning() const;
    bool ReadAllDone() const;
    bool WriteAllDone() const;
    int TransferPercent() const; // cursor · 100 / 221 of the running transfer, else 0

    // Virtual remote: button index 0..3 with the channel mask of each button.
    void VirtualPress(int index, const std::array<std::uint16_t, 4>& masks);
    void VirtualRelease();
    bool IsVirtualPressPending() const;

    // --- Requests: each writes one frame; false when refused or not written ---
    bool RequestVersion();                                              // V
    bool ReadBlock(int block);                                          // E; error 9 while a whole write runs
    bool WriteBlock(int block, std::span<const std::uint8_t, 32> data); // S; error 8 while a whole read runs
    bool ReadSettingsBlock();                                           // error 7 / 8, else ReadBlock(0)
    bool WriteSettingsBlock(); // error 7 / 9, else WriteBlock(0, image block 0)
    bool ReadRemote(int slot); // L
    bool WriteRemote(int slot, std::uint32_t serialWord, std::uint16_t counter, std::uint16_t channelMap,
                     bool copyLock);                            // C
    bool PressChannels(bool ch1, bool ch2, bool ch3, bool ch4); // P
    bool ResetReceiver();                                       // R
    bool SignOff();       // K; afterwards every write is refused until the next Open
    bool StartReadAll();  // false if one runs; error 9 while a whole write runs
    bool StartWriteAll(); // false if one runs; error 8 while a whole read runs
    void StopTransfers();
    // Holds a whole read or write where it is: the block out may still be
    // answered, the next one is not sent, nothing is sent again, until
    // released. Released, the transfer goes on from its next block.
    void HoldTransfers(bool hold);

private:
    struct Job;

    // A request that expects an answer without a number of its own.
    struct Waiting
    {
        char kind = 0;    // 'E', 'S', 'L' or 'C'
        int target = 0;   // block or slot
        int transfer = 0; // id of the whole read or write it belongs to; 0 = a single request
        std::int64_t sentAt = 0;
    };

    // Worker side (Qel_Orv_Wr727TxWorker.cpp).
    void workerMain();
    bool openPort();
    bool closePort();
    bool portUsable() const;
    void serveJobs();
    void waitForWork(int timeoutMs);
    bool readInput(int timeoutMs);
    void stepLocked();
    void Poll();
    bool Reconnect();
    bool pauseActive() const;
    void wakeWorker();
    bool runOnWorker(const std::function<bool()>& job);
    bool onWorkerThread() const;

    // Frames and answers (Qel_Orv_Wr727TxAnswers.cpp).
    enum class Parsed
    {
        None,
        Queue,
        Withhold
    };
    Parsed ParseFrame();
    bool handleAnswer(); // false: the frame is withheld from the queue
    bool matchAnswer(char answer, Waiting* request);
    bool handleBlockAnswer(const Waiting& request);
    bool handleWriteAccepted(const Waiting& request);
    bool handleBusy(const Waiting& request);
    bool currentReadStep(const Waiting& request) const;
    bool currentWriteStep(const Waiting& request) const;
    bool waitingFor(char answer) const;
    void expireLost();
    void noteWaiting(char kind, int target, int transfer);
    static constexpr std::size_t MaxWaiting = 64;
    void forgetWaiting();
    bool dropAnswer();
    void nextReadStep();
    void nextWriteStep();
    void blockRetries();
    // Sends a transfer's step when it is due: held until nothing its answer
    // could be confused with is waiting, else every BlockRetryMs.
    void retryStep(bool& held, char answer, bool (Qel_Orv_Wr727Tx::*send)());
    void virtualStep();
    void PushAnswer(const AnswerFrame& frame);

    // Requests (Qel_Orv_Wr727TxRequests.cpp), main mutex held.
    bool WriteFrame(const std::uint8_t* bytes, std::size_t count);
    bool writeEncoded(const FrameCodec::Encoded& frame);
    bool refusedWhileReconnecting();
    bool requestVersionLocked();
    bool sendProbeLocked();
    bool sendAliveLocked();
    bool pressChannelsLocked(bool ch1, bool ch2, bool ch3, bool ch4);
    bool readBlockLocked(int block, int transfer = 0);
    bool writeBlockLocked(int block, std::span<const std::uint8_t, 32> data, int transfer = 0);
    bool sendReadStep();
    bool sendWriteStep();
    bool readSettingsBlockLocked();
    bool sendBlockRead(int block, int transfer);
    bool pinCheckReadLocked();
    void releasePinHold();
    void requestStateReset();
    bool readRunning() const { return m_readCursor < BlockCount; }
    bool writeRunning() const { return m_writeCursor < BlockCount; }
    std::int64_t now() const { return m_clock->nowMs(); }

    // Setup.
    SerialPortFactory m_factory;
    const Clock* m_clock;
    bool m_manual = false;
    std::function<void()> m_transferDone;
    std::function<void()> m_answerNotify;

    // The two locks of the link: m_mainMutex serialises every poll step with
    // the requests and image accesses of other threads; the answer queue has
    // its own plain mutex, always taken last.
    mutable std::recursive_mutex m_mainMutex;
    AnswerQueue m_answers;

    // Transport state (main mutex).
    QString m_portName;
    std::unique_ptr<SerialPort> m_port; // used only by the worker (or the caller in manual mode)
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_reconnecting{false};
    std::atomic<bool> m_portOpen{false};
    std::atomic<bool> m_portPresent{false};
    std::atomic<bool> m_lastWriteEmpty{false};
    std::atomic<bool> m_writesDisabled{true};
    std::atomic<int> m_error{ErrorNone};
    SerialPortError m_openError;
    FrameParser m_parser;
    AnswerFrame m_frame;
    std::int64_t m_deadline = 0;
    unsigned m_unansweredWrites = 0;
    bool m_probeOutstanding = false;
    std::int64_t m_pauseUntil = 0;
    bool m_paused = false;
    bool m_transfersHeld = false; // HoldTransfers
    std::int64_t m_nextVersionAt = 0;
    std::int64_t m_nextReconnectAt = 0;

    // Request state (main mutex).
    ReceiverImage m_image;
    FirmwareVersion m_version;
    bool m_multi = false;
    bool m_pinCheckPending = false;
    // Set by a reconnection until the new connection's PIN check is through:
    // the receiver on the line may have been swapped, so a running whole
    // transfer sends nothing to it until its PIN is known.
    bool m_pinHold = false;
    int m_readCursor = BlockCount;
    int m_writeCursor = BlockCount;
    bool m_readDone = false;
    bool m_writeDone = false;
    std::int64_t m_blockRetryAt = 0;
    bool m_settingsWritePending = false;
    std::uint32_t m_settingsGeneration = 0;
    std::array<std::uint16_t, 4> m_virtualMasks{};
    int m_virtualButton = -1;
    bool m_firstPressPending = false;
    bool m_released = false;
    std::int64_t m_nextPressAt = 0;

    // Requests waiting for their answer, oldest first (worker side, main mutex).
    std::deque<Waiting> m_waiting;
    int m_transferSerial = 0;
    int m_readTransfer = 0;
    int m_writeTransfer = 0;
    // The cursor moved on while a copy of the previous block's request was
    // still waiting: the next request waits until that copy is answered or
    // lost, or its answer could be taken for the new block's.
    bool m_readHeld = false;
    bool m_writeHeld = false;
    std::uint64_t m_lostRequests = 0;
    std::uint64_t m_droppedAnswers = 0;
    // When the port was last asked for input: a request older than LostMs at
    // that moment had its chance to be answered.
    std::atomic<std::int64_t> m_inputCheckedAt{0};

    // Hand-over between other threads and the worker.
    std::mutex m_jobMutex;
    std::condition_variable m_jobCv;
    std::deque<Job*> m_jobs;
    bool m_acceptingJobs = false;
    bool m_wakeRequested = false;
    int m_openResult = -1; // -1 pending, 0 failed, 1 opened
    bool m_closeOk = true;
    QThread* m_thread = nullptr;
};
