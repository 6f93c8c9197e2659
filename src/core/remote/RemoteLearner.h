#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

class Clock;
class SettingsSheet;

// Learning a new remote's serial number from the air. While learning is on,
// an unknown remote pressed three times in a row is taken; another remote in
// between starts the count again with that one. A remote the sheet or the
// receiver already holds is refused: the refusal shows once its presses have
// settled for a moment, and drops the count. Every time rule runs on the
// given clock; the window feeds in the presses, calls tick() when
// msUntilDue() says, and shows what each step reports.
class RemoteLearner
{
public:
    static constexpr int PressesNeeded = 3;
    // A refused remote's presses in a row give one refusal, this long after
    // the last of them.
    static constexpr std::int64_t RefusalDelayMs = 250;
    // While a count is under way, the prompt is brought back this often.
    static constexpr std::int64_t PromptRecheckMs = 250;
    // A learned remote is greeted with LearnedBeeps short beeps, one per gap.
    static constexpr int LearnedBeeps = 3;
    static constexpr std::int64_t LearnedBeepGapMs = 100;

    struct Beep
    {
        int hz = 0;
        int ms = 0;
        bool operator==(const Beep&) const = default;
    };
    static constexpr Beep PressBeep{700, 100};
    static constexpr Beep LearnedBeep{1100, 50};

    // What the window does after an input or a tick.
    struct Step
    {
        bool promptChanged = false; // remoteText() and hintText() changed
        bool showPrompt = false;    // bring the prompt up unless it is showing
        bool learned = false;       // learning ended with serialWord() and counter()
        QList<Beep> beeps;          // to sound now, in order
    };

    explicit RemoteLearner(const Clock* clock = nullptr); // nullptr = SteadyClock
    void setClock(const Clock* clock);

    // Learning on, with the first prompt; any count or refusal under way is dropped.
    void start();
    // Learning off: the count and a refusal not yet shown are dropped. The
    // beeps of a remote just learned still sound.
    void stop();
    bool active() const { return m_active; }

    // A signal of a remote the receiver holds at position (0-based).
    Step pressKnown(int position);
    // A signal of a remote the receiver does not know; sheet is looked up for it.
    Step pressUnknown(std::uint32_t serialWord, std::uint16_t counter, const SettingsSheet& sheet);
    // Whatever has come due on the clock.
    Step tick();
    // Milliseconds until tick() has something to do; none when nothing waits.
    std::optional<std::int64_t> msUntilDue() const;

    // The prompt's two lines.
    const QString& remoteText() const { return m_remoteText; }
    const QString& hintText() const { return m_hintText; }
    // The remote learned last.
    std::uint32_t serialWord() const { return m_serialWord; }
    std::uint16_t counter() const { return m_counter; }

private:
    enum class Holder
    {
        Sheet,
        Receiver
    };
    struct Refusal
    {
        Holder holder = Holder::Sheet;
        int position = 0; // 1-based
        std::int64_t dueAt = 0;
    };

    std::int64_t now() const;
    void dropCount();
    void refuse(Holder holder, int position);

    const Clock* m_clock;
    bool m_active = false;
    std::uint32_t m_lastSerial = 0;
    int m_pressesLeft = 0; // 0 when no count is under way
    std::optional<std::int64_t> m_promptCheckAt;
    std::optional<Refusal> m_refusal;
    int m_beepsLeft = 0;
    std::int64_t m_nextBeepAt = 0;
    QString m_remoteText;
    QString m_hintText;
    std::uint32_t m_serialWord = 0;
    std::uint16_t m_counter = 0;
};
