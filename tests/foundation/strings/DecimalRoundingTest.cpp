#include "foundation/strings/DecimalRounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(DecimalRoundingTest, DecimalExponentOfKnownValues)
{
    struct Case {
        double x;
        int16_t exponent;
    };
    const Case cases[] = {
        {1.0, 0},
        {9.999, 0},
        {10.0, 1},
        {0.1, -1},
        {0.099999, -2},
        {1e15, 15},
        {999999999999999.9, 14},
        {std::numeric_limits<double>::max(), 308},
        {std::numeric_limits<double>::denorm_min(), -324},
        {0.0, 0},
        {-5.0, 0},
        {std::numeric_limits<double>::infinity(), 0},
        {std::nan(""), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecimalExponent(c.x), c.exponent) << c.x;
}

TEST(DecimalRoundingTest, DecimalExponentIsExactAtEveryPowerOfTen)
{
    for (int e = -300; e <= 300; ++e) {
        double power = std::pow(10.0, e);
        ASSERT_EQ(DecimalExponent(power), e);
        ASSERT_EQ(DecimalExponent(std::nextafter(power, 0.0)), e - 1);
        ASSERT_EQ(DecimalExponent(std::nextafter(power, std::numeric_limits<double>::infinity())), e);
    }
}

TEST(DecimalRoundingTest, RoundTo15DigitsRoundsHalvesAwayFromZero)
{
    struct Case {
        double x;
        double rounded;
    };
    const Case cases[] = {
        {0.0, 0.0},
        {0.1 + 0.2, 0.3},
        {1.2345678901234567, 1.23456789012346},
        {1234567890123455.0, 1234567890123460.0},
        {-1234567890123455.0, -1234567890123460.0},
        {123456789012345678.0, 123456789012346000.0},
        {std::nextafter(0.5, 0.0), 0.5},
        {-std::nextafter(0.5, 0.0), -0.5},
        {-2.5, -2.5},
        {2.0 / 3, 0.666666666666667},
        {1.0 / 3, 0.333333333333333},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundTo15Digits(c.x), c.rounded) << c.x;
}

TEST(DecimalRoundingTest, RoundTo15DigitsOfTinyValuesStaysFinite)
{
    EXPECT_DOUBLE_EQ(RoundTo15Digits(1.2345678901234567e-300), 1.23456789012346e-300);
    double smallest = std::numeric_limits<double>::denorm_min();
    EXPECT_EQ(RoundTo15Digits(smallest), smallest);
}

TEST(DecimalRoundingTest, RoundTo15DigitsLeavesWhatItCannotRound)
{
    double largest = std::numeric_limits<double>::max();
    EXPECT_EQ(RoundTo15Digits(largest), largest);
    EXPECT_EQ(RoundTo15Digits(-largest), -largest);
    EXPECT_EQ(RoundTo15Digits(std::numeric_limits<double>::infinity()), std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(RoundTo15Digits(std::nan(""))));
}

} // namespace
