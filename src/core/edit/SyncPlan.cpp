#include "core/edit/SyncPlan.h"

#include <algorithm>
#include <set>

#include "core/edit/ReceiverNeed.h"

namespace {

bool sameBlock(const ReceiverImage& a, const ReceiverImage& b, int block)
{
    const auto x = a.block(block);
    const auto y = b.block(block);
    return std::equal(x.begin(), x.end(), y.begin(), y.end());
}

} // namespace

SyncPlan SyncPlan::make(const ReceiverImage& reference, bool referenceKnown, const ReceiverImage& target,
                        const ReceiverNeed& need)
{
    SyncPlan plan;
    plan.image = reference;
    if (need.everything && !referenceKnown) {
        plan.whole = true;
        plan.image = target;
        return plan;
    }
    QList<int> slots;
    if (need.everything) {
        for (int s = 0; s < ReceiverImage::SlotCount; ++s)
            if (!sameInReceiver(target.GetRemote(s), reference.GetRemote(s)))
                slots.append(s);
    } else {
        for (int s : need.slots)
            if (!referenceKnown || !sameInReceiver(target.GetRemote(s), reference.GetRemote(s)))
                slots.append(s);
    }
    const bool settings =
        (need.everything || need.settings) && (!referenceKnown || !sameBlock(reference, target, 0));

    // Only the slots and the settings asked for change: whatever else the
    // sheet holds differently stays out of the receiver.
    for (int s : slots) {
        const DeviceRemote r = target.GetRemote(s);
        plan.image.PutRemote(s, r.SerialWord, r.Counter, r.ChannelMap, r.CopyLock);
    }
    if (settings)
        plan.image.setBlock(0, target.block(0).first<ReceiverImage::BlockSize>());

    QList<int> blocks;
    if (referenceKnown) {
        for (int b = 1; b < ReceiverImage::BlockCount; ++b)
            if (!sameBlock(plan.image, reference, b))
                blocks.append(b);
    }
    if (referenceKnown && blocks.size() < slots.size())
        plan.blocks = blocks;
    else
        plan.remotes = slots;
    if (settings)
        plan.blocks.prepend(0);
    // Without a known receiver a whole write would carry the sheet's other
    // slots too, which the need does not ask for: those go one by one.
    if (referenceKnown && plan.requests() > MaxRequests) {
        plan.remotes.clear();
        plan.blocks.clear();
        plan.whole = true;
    }
    return plan;
}
