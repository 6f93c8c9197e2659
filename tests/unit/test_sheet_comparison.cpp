// Comparing two sides field by field: what counts as a difference for each
// kind of side, the lines it is shown as, and the counts in words.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/compare/ComparisonRows.h"
#include "core/compare/ComparisonTexts.h"
#include "core/compare/SheetComparison.h"
#include "core/edit/ReceiverLimits.h"
#include "core/link/ImageSheetCopy.h"
#include "core/link/ReceiverImage.h"
#include "core/sheet/SettingsSheet.h"

namespace {

using C = SheetComparison;
using Change = std::function<void(SettingsSheet&)>;

// Counter, buttons and lock are fixed, so two slots differ only by serial. Each button holds a bit
// mask of channels, bit 0 for channel 1, so {1, 2, 4, 8} ties each button to the channel of its
// own number.
RemoteRecord remote(std::uint32_t serial)
{
    RemoteRecord r;
    r.SerialWord = serial;
    r.Counter = 7;
    r.ButtonChannels = {1, 2, 4, 8};
    r.CopyLock = 0;
    r.Description.assign(u"Brama");
    return r;
}

// A fresh sheet on each call, so a change made to one side cannot reach the other. Only slots 3
// and 10 hold remotes and only channel index 1 has a description; the cases below rely on the rest
// keeping its defaults.
std::shared_ptr<SettingsSheet> base()
{
    auto sheet = std::make_shared<SettingsSheet>();
    sheet->Remotes[3] = remote(1234);
    sheet->Remotes[10] = remote(5678);
    sheet->Identifier.assign(u"Osiedle");
    sheet->Channels[1].Description.assign(u"Furtka");
    return sheet;
}

std::shared_ptr<SettingsSheet> changed(const Change& change)
{
    auto sheet = base();
    change(*sheet);
    return sheet;
}

} // namespace

