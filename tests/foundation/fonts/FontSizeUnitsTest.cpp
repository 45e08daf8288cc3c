/*
 * Checks the conversion between twips and ten-thousandths of a point, where one twip is 500 units:
 * twips to points is exact, and points to twips rounds.
 */
#include "foundation/fonts/FontSizeUnits.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(FontSizeUnitsTest, PointsBecomeTwipsRoundedHalvesToEven)
{
    struct Case {
        int64_t points; // ten-thousandths of a point
        int32_t twips;
    };
    // 105000 / 500 is 210. Both ends of int32_t still convert exactly, but one twip past the top
    // gives 0, so a result of 0 can mean zero, a tiny size or one out of range.
    const Case cases[] = {
        {100000, 200},     // 10 pt
        {105000, 210},     // 10.5 pt
        {0, 0},
        {250, 0},          // 0.5 twip: to the even 0
        {750, 2},          // 1.5 twips: to the even 2
        {1250, 2},         // 2.5 twips: to the even 2
        {260, 1},          // 0.52 twip
        {240, 0},          // 0.48 twip
        {-250, 0},
        {-750, -2},
        {-260, -1},
        {-100000, -200},
        {1073741823 * 500LL, 1073741823},
        {std::numeric_limits<int32_t>::max() * 500LL, std::numeric_limits<int32_t>::max()},
        {std::numeric_limits<int32_t>::min() * 500LL, std::numeric_limits<int32_t>::min()},
        {(std::numeric_limits<int32_t>::max() + 1LL) * 500, 0}, // past 32 bits
        {std::numeric_limits<int64_t>::max(), 0},
        {std::numeric_limits<int64_t>::min(), 0},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.points);
        EXPECT_EQ(PointsToTwips(each.points), each.twips);
    }
}

TEST(FontSizeUnitsTest, TwipsBecomeExactPoints)
{
    struct Case {
        int32_t twips;
        int64_t points;
    };
    // The products of the limits need 64 bits: 2147483647 * 500 does not fit in 32.
    const Case cases[] = {
        {200, 100000}, {1, 500}, {-1, -500}, {0, 0},
        {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max() * 500LL},
        {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min() * 500LL},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.twips);
        EXPECT_EQ(TwipsToPoints(each.twips), each.points);
        // Going to points and back loses nothing, even at the limits, because every product
        // divides evenly by 500.
        EXPECT_EQ(PointsToTwips(TwipsToPoints(each.twips)), each.twips);
    }
}

} // namespace
