/*
 * Counts signals in a row from one unknown remote and takes its serial word and counter at the
 * third. pressKnown() and pressUnknown() set due times on the clock, tick() reports what has come
 * due, and msUntilDue() names the nearest of those times. The caller must go on calling tick()
 * after learning has ended, because the remaining beeps of a learned remote come from there.
 */
#include "core/remote/RemoteLearner.h"

#include <algorithm>

#include "core/language/Texts.h"
#include "core/sheet/SerialWord.h"
#include "core/sheet/SettingsSheet.h"
#include "core/time/Clock.h"

RemoteLearner::RemoteLearner(const Clock* clock) : m_clock(clock ? clock : &SteadyClock::instance()) {}

void RemoteLearner::setClock(const Clock* clock)
{
    m_clock = clock ? clock : &SteadyClock::instance();
}

std::int64_t RemoteLearner::now() const
{
    return m_clock->nowMs();
}

void RemoteLearner::start()
{
    m_active = true;
    dropCount();
    m_refusal.reset();
    m_remoteText.clear();
    m_hintText = Texts::text(23);
}

void RemoteLearner::stop()
{
    m_active = false;
    dropCount();
    m_refusal.reset();
}

void RemoteLearner::dropCount()
{
    m_lastSerial = 0;
    m_pressesLeft = 0;
    // A check left set would make tick() go on asking for the prompt with no count under way.
    m_promptCheckAt.reset();
}

void RemoteLearner::refuse(Holder holder, int position)
{
    // Each further press of it pushes the refusal back.
    m_refusal = Refusal{holder, position, now() + RefusalDelayMs};
}

RemoteLearner::Step RemoteLearner::pressKnown(int position)
{
    if (m_active)
        refuse(Holder::Receiver, position + 1);
    return {};
}

RemoteLearner::Step RemoteLearner::pressUnknown(std::uint32_t serialWord, std::uint16_t counter,
                                                const SettingsSheet& sheet)
{
    if (!m_active)
        return {};
    const auto& remotes = sheet.Remotes;
    const auto held = std::find_if(remotes.begin(), remotes.end(), [serialWord](const RemoteRecord& r) {
        return r.SerialWord == serialWord;
    });
    if (held != remotes.end()) {
        // The count is left alone here and dropped in tick() once the refusal falls due, so the
        // counted remote can still complete its third press before that.
        refuse(Holder::Sheet, int(held - remotes.begin()) + 1);
        return {};
    }

    // With PressesNeeded at 3, the first press sets 2, the second leaves 1 and the third 0, which
    // passes the prompt branch below. Another serial word in between sets 2 again.
    if (m_pressesLeft > 0 && serialWord == m_lastSerial) {
        --m_pressesLeft;
    } else {
        m_pressesLeft = PressesNeeded - 1;
        m_lastSerial = serialWord;
    }
    Step step;
    if (m_pressesLeft > 0) {
        m_remoteText = Texts::format(17, qUtf8Printable(FormatSerial(serialWord)));
        m_hintText = Texts::text(m_pressesLeft == 2 ? 18 : 19);
        m_promptCheckAt = now() + PromptRecheckMs;
        step.promptChanged = true;
        step.beeps.append(PressBeep);
        return step;
    }

    // The third press in a row. A refusal still waiting would reopen the
    // prompt over a remote already taken: it goes too.
    m_serialWord = serialWord;
    m_counter = counter;
    // Leaves m_beepsLeft alone, so the two beeps still owed after this one sound although learning
    // is off.
    stop();
    step.learned = true;
    step.beeps.append(LearnedBeep);
    m_beepsLeft = LearnedBeeps - 1;
    m_nextBeepAt = now() + LearnedBeepGapMs;
    return step;
}

RemoteLearner::Step RemoteLearner::tick()
{
    const std::int64_t t = now();
    Step step;
    if (m_refusal && t >= m_refusal->dueAt) {
        m_remoteText = Texts::format(m_refusal->holder == Holder::Sheet ? 21 : 22, m_refusal->position);
        m_hintText.clear();
        m_refusal.reset();
        // Also clears the prompt check, so the block below does not run in this tick.
        dropCount();
        // Learning goes on: the refusal shows in the prompt.
        step.promptChanged = true;
        step.showPrompt = true;
    }
    if (m_promptCheckAt && t >= *m_promptCheckAt) {
        step.showPrompt = true;
        m_promptCheckAt = t + PromptRecheckMs;
    }
    // One beep a tick, so a late tick never runs two together.
    if (m_beepsLeft > 0 && t >= m_nextBeepAt) {
        step.beeps.append(LearnedBeep);
        --m_beepsLeft;
        // Counted from this tick, not from the planned time: a beep due at 100 but sounded at 130
        // puts the next at 230, which keeps the full gap.
        m_nextBeepAt = t + LearnedBeepGapMs;
    }
    return step;
}

std::optional<std::int64_t> RemoteLearner::msUntilDue() const
{
    std::optional<std::int64_t> due;
    auto consider = [&due](std::int64_t at) { due = due ? std::min(*due, at) : at; };
    if (m_refusal)
        consider(m_refusal->dueAt);
    if (m_promptCheckAt)
        consider(*m_promptCheckAt);
    if (m_beepsLeft > 0)
        consider(m_nextBeepAt);
    if (!due)
        return std::nullopt;
    // A due time already past gives 0, not a negative wait.
    return std::max<std::int64_t>(0, *due - now());
}
