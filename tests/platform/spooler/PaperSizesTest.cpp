/*
 * Checks the paper table from two sides: two tests walk it row by row for numbers without gaps,
 * positive sizes and unique names, and two more go through the lookups that find a row by number,
 * name or size. A lookup answers with a pointer to a row or with null, so the tests check for null
 * before they read a row. Sizes are in tenths of a millimetre.
 */
#include "platform/spooler/PaperSizes.h"

#include "platform/spooler/DevMode.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(PaperSizes, NumbersRiseWithoutGapsButTheReservedOnes)
{
    SHORT expected = 1;
    for (const PaperSize& paper : PaperSizeTable()) {
        // Numbers 48 and 49 are reserved and have no row, so after 47 the count jumps to 50.
        if (expected == DMPAPER_RESERVED_48)
            expected = DMPAPER_LETTER_EXTRA;
        EXPECT_EQ(paper.number, expected);
        ++expected;
        EXPECT_GT(paper.width, 0) << paper.number;
        EXPECT_GT(paper.length, 0) << paper.number;
        std::u16string name(paper.name);
        EXPECT_FALSE(name.empty()) << paper.number;
        // At most 31 units, which leaves room for the terminator in the 32 units of dmFormName.
        EXPECT_LT(name.size(), 32u) << paper.number << ": names must fit a form name";
    }
    // The loop steps past the last row, hence the minus one; an empty table would give 0 and fail
    // here.
    EXPECT_EQ(expected - 1, DMPAPER_LAST);
}

TEST(PaperSizes, NamesAreUnique)
{
    std::set<std::u16string> names;
    for (const PaperSize& paper : PaperSizeTable())
        EXPECT_TRUE(names.insert(paper.name).second) << paper.number;
}

// Sizes in tenths of a millimetre of papers whose dimensions are defined
// elsewhere (ISO 216, ANSI, JIS).
TEST(PaperSizes, WellKnownSizes)
{
    struct Known {
        SHORT number;
        int32_t width, length;
        const char16_t* name;
    };
    const Known cases[] = {
        {DMPAPER_LETTER, 2159, 2794, u"Letter"},
        {DMPAPER_LEGAL, 2159, 3556, u"Legal"},
        {DMPAPER_A3, 2970, 4200, u"A3"},
        {DMPAPER_A4, 2100, 2970, u"A4"},
        {DMPAPER_A5, 1480, 2100, u"A5"},
        {DMPAPER_LEDGER, 4318, 2794, u"Ledger"},
        {DMPAPER_TABLOID, 2794, 4318, u"Tabloid"},
        {DMPAPER_EXECUTIVE, 1842, 2667, u"Executive"},
        {DMPAPER_ENV_10, 1048, 2413, u"Envelope #10"},
        {DMPAPER_ENV_DL, 1100, 2200, u"Envelope DL"},
        {DMPAPER_A2, 4200, 5940, u"A2"},
        {DMPAPER_A6, 1050, 1480, u"A6"},
        {DMPAPER_A4_ROTATED, 2970, 2100, u"A4 Rotated"},
        {DMPAPER_PENV_10_ROTATED, 4580, 3240, u"PRC Envelope #10 Rotated"},
    };
    for (const Known& known : cases) {
        const PaperSize* paper = FindPaperSize(known.number);
        ASSERT_NE(paper, nullptr) << known.number;
        EXPECT_EQ(paper->width, known.width) << known.number;
        EXPECT_EQ(paper->length, known.length) << known.number;
        EXPECT_EQ(std::u16string(paper->name), known.name) << known.number;
    }
}

TEST(PaperSizes, LookupsByNumberNameAndSize)
{
    EXPECT_EQ(FindPaperSize(0), nullptr);
    EXPECT_EQ(FindPaperSize(DMPAPER_RESERVED_48), nullptr);
    EXPECT_EQ(FindPaperSize(DMPAPER_LAST + 1), nullptr);
    EXPECT_EQ(FindPaperSize(DMPAPER_USER), nullptr);
    EXPECT_EQ(FindPaperSize(-1), nullptr);

    const PaperSize* byName = FindPaperSizeByName(u"envelope #10");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->number, DMPAPER_ENV_10);
    // Names match whole: case made no difference above, but one trailing space does.
    EXPECT_EQ(FindPaperSizeByName(u"A4 "), nullptr);

    struct SizeCase {
        int32_t width, length, tolerance;
        SHORT expected; // 0: none
    };
    const SizeCase cases[] = {
        {2100, 2970, 0, DMPAPER_A4}, // A4 before A4 Small and A4 Transverse
        {2110, 2960, 10, DMPAPER_A4},        {2111, 2970, 10, 0}, {2159, 2794, 0, DMPAPER_LETTER},
        {2970, 2100, 0, DMPAPER_A4_ROTATED}, {1000, 1000, 50, 0},
    };
    for (const SizeCase& each : cases) {
        // The tolerance is inclusive and applies to each side: 2110 x 2960 is off by 10 and 10 and
        // still A4, while 2111 is off by 11 and finds nothing. Sides are not swapped to make a
        // match, so 2970 x 2100 is A4 Rotated.
        const PaperSize* paper = FindPaperSizeBySize(each.width, each.length, each.tolerance);
        // 0 can stand for no paper because the numbers start at 1.
        EXPECT_EQ(paper ? paper->number : 0, each.expected) << each.width << "x" << each.length;
    }
}

} // namespace