TEST(SheetComparison, FileAgainstFileFindsEachFieldThatDiffers)
{
    // Each case changes a fresh base and lists the exact result: zero-based slots or channels,
    // each with its differing fields as bits of one mask. The multi flag is part of the serial
    // word, so it shows as Serial. A slot empty on one side reports no buttons, lock or counter: a
    // removed remote gives its serial alone because the description is still in the slot, while an
    // added one also gives the description, which the base lacks.
    const struct
    {
        const char* name;
        Change change;
        QList<C::Item> slots;
        QList<C::Item> channels;
        bool identifier;
    } cases[] = {
        {"nothing", [](SettingsSheet&) {}, {}, {}, false},
        {"serial", [](SettingsSheet& s) { s.Remotes[3].SerialWord = 1235; }, {{3, C::Serial}}, {}, false},
        {"multi flag",
         [](SettingsSheet& s) { s.Remotes[3].SerialWord |= 0x40000000; },
         {{3, C::Serial}},
         {},
         false},
        {"button 2",
         [](SettingsSheet& s) { s.Remotes[10].ButtonChannels[1] = 3; },
         {{10, C::buttonField(1)}},
         {},
         false},
        // Only the low four bits are channels.
        {"bits above the channels",
         [](SettingsSheet& s) { s.Remotes[10].ButtonChannels[1] |= 0x30; },
         {},
         {},
         false},
        {"copy lock", [](SettingsSheet& s) { s.Remotes[3].CopyLock = 1; }, {{3, C::CopyLock}}, {}, false},
        {"counter", [](SettingsSheet& s) { s.Remotes[3].Counter = 8; }, {{3, C::Counter}}, {}, false},
        {"description",
         [](SettingsSheet& s) { s.Remotes[3].Description.assign(u"Furtka"); },
         {{3, C::RemoteDescription}},
         {},
         false},
        {"several fields of several slots",
         [](SettingsSheet& s) {
             // Slot 10 is changed before slot 3, yet slot 3 is expected first: the result follows
             // slot order, not the order of the changes.
             s.Remotes[10].Counter = 1;
             s.Remotes[10].ButtonChannels[3] = 0;
             s.Remotes[3].Description.clear();
         },
         {{3, C::RemoteDescription}, {10, C::buttonField(3) | C::Counter}},
         {},
         false},
        // An empty slot is empty whatever else it carries.
        {"empty slot's leftovers",
         [](SettingsSheet& s) {
             s.Remotes[700].Counter = 9;
             s.Remotes[700].CopyLock = 0;
             s.Remotes[700].ButtonChannels = {15, 15, 15, 15};
         },
         {},
         {},
         false},
        {"remote gone: its serial only",
         [](SettingsSheet& s) { s.Remotes[3].SerialWord = 0; },
         {{3, C::Serial}},
         {},
         false},
        {"remote added",
         [](SettingsSheet& s) { s.Remotes[0] = remote(99); },
         {{0, C::Serial | C::RemoteDescription}},
         {},
         false},
        {"channel time", [](SettingsSheet& s) { s.Channels[0].Time = 0; }, {}, {{0, C::Time}}, false},
        {"channel modes",
         [](SettingsSheet& s) { s.Channels[2].Transient = 1, s.Channels[2].DoublePress = 1; },
         {},
         {{2, C::Transient | C::DoublePress}},
         false},
        {"channel description",
         [](SettingsSheet& s) { s.Channels[1].Description.clear(); },
         {},
         {{1, C::ChannelDescription}},
         false},
        {"identifier", [](SettingsSheet& s) { s.Identifier.assign(u"Inne"); }, {}, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const C result =
            C::compare(ComparisonSide::fromFile(base()), ComparisonSide::fromFile(changed(c.change)));
        // Without counters a counter is no difference, and nothing else changes.
        QList<C::Item> withoutCounters;
        // A copy, so clearing the bit leaves the table intact for the checks below. An item with
        // nothing but a counter drops out, while slot 10 with its fourth button and counter stays
        // with the button alone.
        for (C::Item item : c.slots)
            if ((item.fields &= ~unsigned(C::Counter)) != 0)
                withoutCounters.append(item);
        EXPECT_EQ(C::compare(ComparisonSide::fromFile(base()), ComparisonSide::fromFile(changed(c.change)),
                             {.counters = false})
                      .slots,
                  withoutCounters);
        EXPECT_EQ(result.slots, c.slots);
        EXPECT_EQ(result.channels, c.channels);
        EXPECT_EQ(result.identifier, c.identifier);
        EXPECT_EQ(result.security, 0u); // a file keeps none
        EXPECT_EQ(result.isEqual(), c.slots.isEmpty() && c.channels.isEmpty() && !c.identifier);
    }
}

TEST(SheetComparison, AgainstTheReceiverOnlyWhatTheReceiverKeepsCounts)
{
    // What the receiver holds of the sheet: every number, no text.
    const std::shared_ptr<SettingsSheet> sheet = base();
    SecuritySettings security;
    security.pinRequired = true;
    security.pin = QStringLiteral("12345");
    security.globalCopyLock = true;
    ReceiverImage image;
    // The sheet and its security settings go into the same image, so the starting point has no
    // differences and each bit found later comes from the change under test.
    CopySheetToImage(*sheet, image);
    CopySecurityToImage(security, image);
    const ComparisonSide receiver = ComparisonSide::fromReceiver(image);
    EXPECT_FALSE(receiver.descriptions);

    // Numbers stay, the three kinds of text change. Between two files each of these would be a
    // difference, as the first test shows; the receiver holds no text, so the sides are equal.
    SettingsSheet renamed = *sheet;
    renamed.Remotes[3].Description.assign(u"Inny opis");
    renamed.Channels[1].Description.clear();
    renamed.Identifier.clear();
    EXPECT_TRUE(C::compare(ComparisonSide::fromSheet(renamed, security), receiver).isEqual());

    // An emptied PIN gives 0 although the receiver has digits, whereas other digits give Pin. The
    // last case expects two bits because switching the admin lock on also switches the global one
    // off.
    const struct
    {
        const char* name;
        std::function<void(SecuritySettings&)> change;
        unsigned security;
    } cases[] = {
        {"PIN not required", [](SecuritySettings& s) { s.pinRequired = false; }, C::PinRequired},
        {"other digits", [](SecuritySettings& s) { s.pin = QStringLiteral("54321"); }, C::Pin},
        // No digits of its own: the sheet keeps the receiver's.
        {"no digits", [](SecuritySettings& s) { s.pin.clear(); }, 0},
        {"global lock off", [](SecuritySettings& s) { s.globalCopyLock = false; }, C::GlobalLock},
        {"admin lock instead",
         [](SecuritySettings& s) { ReceiverLimits::switchLock(true, s.adminCopyLock, s.globalCopyLock); },
         C::GlobalLock | C::AdminLock},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts again from the settings the receiver holds, so changes do not add up from case to
        // case.
        SecuritySettings wanted = security;
        c.change(wanted);
        const C result = C::compare(ComparisonSide::fromSheet(*sheet, wanted), receiver);
        EXPECT_EQ(result.security, c.security);
        EXPECT_TRUE(result.slots.isEmpty());
    }

    // A remote the receiver lost, as the receiver reads back: copy lock clear, no counter.
    image.PutRemote(10, 0, 0, 0, false);
    // The receiver side is made again after the image has changed. Slot 10 is now empty there, so
    // the sheet's counter 7, its buttons and its description add nothing to the serial.
    const C lost =
        C::compare(ComparisonSide::fromSheet(*sheet, security), ComparisonSide::fromReceiver(image));
    EXPECT_EQ(lost.slots, (QList<C::Item>{{10, C::Serial}}));
}

TEST(SheetComparison, RowsAreOneFieldALineInOrder)
{
    // Filled by hand, so the order of rows is tested apart from compare(). The slot and security
    // masks name the later field first, yet the rows put Serial before Counter and PinRequired
    // before Pin.
    C comparison;
    comparison.slots = {{2, C::Counter | C::Serial}, {40, C::buttonField(2)}};
    comparison.channels = {{3, C::Time | C::ChannelDescription}};
    comparison.security = C::Pin | C::PinRequired;
    comparison.identifier = true;
    using K = ComparisonRow::Kind;
    const QList<ComparisonRow> expected = {
        {K::Slot, 2, C::Serial},
        {K::Slot, 2, C::Counter},
        {K::Slot, 40, C::buttonField(2)},
        {K::Channel, 3, C::Time},
        {K::Channel, 3, C::ChannelDescription},
        {K::Security, 0, C::PinRequired},
        {K::Security, 0, C::Pin},
        {K::Identifier, 0, 0},
    };
    EXPECT_EQ(ComparisonRows(comparison), expected);
    EXPECT_TRUE(ComparisonRows(C()).isEmpty());
}

TEST(SheetComparison, TextsCountInPolishAndNeverShowThePin)
{
    // Polish has three forms. 1 alone takes pilot; numbers ending in 2 to 4 take piloty, except
    // those ending in 12 to 14; the rest take pilotów. So 22 and 704 give piloty, 12 and 111
    // pilotów. A part with no differences is left out, and security is named without a count.
    const struct
    {
        int remotes;
        int channels;
        bool security;
        const char16_t* text;
    } cases[] = {
        {0, 0, false, u"Brak różnic"},
        {1, 0, false, u"Różnice: 1 pilot"},
        {2, 1, false, u"Różnice: 2 piloty, 1 kanał"},
        {5, 4, false, u"Różnice: 5 pilotów, 4 kanały"},
        {12, 0, true, u"Różnice: 12 pilotów, zabezpieczenia"},
        {22, 0, false, u"Różnice: 22 piloty"},
        {0, 2, false, u"Różnice: 2 kanały"},
        {704, 0, false, u"Różnice: 704 piloty"},
        {111, 0, false, u"Różnice: 111 pilotów"},
    };
    for (const auto& c : cases) {
        C comparison;
        for (int i = 0; i < c.remotes; ++i)
            comparison.slots.append({i, C::Serial});
        for (int i = 0; i < c.channels; ++i)
            comparison.channels.append({i, C::Time});
        comparison.security = c.security ? C::GlobalLock : 0u;
        EXPECT_EQ(ComparisonTexts::counts(comparison), QString::fromUtf16(c.text)) << c.remotes;
    }

    SecuritySettings a;
    a.pin = QStringLiteral("12345");
    SecuritySettings b;
    b.pin = QStringLiteral("67890");
    const ComparisonSide sheet = ComparisonSide::fromSheet(*base(), a);
    const ComparisonSide other = ComparisonSide::fromSheet(*base(), b);
    const C result = C::compare(sheet, other);
    // Fatal, since first() needs a row; both sides share the same base content, so the PIN is the
    // one difference.
    ASSERT_EQ(result.security, unsigned(C::Pin));
    const ComparisonRow row = ComparisonRows(result).first();
    EXPECT_EQ(ComparisonTexts::field(row), QStringLiteral("Kod PIN"));
    // The same words for both sides: they tell that the digits differ without giving them.
    EXPECT_EQ(ComparisonTexts::value(row, sheet), QStringLiteral("różni się"));
    EXPECT_EQ(ComparisonTexts::value(row, other), QStringLiteral("różni się"));

    // Each field's values as the window shows them.
    const ComparisonSide empty = ComparisonSide::fromFile(std::make_shared<SettingsSheet>());
    using K = ComparisonRow::Kind;
    // Positions are stored from 0 and shown from 1.
    EXPECT_EQ(ComparisonTexts::position({K::Slot, 3, C::Serial}), QStringLiteral("Pilot 4"));
    EXPECT_EQ(ComparisonTexts::value({K::Slot, 3, C::Serial}, sheet), QStringLiteral("1234"));
    EXPECT_EQ(ComparisonTexts::value({K::Slot, 3, C::Serial}, empty), QStringLiteral("(pusty)"));
    // Index 2 is the third button. Its mask is 4, bit 2, which is shown as channel 3.
    EXPECT_EQ(ComparisonTexts::value({K::Slot, 3, C::buttonField(2)}, sheet), QStringLiteral("3"));
    EXPECT_EQ(ComparisonTexts::value({K::Slot, 3, C::buttonField(2)}, empty), QStringLiteral("-"));
    // Channel 0 is untouched in base(), so this is the text of a new sheet's default time.
    EXPECT_EQ(ComparisonTexts::value({K::Channel, 0, C::Time}, sheet), QStringLiteral("Monostabilny [0.5]"));
    EXPECT_EQ(ComparisonTexts::field({K::Channel, 0, C::Time}), QStringLiteral("Czas"));
    EXPECT_EQ(ComparisonTexts::value({K::Identifier, 0, 0}, sheet), QStringLiteral("Osiedle"));
}
