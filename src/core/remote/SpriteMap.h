#pragma once

#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>

// One picture of the virtual remote: its rectangle in the sprite sheet
// (right and bottom exclusive) and where that rectangle's top-left corner
// goes in the window picture.
struct SpriteSlot
{
    bool visible = false;
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;

    bool operator==(const SpriteSlot&) const = default;
};

// The map of the virtual remote's sprite sheet: entries of a name and six
// decimal numbers (left top right bottom x y), separated by spaces, up to a
// token starting with "*" or the end of the text. The name picks one of sixteen slots:
//   "bn1".."bn4" slots 3..0 (button k normal, visible), "bo1".."bo4" slots
//   7..4 (highlighted), "bd1".."bd4" slots 11..8 (pressed), "ln" slot 13 (LED
//   dark, visible), "l" and any other letter slot 14 (LED lit), "c" slot 15
//   (the body, visible).
// Only those leading characters are looked at ("bn1x" is "bn1"); an entry
// with any other name fills the slot of the entry before it. Slot 12 is
// never filled.
class SpriteMap
{
public:
    static constexpr int SlotCount = 16;
    static constexpr int LedDark = 13;
    static constexpr int LedLit = 14;
    static constexpr int Body = 15;
    using Table = std::array<SpriteSlot, SlotCount>;

    // The three pictures of button 1..4.
    static constexpr int normalSlot(int button) { return 4 - button; }
    static constexpr int highlightedSlot(int button) { return 8 - button; }
    static constexpr int pressedSlot(int button) { return 12 - button; }

    // The slot an entry of this name fills; -1 for a name that is none of the map's.
    static int slotForName(QByteArrayView name);
    // Whether a slot's picture shows before anything is hovered or pressed.
    static bool visibleAtStart(int slot);

    // Reads a map. Every slot starts hidden and zero. A number that is not a
    // whole decimal number of 32 bits, or a map that ends inside an entry,
    // is an error: false, with errorString() naming the entry.
    bool parse(QByteArrayView text);
    const QString& errorString() const { return m_error; }

    const Table& table() const { return m_table; }
    // The window picture's size: the largest x + width and y + height over
    // every slot (at least 0), counted wide enough that no entry overflows.
    std::int64_t pictureWidth() const;
    std::int64_t pictureHeight() const;

private:
    Table m_table{};
    QString m_error;
};
