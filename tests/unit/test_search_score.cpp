// Scoring a file's sheet against the sheet: the share of equal items over
// the comparisons the criteria ask for.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "core/search/SheetScore.h"
#include "core/sheet/SettingsSheet.h"

namespace {

// Checks the percentage ScoreSheet gives for two sheets, first on hand-made cases with known
// results, then against expectedScore, a second implementation of the same formula. The helpers
// build criteria and a partly filled sheet; tests change chosen fields and compare the score with
// the fraction of items left equal. The random test feeds both implementations the same data, so a
// change to the scoring rule has to be made in expectedScore too.
ScanCriteria noCriteria()
{
    // Only the two comparisons that are on by default need clearing. skipEmpty keeps its default
    // of true, which the empty-slot test relies on for its first score.
    ScanCriteria k;
    k.channelSettings = false;
    k.serials = false;
    return k;
}

ScanCriteria criteriaFromBits(unsigned bits)
{
    // Bits 0 to 6 each turn on one comparison, while bit 7 only decides whether empty slots are
    // skipped. For example 138 = 2 + 8 + 128 gives channel settings and serials with skipping, the
    // same as a default ScanCriteria.
    ScanCriteria k;
    k.channelDescriptions = bits & 1u;
    k.channelSettings = bits & 2u;
    k.remoteDescriptions = bits & 4u;
    k.serials = bits & 8u;
    k.counters = bits & 16u;
    k.buttons = bits & 32u;
    k.copyLocks = bits & 64u;
    k.skipEmpty = bits & 128u;
    return k;
}

std::unique_ptr<SettingsSheet> populated()
{
    auto s = std::make_unique<SettingsSheet>();
    for (int i = 0; i < 40; ++i) {
        // Every seventh slot is filled, from 0 to 273, with serials 1000 to 1039. A nonzero serial
        // is what makes these 40 slots count as used.
        RemoteRecord& r = s->Remotes[std::size_t(i * 7)];
        r.SerialWord = std::uint32_t(1000 + i);
        r.Counter = std::uint16_t(i);
        r.ButtonChannels = {1, 2, 4, std::uint16_t(i % 16)};
        r.CopyLock = i % 2;
        r.Description.assign(QStringLiteral("Pilot %1").arg(i));
    }
    s->Channels[2].Time = 30;
    s->Channels[1].Description.assign(u"Brama");
    return s;
}

// The formula written out plainly, apart from the code under test.
double expectedScore(const SettingsSheet& a, const SettingsSheet& b, const ScanCriteria& k)
{
    double comparisons = 0;
    double matches = 0;
    for (int n = 0; n < 4; ++n) {
        const ChannelRecord& x = a.Channels[std::size_t(n)];
        const ChannelRecord& y = b.Channels[std::size_t(n)];
        if (k.channelDescriptions) {
            comparisons += 1;
            if (x.Description.view() == y.Description.view())
                matches += 1;
        }
        if (k.channelSettings) {
            comparisons += 1;
            if (x.Time == y.Time)
                matches += 1;
        }
    }
    for (int j = 0; j < 704; ++j) {
        const RemoteRecord& x = a.Remotes[std::size_t(j)];
        const RemoteRecord& y = b.Remotes[std::size_t(j)];
        // A slot is left out only when skipping is on and both serials are 0. Other fields do not
        // make it used: a differing counter beside two zero serials is then ignored.
        if (!(x.SerialWord != 0 || y.SerialWord != 0 || !k.skipEmpty))
            continue;
        if (k.remoteDescriptions) {
            comparisons += 1;
            if (x.Description.view() == y.Description.view())
                matches += 1;
        }
        if (k.serials) {
            comparisons += 1;
            if (x.SerialWord == y.SerialWord)
                matches += 1;
        }
        if (k.counters) {
            comparisons += 1;
            if (x.Counter == y.Counter)
                matches += 1;
        }
        // The four buttons make one comparison, so a single differing channel loses the whole
        // match.
        if (k.buttons) {
            comparisons += 1;
            if (x.ButtonChannels[0] == y.ButtonChannels[0] && x.ButtonChannels[1] == y.ButtonChannels[1] &&
                x.ButtonChannels[2] == y.ButtonChannels[2] && x.ButtonChannels[3] == y.ButtonChannels[3])
                matches += 1;
        }
        if (k.copyLocks) {
            comparisons += 1;
            if (x.CopyLock == y.CopyLock)
                matches += 1;
        }
    }
    // With nothing compared the result is 0; dividing would give 0/0, which is NaN.
    return comparisons > 0 ? matches / comparisons * 100 : 0;
}

} // namespace

TEST(SearchScore, NoCriteriaScoresZeroAndAnIdenticalFileScoresHundred)
{
    const auto sheet = populated();
    const auto other = std::make_unique<SettingsSheet>();
    EXPECT_EQ(ScoreSheet(*sheet, *sheet, noCriteria()), 0.0);
    EXPECT_EQ(ScoreSheet(*sheet, *other, noCriteria()), 0.0);
    EXPECT_EQ(ScoreSheet(*sheet, *sheet, criteriaFromBits(0)), 0.0); // skipping nothing, comparing nothing
    // Every criteria that compares something (bits 0..6), skipping or not.
    for (unsigned bits = 1; bits < 256; ++bits) {
        // In this loop only 128 has its low seven bits clear. It compares nothing, so it scores 0
        // and not the 100 expected below.
        if ((bits & 127u) == 0)
            continue;
        const ScanCriteria k = criteriaFromBits(bits);
        EXPECT_EQ(ScoreSheet(*sheet, *sheet, k), 100.0) << "criteria bits " << bits;
    }
}

