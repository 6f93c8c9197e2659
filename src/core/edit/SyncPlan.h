#pragma once

#include <QList>

#include "core/link/ReceiverImage.h"

struct ReceiverNeed;

// How a need reaches the receiver in the fewest requests: single remotes
// (one request each), the blocks that differ (32 slots' bytes of one
// plane each), the settings block, or the whole memory. Built against what
// the receiver is known to hold; without that, only the slots the need
// names are written, one by one, as nothing else of their blocks is known.
struct SyncPlan
{
    // More requests than this go as a whole write, with its progress window,
    // when the receiver is known (else its other slots would go too).
    static constexpr int MaxRequests = 24;

    QList<int> remotes;  // single-remote writes
    QList<int> blocks;   // block writes (block 0 = the settings block)
    bool whole = false;  // write image whole instead
    ReceiverImage image; // what the receiver is to hold afterwards

    int requests() const { return whole ? ReceiverImage::BlockCount : int(remotes.size() + blocks.size()); }
    bool isEmpty() const { return !whole && remotes.isEmpty() && blocks.isEmpty(); }

    // reference: what the receiver holds (known) or the link's copy (not
    // known); target: the sheet's image of the receiver.
    static SyncPlan make(const ReceiverImage& reference, bool referenceKnown, const ReceiverImage& target,
                         const ReceiverNeed& need);
};
