/*
 * Exercises the two conversions between code point counts and unit offsets in UTF-16 text. They
 * treat a lone high half differently: the walk by code points takes it together with the next
 * unit, while the count over a stretch of units leaves out high halves and counts the rest.
 * Neither goes past the terminator, and both give -1 for null.
 */
#include "foundation/text/CodeUnits.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr char16_t leadUnit = 0xD83D;
constexpr char16_t trailUnit = 0xDE00;

// The argument is a number of code points for CodeUnitIndex and a number of units for
// CountCodePointsInUnits.
struct CodeUnitCase {
    std::u16string text;
    int32_t argument;
    int32_t expected;
};

TEST(CodeUnitsTest, CodeUnitIndexWalksPairsAsOne)
{
    // In "a", pair, "b", two code points cover 1 + 2 units, so the offset is 3.
    const CodeUnitCase cases[] = {
        {u"abc", 0, 0},
        {u"abc", -3, 0},
        {u"abc", 2, 2},
        {u"abc", 3, 3},
        {u"abc", 9, 3}, // stops at the terminator
        {u"", 1, 0},
        {{u'a', leadUnit, trailUnit, u'b'}, 1, 1},
        {{u'a', leadUnit, trailUnit, u'b'}, 2, 3},
        {{u'a', leadUnit, trailUnit, u'b'}, 3, 4},
        {{leadUnit, u'a', u'b'}, 1, 2},  // a lone high surrogate takes the next unit
        {{u'a', leadUnit}, 2, 2},        // ... but never the terminator
        {{trailUnit, u'a'}, 1, 1},         // a lone low surrogate is one unit
        {{leadUnit, leadUnit, trailUnit}, 1, 2},
        {{leadUnit, leadUnit, trailUnit}, 2, 3},
    };
    for (const CodeUnitCase& each : cases) {
        SCOPED_TRACE(testing::Message() << "units " << each.text.size() << " n " << each.argument);
        EXPECT_EQ(CodeUnitIndex(each.text.c_str(), each.argument), each.expected);
    }
    EXPECT_EQ(CodeUnitIndex(nullptr, 0), -1);
    EXPECT_EQ(CodeUnitIndex(nullptr, 2), -1);
}

TEST(CodeUnitsTest, CountCodePointsInUnitsSkipsHighSurrogates)
{
    // A pair is counted at its low half: a stretch that ends after the high half gives 0, and one
    // unit more gives 1.
    const CodeUnitCase cases[] = {
        {u"abc", 0, 0},
        {u"abc", -1, 0},
        {u"abc", 2, 2},
        {u"abc", 10, 3}, // stops at the terminator
        {{leadUnit, trailUnit, u'b'}, 1, 0},
        {{leadUnit, trailUnit, u'b'}, 2, 1},
        {{leadUnit, trailUnit, u'b'}, 3, 2},
        {{trailUnit, trailUnit}, 2, 2},
        {{leadUnit, leadUnit, trailUnit}, 2, 0},
    };
    for (const CodeUnitCase& each : cases) {
        SCOPED_TRACE(testing::Message() << "units " << each.text.size() << " n " << each.argument);
        EXPECT_EQ(CountCodePointsInUnits(each.text.c_str(), each.argument), each.expected);
    }
    EXPECT_EQ(CountCodePointsInUnits(nullptr, 0), -1);
    EXPECT_EQ(CountCodePointsInUnits(nullptr, 3), -1);
}

} // namespace
