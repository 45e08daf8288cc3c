/*
 * Checks how a colour list entry stores its colour and name, and how two entries are ordered for
 * sorting. Colours carry red in the low byte and blue in the third, with marks in the bits above
 * them. A table of fixed pairs sets the expected signs, then a larger table confirms that the
 * comparison is consistent enough for std::sort.
 */
#include "designer/format/ColourListEntry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// The two names differ on purpose: equal colours must still compare as 0, which shows that the
// name plays no part in the order.
int32_t colourListCompare(uint32_t a, uint32_t b)
{
    return CompareColourListEntries(ColourListEntry(a, CString(u"a")), ColourListEntry(b, CString(u"b")));
}

TEST(ColourListEntryTest, EntryKeepsColourAndName)
{
    ColourListEntry entry(0x0000FF, CString(u"Red"));
    EXPECT_EQ(entry.colour(), 0x0000FFu);
    EXPECT_EQ(entry.name(), CString(u"Red"));
    // The mark is stored with the colour and returned by colour(); 0x00FF00 with 0x2000000 added
    // reads back as 0x200FF00.
    entry.setColour(0x00FF00 | ColourListEntry::DefaultColourMark);
    EXPECT_EQ(entry.colour(), 0x200FF00u);
}

TEST(ColourListEntryTest, DarkerFirstThenBluerThenGreener)
{
    const struct {
        uint32_t a, b;
        int32_t order;
    } cases[] = {
        {0x000000, 0xFFFFFF, -1},
        {0xFFFFFF, 0x000000, 1},
        // Pure blue and pure red are equally bright: blue first in either order.
        {0xFF0000, 0x0000FF, -1},
        {0x0000FF, 0xFF0000, 1},
        {0x00FF00, 0x0000FF, -1},
        {0xFF0000, 0x00FF00, -1},
        {0x808080, 0x808080, 0},
        // The default and no-colour marks take no part.
        {0x808080 | ColourListEntry::DefaultColourMark, 0x808080, 0},
        {0x000001 | ColourListEntry::NoColourMark, 0x000002, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.a << " " << c.b);
        EXPECT_EQ(colourListCompare(c.a, c.b), c.order);
    }
}

TEST(ColourListEntryTest, CompareIsAStrictOrderOnARandomTable)
{
    // A fixed seed repeats the same table on each run, so a failing pair can be found again.
    std::mt19937 random(20270102);
    std::uniform_int_distribution<uint32_t> colour(0, 0xFFFFFF);
    std::vector<uint32_t> colours;
    for (int i = 0; i < 60; ++i)
        colours.push_back(colour(random));
    // Equal brightness with different channels, where the order is decided by the channels.
    colours.insert(colours.end(), {0x0A0014, 0x14000A, 0x000A14, 0x0F0F00, 0x000F0F, 0x0F000F, 0x0A0014});
    // Covers all triples of the 67 colours: swapping the arguments flips the sign, 0 means the
    // same colour, and "less" carries over from a to b to c. std::sort has undefined behaviour if
    // its comparison breaks these rules.
    for (const uint32_t a : colours) {
        for (const uint32_t b : colours) {
            const int32_t ab = colourListCompare(a, b);
            EXPECT_EQ(ab, -colourListCompare(b, a)) << std::hex << a << " " << b;
            EXPECT_EQ(ab == 0, a == b) << std::hex << a << " " << b;
            for (const uint32_t c : colours) {
                if (ab < 0 && colourListCompare(b, c) < 0) {
                    EXPECT_LT(colourListCompare(a, c), 0) << std::hex << a << " " << b << " " << c;
                }
            }
        }
    }
    std::vector<ColourListEntry> entries;
    for (const uint32_t c : colours)
        entries.emplace_back(c, CString(u"c"));
    std::sort(entries.begin(), entries.end(), [](const ColourListEntry& a, const ColourListEntry& b) {
        return CompareColourListEntries(a, b) < 0;
    });
    // Neighbours may be equal because of the duplicate, hence "less or equal" rather than "less".
    for (size_t i = 1; i < entries.size(); ++i)
        EXPECT_LE(CompareColourListEntries(entries[i - 1], entries[i]), 0);
}

} // namespace
