// How a need becomes requests: single remotes, the differing blocks, the
// settings block or a whole write, against a known or an unknown receiver.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "core/edit/ReceiverNeed.h"
#include "core/edit/SyncPlan.h"

namespace {

constexpr int SlotsPerBlock = ReceiverImage::BlockSize;
constexpr int BlocksPerPlane = ReceiverImage::SlotCount / SlotsPerBlock;

// A remote that differs from an empty slot and from reference() in every plane.
void putFresh(ReceiverImage& image, int slot)
{
    image.PutRemote(slot, 0x01828384u + std::uint32_t(slot), std::uint16_t(0x1122 + slot),
                    std::uint16_t(0x3344 + slot), true);
}

// What the receiver holds: a few remotes, channels, a PIN.
ReceiverImage reference()
{
    ReceiverImage image;
    image.ResetChannels();
    image.SetChannelTime(1, 30);
    image.SetPinText(QStringLiteral("24680"));
    for (int slot = 0; slot < 10; ++slot)
        image.PutRemote(slot, 0x00A0B0C0u + std::uint32_t(slot), 7, 0x0001, false);
    image.PutRemote(700, 0x00C0FFEEu, 3, 0x0010, false);
    return image;
}

// The blocks of block columns first..last (32 slots each) in every plane, in block order.
QList<int> columnBlocks(int first, int last)
{
    QList<int> blocks;
    for (int plane = 0; plane < ReceiverImage::PlaneCount; ++plane)
        for (int column = first; column <= last; ++column)
            blocks.append(1 + plane * BlocksPerPlane + column);
    return blocks;
}

QList<int> range(int first, int count, int step = 1)
{
    QList<int> slots;
    for (int k = 0; k < count; ++k)
        slots.append(first + k * step);
    return slots;
}

ReceiverNeed namedSlots(const QList<int>& slots, bool settings = false)
{
    ReceiverNeed need;
    need.slots = slots;
    need.settings = settings;
    return need;
}

ReceiverNeed settingsOnly()
{
    return namedSlots({}, true);
}

ReceiverNeed everything()
{
    ReceiverNeed need;
    need.everything = true;
    return need;
}

struct PlanCase
{
    const char* name;
    bool known;
    ReceiverNeed need;
    std::function<void(ReceiverImage&)> change; // the sheet's image: reference() changed so
    QList<int> remotes;
    QList<int> blocks;
    bool whole;
};

} // namespace

TEST(SyncPlan, FewestRequestsAndNothingBeyondTheNeed)
{
    const auto fresh = [](QList<int> slots) {
        return [slots](ReceiverImage& image) {
            for (int slot : slots)
                putFresh(image, slot);
        };
    };
    const auto freshAndChannel = [fresh](QList<int> slots) {
        return [slots, fresh](ReceiverImage& image) {
            fresh(slots)(image);
            image.SetChannelTime(2, 99);
        };
    };
    const auto nothing = [](ReceiverImage&) {};
    const QList<int> spread24 = range(0, 24, 29);
    const QList<int> spread25 = range(0, 25, 28);

    const PlanCase cases[] = {
        {"oneChangedRemote", true, namedSlots({5}), fresh({5}), {5}, {}, false},
        {"namedButAlreadyAgrees", true, namedSlots({3}, true), nothing, {}, {}, false},
        // Slot 110 shares block column 3 but is not named: its bytes stay the receiver's.
        {"fortySlotsInOneRegion",
         true,
         namedSlots(range(64, 40)),
         fresh(range(64, 40) << 110),
         {},
         columnBlocks(2, 3),
         false},
        {"settingsOnly",
         true,
         settingsOnly(),
         [](ReceiverImage& image) { image.SetGlobalCopyLock(true); },
         {},
         {0},
         false},
        {"everythingKnownWritesTheDifferences",
         true,
         everything(),
         freshAndChannel({5, 600}),
         {5, 600},
         {0},
         false},
        {"everythingUnknownIsWhole", false, everything(), fresh({5}), {}, {}, true},
        {"unknownNamedSlotsOneByOne", false, namedSlots({5, 6}), fresh({5}), {5, 6}, {}, false},
        {"unknownSettingsAreWritten", false, settingsOnly(), nothing, {}, {0}, false},
        {"atMaxRequestsStillSingles", true, namedSlots(spread24), fresh(spread24), spread24, {}, false},
        {"aboveMaxRequestsIsWhole",
         true,
         namedSlots(spread25),
         fresh(QList<int>(spread25) << 700),
         {},
         {},
         true},
        // Nothing else of the receiver is known: a whole write would put the
        // sheet's other slots into it.
        {"aboveMaxRequestsUnknownStaysNamed",
         false,
         namedSlots(spread25),
         fresh(QList<int>(spread25) << 700),
         spread25,
         {},
         false},
        // A declined load left slots 6 and 7 and a channel differing.
        {"declinedLoadIsNeverWritten", true, namedSlots({5}), freshAndChannel({5, 6, 7}), {5}, {}, false},
    };

    const ReceiverImage ref = reference();
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(c.name);
        ReceiverImage target = ref;
        c.change(target);
        const SyncPlan plan = SyncPlan::make(ref, c.known, target, c.need);
        // As vectors: Qt's own comparison of two empty lists hands memcmp a null pointer.
        EXPECT_EQ(std::vector<int>(plan.remotes.begin(), plan.remotes.end()),
                  std::vector<int>(c.remotes.begin(), c.remotes.end()));
        EXPECT_EQ(std::vector<int>(plan.blocks.begin(), plan.blocks.end()),
                  std::vector<int>(c.blocks.begin(), c.blocks.end()));
        EXPECT_EQ(plan.whole, c.whole);

        if (c.need.everything && !c.known) {
            EXPECT_EQ(plan.image, target);
            continue;
        }
        // Named slots become the sheet's; nothing else changes.
        for (int slot = 0; slot < ReceiverImage::SlotCount; ++slot) {
            const bool named = c.need.everything || c.need.slots.contains(slot);
            EXPECT_EQ(plan.image.GetRemote(slot), (named ? target : ref).GetRemote(slot)) << "slot " << slot;
        }
        const bool settings = c.need.everything || c.need.settings;
        EXPECT_TRUE(std::ranges::equal(plan.image.block(0), (settings ? target : ref).block(0)));
        if (plan.whole)
            continue;
        // The requests alone turn the receiver into the plan's image.
        ReceiverImage written = ref;
        for (int slot : plan.remotes) {
            const DeviceRemote r = plan.image.GetRemote(slot);
            written.PutRemote(slot, r.SerialWord, r.Counter, r.ChannelMap, r.CopyLock);
        }
        for (int block : plan.blocks)
            written.setBlock(block, plan.image.block(block).first<ReceiverImage::BlockSize>());
        EXPECT_EQ(written, plan.image);
    }
}
