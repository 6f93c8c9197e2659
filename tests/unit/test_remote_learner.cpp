// Learning a remote from three presses: press sequences at fake times, run
// as the window runs them (a tick whenever the learner says one is due), and
// everything the learner reported on the way, with its time.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/remote/RemoteLearner.h"
#include "core/sheet/SerialWord.h"
#include "core/sheet/SettingsSheet.h"
#include "support/FakeClock.h"

namespace {

// Runs a RemoteLearner through scripted inputs on a fake clock and compares what it reports, as
// one ordered list of time-stamped strings, with the list expected for the case. Before an input
// is applied, runUntil fires the ticks that have fallen due, and record turns the returned steps
// into strings. The expected lists use the same string builders as record, so a mismatch points to
// a different event, value, order or time. A case gets its own clock and learner, while the sheet
// is shared by them all.
constexpr std::uint32_t A = 0x0123456;
// Goes through withMulti, so the expected "learned" string has to hold the word withMulti gives
// and not the plain number.
const std::uint32_t B = SerialWord::withMulti(0x0654321);
constexpr std::uint32_t InSheet = 0x0111111; // held by slot 10 (position 11)

enum class What
{
    Unknown, // a remote the receiver does not know (serial word; the time is its counter)
    Known,   // a remote the receiver holds (its 0-based position)
    Stop,
    Start,
};

struct Input
{
    // Milliseconds on the fake clock, ascending within a case: runUntil ends by setting the clock
    // to this value, so a smaller one would turn time back.
    std::int64_t at;
    What what;
    // Stop and Start leave this at 0, since the loop does not read it for them.
    std::uint32_t value = 0;
};

struct Case
{
    const char* name;
    std::vector<Input> inputs;
    // Ticks go on up to and including this time after the last input. It has to lie past the last
    // expected report, and far enough on for unwanted late ones to show up.
    std::int64_t until;
    std::vector<std::string> reported;
    bool activeAtEnd;
};

// The time leads the string, so an event at the wrong moment fails the comparison just as a wrong
// event does: at(350, "show") gives "350 show".
std::string at(std::int64_t t, const QString& what)
{
    return std::to_string(t) + ' ' + what.toStdString();
}

// The bar keeps the two texts apart, so words that moved from the remote's text to the hint would
// still differ. A refusal has an empty hint and ends with the bar.
std::string text(std::int64_t t, const QString& remote, const QString& hint)
{
    return at(t, remote + u'|' + hint);
}

// Expected on the first press of a count, also when another remote has just restarted it.
std::string twoMore(std::int64_t t, std::uint32_t serialWord)
{
    return text(t, QStringLiteral("Wykryto pilota o numerze ") + FormatSerial(serialWord),
                QStringLiteral("Wciśnij przycisk jeszcze dwa razy"));
}

std::string oneMore(std::int64_t t, std::uint32_t serialWord)
{
    return text(t, QStringLiteral("Wykryto pilota o numerze ") + FormatSerial(serialWord),
                QStringLiteral("Wciśnij przycisk jeszcze raz"));
}

// Holds the pitch alone; the length is checked in record.
std::string beep(std::int64_t t, int hz)
{
    return at(t, QStringLiteral("beep %1").arg(hz));
}

// The time doubles as the counter because the test presses with the input's time as counter. The
// counter learned is thus that of the third press: presses at 0, 100 and 200 give "200 learned ...
// counter 200".
std::string learned(std::int64_t t, std::uint32_t serialWord)
{
    return at(t, QStringLiteral("learned %1 counter %2").arg(serialWord).arg(t));
}

// The prompt brought up again.
std::string shown(std::int64_t t)
{
    return at(t, QStringLiteral("show"));
}

// The order of the checks fixes the order of reports that share a time: text, learned, beeps,
// show. The expected lists rely on it. Texts, serial word and counter come from the learner and
// not from the step, so a step must be recorded before the next call changes them.
void record(const RemoteLearner& learner, const RemoteLearner::Step& step, std::int64_t t,
            std::vector<std::string>& out)
{
    if (step.promptChanged)
        out.push_back(text(t, learner.remoteText(), learner.hintText()));
    if (step.learned)
        out.push_back(
            at(t, QStringLiteral("learned %1 counter %2").arg(learner.serialWord()).arg(learner.counter())));
    for (const RemoteLearner::Beep& b : step.beeps) {
        // A 700 Hz beep must last 100 ms; the other pitch in these cases, 1100 Hz, must last 50
        // ms.
        EXPECT_EQ(b.ms, b.hz == 700 ? 100 : 50);
        out.push_back(beep(t, b.hz));
    }
    if (step.showPrompt)
        out.push_back(shown(t));
}

// The window's timer: a tick at each time the learner names, up to t.
void runUntil(RemoteLearner& learner, FakeClock& clock, std::int64_t t, std::vector<std::string>& out)
{
    // The wait is asked for anew after each tick, because a tick can end it or start another. A
    // tick due exactly at t still runs, so it comes before an input at t. A wait of 0 ticks
    // without moving the clock, so a tick must clear whatever made it due or the loop would not
    // end.
    for (auto due = learner.msUntilDue(); due && clock.nowMs() + *due <= t; due = learner.msUntilDue()) {
        clock.advance(*due);
        record(learner, learner.tick(), clock.nowMs(), out);
    }
    // Covers the stretch between the last tick and t; without it the next press would be stamped
    // too early.
    clock.set(t);
}

TEST(RemoteLearner, PressSequences)
{
    const QString sheetRefusal = QStringLiteral("Ten pilot jest już zapisany w arkuszu na pozycji 11");
    // The Known presses below all give position 5, counted from 0, so one text naming 6 serves
    // them.
    const QString receiverRefusal =
        QStringLiteral("Ten pilot jest już zapisany w pamięci EEPROM na pozycji 6");
    // The 250 ms waits run from different presses. In the case where a refusal drops the count,
    // the prompt returns at 350 (counted press at 100) and the refusal shows at 400 (refused press
    // at 150). The press at 500 then counts as a first one.
    const std::vector<Case> cases = {
        {"three presses in a row learn the remote; its beeps follow 100 ms apart",
         {{0, What::Unknown, A}, {100, What::Unknown, A}, {200, What::Unknown, A}},
         1000,
         {twoMore(0, A), beep(0, 700), oneMore(100, A), beep(100, 700), learned(200, A), beep(200, 1100),
          beep(300, 1100), beep(400, 1100)},
         false},
        {"another remote in between starts the count again with it",
         {{0, What::Unknown, A},
          {100, What::Unknown, A},
          {150, What::Unknown, B},
          {200, What::Unknown, B},
          {230, What::Unknown, B}},
         1000,
         {twoMore(0, A), beep(0, 700), oneMore(100, A), beep(100, 700), twoMore(150, B), beep(150, 700),
          oneMore(200, B), beep(200, 700), learned(230, B), beep(230, 1100), beep(330, 1100),
          beep(430, 1100)},
         false},
        {"no time limit between presses; while counting the prompt comes back every 250 ms",
         {{0, What::Unknown, A}, {600, What::Unknown, A}, {700, What::Unknown, A}},
         1000,
         {twoMore(0, A), beep(0, 700), shown(250), shown(500), oneMore(600, A), beep(600, 700),
          learned(700, A), beep(700, 1100), beep(800, 1100), beep(900, 1100)},
         false},
        {"a remote in the sheet is refused once, 250 ms after its last press, however often pressed",
         {{0, What::Unknown, InSheet},
          {100, What::Unknown, InSheet},
          {200, What::Unknown, InSheet},
          {300, What::Unknown, InSheet}},
         2000,
         {text(550, sheetRefusal, {}), shown(550)},
         true},
        {"a remote in the receiver is refused with its position counted from 1",
         {{0, What::Known, 5}},
         2000,
         {text(250, receiverRefusal, {}), shown(250)},
         true},
        {"a refusal drops the count under way",
         {{0, What::Unknown, A}, {100, What::Unknown, A}, {150, What::Known, 5}, {500, What::Unknown, A}},
         600,
         {twoMore(0, A), beep(0, 700), oneMore(100, A), beep(100, 700), shown(350),
          text(400, receiverRefusal, {}), shown(400), twoMore(500, A), beep(500, 700)},
         true},
        {"a third press before the refusal shows still learns, and the refusal is dropped",
         {{0, What::Unknown, A},
          {100, What::Unknown, A},
          {150, What::Unknown, InSheet},
          {200, What::Unknown, A}},
         1000,
         {twoMore(0, A), beep(0, 700), oneMore(100, A), beep(100, 700), learned(200, A), beep(200, 1100),
          beep(300, 1100), beep(400, 1100)},
         false},
        {"stopped: the count and a waiting refusal go, presses are ignored, the learned beeps still sound",
         {{0, What::Unknown, A},
          {10, What::Known, 5},
          {20, What::Stop},
          {30, What::Unknown, A},
          {40, What::Unknown, A},
          {50, What::Unknown, A},
          {60, What::Known, 5}},
         1000,
         {twoMore(0, A), beep(0, 700)},
         false},
        {"stopped right after learning",
         {{0, What::Unknown, A}, {10, What::Unknown, A}, {20, What::Unknown, A}, {30, What::Stop}},
         1000,
         {twoMore(0, A), beep(0, 700), oneMore(10, A), beep(10, 700), learned(20, A), beep(20, 1100),
          beep(120, 1100), beep(220, 1100)},
         false},
        {"started again: the count and a waiting refusal go",
         {{0, What::Unknown, A}, {10, What::Known, 5}, {20, What::Start}, {30, What::Unknown, A}},
         300,
         {twoMore(0, A), beep(0, 700), twoMore(30, A), beep(30, 700), shown(280)},
         true},
    };

    auto sheet = std::make_unique<SettingsSheet>();
    // The one slot filled, so A and B are not refused as already in the sheet.
    sheet->Remotes[10].SerialWord = InSheet;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeClock clock(0);
        RemoteLearner learner(&clock);
        learner.start();
        // The result of start() does not pass through record, so the opening texts are checked
        // here.
        EXPECT_TRUE(learner.remoteText().isEmpty());
        EXPECT_EQ(learner.hintText(), QStringLiteral("Aby dodać pilota wciśnij przycisk trzykrotnie"));
        std::vector<std::string> reported;
        for (const Input& in : c.inputs) {
            runUntil(learner, clock, in.at, reported);
            switch (in.what) {
            case What::Unknown:
                record(learner, learner.pressUnknown(in.value, std::uint16_t(in.at), *sheet), in.at,
                       reported);
                break;
            case What::Known:
                record(learner, learner.pressKnown(int(in.value)), in.at, reported);
                break;
            case What::Stop:
                // Nothing is recorded for a stop; its effect is what stays out of the list. A
                // refusal waiting since 10 would otherwise appear at 260.
                learner.stop();
                break;
            case What::Start:
                learner.start();
                break;
            }
        }
        // Lets out what is still waiting after the last input, such as the beeps at 300 and 400
        // that follow learning at 200.
        runUntil(learner, clock, c.until, reported);
        EXPECT_EQ(reported, c.reported);
        EXPECT_EQ(learner.active(), c.activeAtEnd);
    }
}

} // namespace
