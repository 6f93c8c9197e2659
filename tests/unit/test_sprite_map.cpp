// The virtual remote's sprite map: the map the program carries, names that
// are only partly looked at, entries that fill the slot before them, and maps
// that break off or hold something other than numbers.
#include <gtest/gtest.h>

#include <QFile>

#include "core/remote/SpriteMap.h"

// Readable failures: the slot's fields rather than its bytes.
void PrintTo(const SpriteSlot& s, std::ostream* out)
{
    *out << (s.visible ? "visible " : "hidden ") << s.left << ' ' << s.top << ' ' << s.right << ' '
         << s.bottom << " at " << s.x << ',' << s.y;
}

namespace {

QByteArray carriedMap()
{
    QFile f(QStringLiteral(CORVALD_TEST_DATA "/../../resources/remote/pilot_dane.txt"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

SpriteSlot slotOf(bool visible, std::array<std::int32_t, 6> n)
{
    return {visible, n[0], n[1], n[2], n[3], n[4], n[5]};
}

TEST(SpriteMap, CarriedMapFillsFifteenSlotsOfA77By146Picture)
{
    const QByteArray text = carriedMap();
    ASSERT_FALSE(text.isEmpty());
    SpriteMap map;
    ASSERT_TRUE(map.parse(text)) << map.errorString().toStdString();
    const SpriteMap::Table& t = map.table();
    // Button 3 at the top, 1 left, 2 right, 4 at the bottom; the pictures of
    // one button share its place.
    EXPECT_EQ(t[0], slotOf(true, {123, 0, 145, 21, 27, 68}));   // bn4
    EXPECT_EQ(t[3], slotOf(true, {123, 73, 145, 101, 12, 49})); // bn1
    EXPECT_EQ(t[5], slotOf(false, {100, 22, 122, 43, 27, 37})); // bo3
    EXPECT_EQ(t[6], slotOf(false, {100, 44, 122, 72, 46, 49})); // bo2
    EXPECT_EQ(t[8], slotOf(false, {78, 0, 99, 21, 28, 68}));    // bd4
    EXPECT_EQ(t[11], slotOf(false, {78, 73, 99, 101, 12, 49})); // bd1
    EXPECT_EQ(t[13], slotOf(true, {78, 102, 114, 109, 20, 26}));
    EXPECT_EQ(t[14], slotOf(false, {78, 110, 114, 117, 19, 26}));
    EXPECT_EQ(t[15], slotOf(true, {0, 0, 77, 146, 0, 0}));
    EXPECT_EQ(t[12], SpriteSlot{});
    for (int s = 0; s < SpriteMap::SlotCount; ++s) {
        if (s != 12) {
            EXPECT_NE(t[std::size_t(s)].right, 0) << "slot " << s;
        }
    }
    EXPECT_EQ(map.pictureWidth(), 77);
    EXPECT_EQ(map.pictureHeight(), 146);
}

struct OddEntry
{
    const char* text;
    int slot;
    SpriteSlot expected;
};

TEST(SpriteMap, OddEntries)
{
    const OddEntry cases[] = {
        // Only the leading characters count.
        {"bn1x 1 2 3 4 5 6", 3, slotOf(true, {1, 2, 3, 4, 5, 6})},
        {"bo4extra 1 2 3 4 5 6", 4, slotOf(false, {1, 2, 3, 4, 5, 6})},
        {"cat 1 2 3 4 5 6", 15, slotOf(true, {1, 2, 3, 4, 5, 6})},
        {"lq 1 2 3 4 5 6", 14, slotOf(false, {1, 2, 3, 4, 5, 6})},
        {"lN 1 2 3 4 5 6", 14, slotOf(false, {1, 2, 3, 4, 5, 6})},
        {"lnx 1 2 3 4 5 6", 13, slotOf(true, {1, 2, 3, 4, 5, 6})},
        // Unknown names (a button beyond 1..4, an l without a letter) fill the slot before them.
        {"c 0 0 77 146 0 0 zz 1 2 3 4 5 6", 15, slotOf(true, {1, 2, 3, 4, 5, 6})},
        {"bd2 0 0 1 1 0 0 bd0 7 7 7 7 7 7", 10, slotOf(false, {7, 7, 7, 7, 7, 7})},
        {"bn2 0 0 1 1 0 0 bn5 7 7 7 7 7 7 l9 8 8 8 8 8 8", 2, slotOf(true, {8, 8, 8, 8, 8, 8})},
        {"ln 0 0 1 1 0 0 l 7 7 7 7 7 7", 13, slotOf(true, {7, 7, 7, 7, 7, 7})},
        // ... and a first entry with an unknown name fills nothing.
        {"bx 9 9 9 9 9 9 bn3 1 1 2 2 0 0", 1, slotOf(true, {1, 1, 2, 2, 0, 0})},
        // "*" ends the map; without it the text's end does.
        {"c 1 2 3 4 5 6 * c 9 9 9 9 9 9", 15, slotOf(true, {1, 2, 3, 4, 5, 6})},
        {"c 1 2 3 4 5 6 *garbage 1", 15, slotOf(true, {1, 2, 3, 4, 5, 6})},
        {"c 1 2 3 4 5 6", 15, slotOf(true, {1, 2, 3, 4, 5, 6})},
        // Line ends and runs of spaces separate like one space; signs are taken.
        {"c\r\n-1\t+2  3 4\n5 6\n", 15, slotOf(true, {-1, 2, 3, 4, 5, 6})},
    };
    for (const OddEntry& c : cases) {
        SpriteMap map;
        ASSERT_TRUE(map.parse(c.text)) << c.text << ": " << map.errorString().toStdString();
        EXPECT_EQ(map.table()[std::size_t(c.slot)], c.expected) << c.text;
        int filled = 0;
        for (const SpriteSlot& s : map.table())
            filled += s == SpriteSlot{} ? 0 : 1;
        EXPECT_LE(filled, 2) << c.text;
    }
    SpriteMap unknownFirst;
    ASSERT_TRUE(unknownFirst.parse("bx 9 9 9 9 9 9"));
    for (const SpriteSlot& s : unknownFirst.table())
        EXPECT_EQ(s, SpriteSlot{});
}

TEST(SpriteMap, BrokenMapsAreRefusedWithTheEntryNamed)
{
    const struct
    {
        const char* text;
        const char* reason;
    } cases[] = {
        {"c 0 0 77 146 0", "ends inside entry 1"},
        {"c 0 0 77 146 0 0 bn1 1 2 *", "ends inside entry 2"},
        {"c 0 0 seven 146 0 0", "\"seven\" is not a whole number"},
        {"c 0 0 77 146 0 0 bn1 1 2 3 4 5 6x", "entry 2 (\"bn1\")"},
        {"c 0 0 2147483648 146 0 0", "is not a whole number"},
        {"c 0 0 - 146 0 0", "is not a whole number"},
    };
    for (const auto& c : cases) {
        SpriteMap map;
        EXPECT_FALSE(map.parse(c.text)) << c.text;
        EXPECT_TRUE(map.errorString().contains(QLatin1String(c.reason))) << map.errorString().toStdString();
        EXPECT_EQ(map.table()[15], SpriteSlot{}) << c.text; // nothing half-read stays
    }
}

TEST(SpriteMap, PictureSizeOfExtremeEntriesDoesNotOverflow)
{
    SpriteMap map;
    ASSERT_TRUE(map.parse("c -2147483648 -2147483648 2147483647 2147483647 2147483647 2147483647"));
    EXPECT_EQ(map.pictureWidth(), std::int64_t(2147483647) * 3 + 1);
    ASSERT_TRUE(map.parse("c 10 10 0 0 0 0 *"));
    EXPECT_EQ(map.pictureWidth(), 0); // a backwards rectangle gives no size
    EXPECT_EQ(map.pictureHeight(), 0);
}

} // namespace