TEST(SearchScore, DefaultCriteriaCountChannelTimesAndSerialsOfUsedSlots)
{
    const auto sheet = populated();
    auto file = std::make_unique<SettingsSheet>(*sheet);
    file->Channels[2].Time = 31;               // one of 4 channels differs
    file->Remotes[7].SerialWord = 5;           // a used slot differs
    // Slot 1 is no multiple of 7, so it is empty in the sheet; a serial on one side is enough to
    // make it the 41st slot counted.
    file->Remotes[1].SerialWord = 9;           // a slot used only in the file
    file->Remotes[0].Description.assign(u"x"); // not compared
    file->Remotes[14].Counter = 999;           // not compared
    // 4 channels + 41 slots used in either; 3 differ.
    EXPECT_DOUBLE_EQ(ScoreSheet(*sheet, *file, ScanCriteria()), 42.0 / 45.0 * 100.0);
}

// Slots empty in both are matches of every slot criterion without
// skipping, and are not compared with it.
TEST(SearchScore, EmptySlotsCountOnlyWithoutSkipping)
{
    auto sheet = std::make_unique<SettingsSheet>();
    auto file = std::make_unique<SettingsSheet>();
    sheet->Remotes[0].SerialWord = 1;
    file->Remotes[0].SerialWord = 2;
    ScanCriteria k = noCriteria();
    k.serials = true;
    k.counters = true;
    EXPECT_DOUBLE_EQ(ScoreSheet(*sheet, *file, k), 50.0); // serial differs, counter equal
    // Now all 704 slots give two comparisons each, 1408 in total, and only slot 0's serial
    // differs: 1407 / 1408, about 99.93.
    k.skipEmpty = false;
    EXPECT_DOUBLE_EQ(ScoreSheet(*sheet, *file, k), (2.0 * 704 - 1) / (2.0 * 704) * 100.0);
}

TEST(SearchScore, MatchesTheFormulaForRandomSheetsAndCriteria)
{
    // The fixed seed makes each run draw the same numbers. Adding or moving a draw shifts those
    // that follow and so changes the tested data.
    std::mt19937 random(20240611u);
    auto chance = [&random](int percent) { return int(random() % 100) < percent; };
    for (int round = 0; round < 12; ++round) {
        auto sheet = std::make_unique<SettingsSheet>();
        for (auto& r : sheet->Remotes) {
            if (!chance(40))
                continue;
            // Both branches give a nonzero serial, so a filled slot is a used one: about a quarter
            // are 0x40000000 or more, the rest lie in 1 to 50.
            r.SerialWord =
                std::uint32_t(random() % 4 == 0 ? 0x40000000u | (random() & 0xFFFFFFFu) : random() % 50 + 1);
            r.Counter = std::uint16_t(random() % 3);
            r.ButtonChannels = {std::uint16_t(random() % 16), std::uint16_t(random() % 2), 0,
                                std::uint16_t(random() % 16)};
            r.CopyLock = std::int32_t(random() % 2);
            if (chance(50))
                r.Description.assign(QStringLiteral("opis %1").arg(random() % 3));
        }
        for (auto& c : sheet->Channels) {
            c.Time = std::uint16_t(random() % 3);
            if (chance(50))
                c.Description.assign(QStringLiteral("kanał %1").arg(random() % 2));
        }
        // The file: the sheet with some of each field changed.
        auto file = std::make_unique<SettingsSheet>(*sheet);
        for (auto& r : file->Remotes) {
            // The edits also reach slots that are empty in the sheet, so some become used on one
            // side only, and some gain a counter while both serials stay 0. A redraw can also hit
            // the old value and change nothing.
            if (chance(10))
                r.SerialWord = chance(50) ? 0 : std::uint32_t(random() % 50 + 1);
            if (chance(10))
                r.Counter = std::uint16_t(random() % 3);
            if (chance(10))
                r.ButtonChannels[std::size_t(random() % 4)] = std::uint16_t(random() % 16);
            if (chance(10))
                r.CopyLock = std::int32_t(random() % 2);
            if (chance(10))
                r.Description.assign(QStringLiteral("opis %1").arg(random() % 3));
        }
        for (auto& c : file->Channels) {
            if (chance(30))
                c.Time = std::uint16_t(random() % 3);
            if (chance(30))
                c.Description.assign(QStringLiteral("kanał %1").arg(random() % 2));
        }
        for (int n = 0; n < 20; ++n) {
            const ScanCriteria k = criteriaFromBits(unsigned(random() % 256));
            EXPECT_DOUBLE_EQ(ScoreSheet(*sheet, *file, k), expectedScore(*sheet, *file, k))
                << "round " << round;
        }
    }
}
