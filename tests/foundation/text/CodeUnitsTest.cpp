#include "foundation/text/CodeUnits.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr char16_t high = 0xD83D;
constexpr char16_t low = 0xDE00;

struct Case {
    std::u16string text;
    int32_t argument;
    int32_t expected;
};

TEST(CodeUnitsTest, CodeUnitIndexWalksPairsAsOne)
{
    const Case cases[] = {
        {u"abc", 0, 0},
        {u"abc", -3, 0},
        {u"abc", 2, 2},
        {u"abc", 3, 3},
        {u"abc", 9, 3}, // stops at the terminator
        {u"", 1, 0},
        {{u'a', high, low, u'b'}, 1, 1},
        {{u'a', high, low, u'b'}, 2, 3},
        {{u'a', high, low, u'b'}, 3, 4},
        {{high, u'a', u'b'}, 1, 2},  // a lone high surrogate takes the next unit
        {{u'a', high}, 2, 2},        // ... but never the terminator
        {{low, u'a'}, 1, 1},         // a lone low surrogate is one unit
        {{high, high, low}, 1, 2},
        {{high, high, low}, 2, 3},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message() << "units " << each.text.size() << " n " << each.argument);
        EXPECT_EQ(CodeUnitIndex(each.text.c_str(), each.argument), each.expected);
    }
    EXPECT_EQ(CodeUnitIndex(nullptr, 0), -1);
    EXPECT_EQ(CodeUnitIndex(nullptr, 2), -1);
}

TEST(CodeUnitsTest, CountCodePointsInUnitsSkipsHighSurrogates)
{
    const Case cases[] = {
        {u"abc", 0, 0},
        {u"abc", -1, 0},
        {u"abc", 2, 2},
        {u"abc", 10, 3}, // stops at the terminator
        {{high, low, u'b'}, 1, 0},
        {{high, low, u'b'}, 2, 1},
        {{high, low, u'b'}, 3, 2},
        {{low, low}, 2, 2},
        {{high, high, low}, 2, 0},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message() << "units " << each.text.size() << " n " << each.argument);
        EXPECT_EQ(CountCodePointsInUnits(each.text.c_str(), each.argument), each.expected);
    }
    EXPECT_EQ(CountCodePointsInUnits(nullptr, 0), -1);
    EXPECT_EQ(CountCodePointsInUnits(nullptr, 3), -1);
}

} // namespace
