// Any bytes given to the sprite map reader end in a table or an error text;
// a table it accepts, written out as a map again, reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/remote/SpriteMap.h"

namespace {

// One name per slot that can be filled (slot 12 cannot).
const char* const Names[SpriteMap::SlotCount] = {"bn4", "bn3", "bn2", "bn1", "bo4",   "bo3", "bo2", "bo1",
                                                 "bd4", "bd3", "bd2", "bd1", nullptr, "ln",  "lf",  "c"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SpriteMap map;
    if (!map.parse(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)))) {
        if (map.errorString().isEmpty())
            std::abort();
        return 0;
    }
    if (map.pictureWidth() < 0 || map.pictureHeight() < 0)
        std::abort();
    QByteArray text;
    for (int s = 0; s < SpriteMap::SlotCount; ++s) {
        const SpriteSlot& slot = map.table()[std::size_t(s)];
        if (slot == SpriteSlot{})
            continue;
        if (!Names[s] || slot.visible != SpriteMap::visibleAtStart(s) ||
            SpriteMap::slotForName(Names[s]) != s)
            std::abort();
        text += QByteArray(Names[s]);
        for (std::int32_t n : {slot.left, slot.top, slot.right, slot.bottom, slot.x, slot.y})
            text += ' ' + QByteArray::number(n);
        text += ' ';
    }
    text += '*';
    SpriteMap again;
    if (!again.parse(text) || again.table() != map.table())
        std::abort();
    return 0;
}
