/*
 * Pins down the arithmetic on pairs of a day number and the seconds of that day: carrying between
 * the two parts, conversion to and from fractional days, serial dates and ordering. Table-driven
 * tests feed rows of inputs to a function and compare every output. Day numbers for named dates
 * come from DateToDayNumber, so a change there can fail these tests as well.
 */
#include "foundation/calendar/DateTimeArithmetic.h"

#include "foundation/calendar/DayNumbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr int32_t int32Min = std::numeric_limits<int32_t>::min();
constexpr int32_t int32Max = std::numeric_limits<int32_t>::max();

// This is 2451544, far enough from both int32 limits that the tables can step thousands of days
// either way without saturating.
const int32_t someDay = DateToDayNumber(2000, 1, 1);

struct PairCase {
    DateTimePair in;
    DateTimePair out;
};

TEST(DateTimeArithmeticTest, NormalizeDateTimeMovesWholeDaysTowardsMinusInfinity)
{
    const int32_t d = someDay;
    // A time of -1 borrows a day and becomes 86399. int32Min seconds equal -24856 * 86400 + 74752,
    // hence the borrow of 24856 days. At the int32 limits the date stays put while the time is
    // still brought into 0..86399.
    const PairCase cases[] = {
        {{d, -1}, {d - 1, 86399}},       {{d, 86400}, {d + 1, 0}},          {{d, 0}, {d, 0}},
        {{d, 86399}, {d, 86399}},        {{d, -86400}, {d - 1, 0}},         {{d, -86401}, {d - 2, 86399}},
        {{d, 3 * 86400 + 5}, {d + 3, 5}}, {{d, int32Min}, {d - 24856, 74752}}, {{int32Max, 86400}, {int32Max, 0}},
        {{int32Min, -1}, {int32Min, 86399}},
    };
    for (const PairCase& c : cases) {
        DateTimePair pair = c.in;
        NormalizeDateTime(pair);
        EXPECT_EQ(pair.date, c.out.date) << c.in.date << " " << c.in.time;
        EXPECT_EQ(pair.time, c.out.time) << c.in.date << " " << c.in.time;
    }
}

TEST(DateTimeArithmeticTest, SplitSecondsToDaysDropsTheSign)
{
    struct Case {
        int32_t seconds;
        int32_t days;
        int32_t remaining;
    };
    // The days are the magnitude of the truncated quotient, while a negative remainder has a day
    // added. For -90000 the quotient is -1 and the remainder -3600, which gives 1 and 82800, so
    // the two results do not add up to a negative input again.
    const Case cases[] = {{0, 0, 0},         {86400, 1, 0},       {90000, 1, 3600},          {-1, 0, 86399},
                          {-86400, 1, 0},    {-90000, 1, 82800},  {int32Min, 24855, 74752},  {int32Max, 24855, 11647}};
    for (const Case& c : cases) {
        // The call replaces its argument with the remainder, so each case works on a copy.
        int32_t seconds = c.seconds;
        EXPECT_EQ(SplitSecondsToDays(seconds), c.days) << c.seconds;
        EXPECT_EQ(seconds, c.remaining) << c.seconds;
    }
}

TEST(DateTimeArithmeticTest, DaysToDateTimeRoundsTheFractionThenCutsTheSeconds)
{
    struct Case {
        double days;
        int32_t wholeDays;
        int32_t seconds;
    };
    // Both parts take the sign of the input: -2.5 is -2 days and -43200 seconds, not -3 and 43200.
    // Two thirds rounds up to 0.666666666666667, so 57600 survives the cut. Days beyond int32 stop
    // at the limit with no seconds, and NaN gives two zeros.
    const Case cases[] = {
        {2.5, 2, 43200},
        {-2.5, -2, -43200},
        {0.0, 0, 0},
        {3.75, 3, 64800},
        {1.0 / 24, 0, 3600},
        {1.0 / 86400, 0, 1},
        {2.0 / 3, 0, 57600},
        // One unit short of a half rounds up to the half at 15 digits.
        {std::nextafter(0.5, 0.0), 0, 43200},
        // A third rounds down to 0.333333333333333, just short of 28800.
        {1.0 / 3, 0, 28799},
        {1e-300, 0, 0},
        {1e300, int32Max, 0},
        {-1e300, int32Min, 0},
        {std::numeric_limits<double>::infinity(), int32Max, 0},
        {std::nan(""), 0, 0},
    };
    for (const Case& c : cases) {
        // No case expects -7, so an output left unwritten fails, for NaN too.
        int32_t days = -7;
        int32_t seconds = -7;
        DaysToDateTime(c.days, days, seconds);
        EXPECT_EQ(days, c.wholeDays) << c.days;
        EXPECT_EQ(seconds, c.seconds) << c.days;
    }
}

TEST(DateTimeArithmeticTest, DateTimeToDaysAndDifference)
{
    EXPECT_DOUBLE_EQ(DateTimeToDays(2, 43200), 2.5);
    // The fraction is added to the day also before day 0: -1 + 0.5 is -0.5.
    EXPECT_DOUBLE_EQ(DateTimeToDays(-1, 43200), -0.5);
    EXPECT_DOUBLE_EQ(DateTimeDifference({someDay + 1, 43200}, {someDay, 0}), 1.5);
    EXPECT_DOUBLE_EQ(DateTimeDifference({someDay, 0}, {someDay + 1, 43200}), -1.5);
}

struct MoveCase {
    DateTimePair from;
    double days;
    DateTimePair to;
};

TEST(DateTimeArithmeticTest, AddDaysToDateTimeNormalisesTheSum)
{
    const int32_t d = someDay;
    // 0.01 days is 864 seconds, and 86000 + 864 = 86864 passes midnight, leaving 464 on the next
    // day. A huge count saturates the date instead of wrapping it.
    const MoveCase cases[] = {
        {{d, 0}, 1.5, {d + 1, 43200}},      {{d, 0}, -0.25, {d - 1, 64800}}, {{d, 86000}, 0.01, {d + 1, 464}},
        {{d, 3600}, -2.0, {d - 2, 3600}},   {{int32Max, 0}, 1e300, {int32Max, 0}},
        {{int32Min, 0}, -1e300, {int32Min, 0}},
    };
    for (const MoveCase& c : cases) {
        DateTimePair result;
        AddDaysToDateTime(result, c.from, c.days);
        EXPECT_EQ(result.date, c.to.date) << c.days;
        EXPECT_EQ(result.time, c.to.time) << c.days;

        // Subtracting the negated count must land on the same pair, so one table covers both
        // functions, saturation included.
        DateTimePair back;
        SubtractDaysFromDateTime(back, c.from, -c.days);
        EXPECT_EQ(back.date, c.to.date) << c.days;
        EXPECT_EQ(back.time, c.to.time) << c.days;
    }
}

TEST(DateTimeArithmeticTest, SubtractDaysFromDateTimeBorrowsADay)
{
    DateTimePair result;
    SubtractDaysFromDateTime(result, {someDay, 0}, 0.25);
    EXPECT_EQ(result.date, someDay - 1);
    EXPECT_EQ(result.time, 64800);
    SubtractDaysFromDateTime(result, {someDay, 100}, 1.0);
    EXPECT_EQ(result.date, someDay - 1);
    EXPECT_EQ(result.time, 100);
}

TEST(DateTimeArithmeticTest, SerialDatesCountTheMissing29February1900)
{
    EXPECT_EQ(DayNumberToSerialDate(DateToDayNumber(1899, 12, 30)), -1);
    EXPECT_EQ(DayNumberToSerialDate(DateToDayNumber(1899, 12, 31)), 0);
    EXPECT_EQ(DayNumberToSerialDate(DateToDayNumber(1900, 1, 1)), 1);
    EXPECT_EQ(DayNumberToSerialDate(DateToDayNumber(1900, 2, 28)), 59);
    EXPECT_EQ(DayNumberToSerialDate(DateToDayNumber(1900, 3, 1)), 61);
    EXPECT_EQ(DayNumberToSerialDate(DateToDayNumber(2000, 1, 1)), 36526);
    // The offset cannot be subtracted from the lowest value, so the result stays at the limit.
    EXPECT_EQ(DayNumberToSerialDate(int32Min), int32Min);
}

TEST(DateTimeArithmeticTest, SerialDatesAroundMarch1900)
{
    const int32_t oleEpoch = DateToDayNumber(1899, 12, 30);
    const int32_t march1900 = DateToDayNumber(1900, 3, 1);
    // Starting one below the first serial lets the first pass meet the same step check as the
    // others.
    int32_t previous = DayNumberToSerialDate(DateToDayNumber(1899, 12, 1)) - 1;
    for (int32_t d = DateToDayNumber(1899, 12, 1); d <= DateToDayNumber(1900, 4, 30); ++d) {
        int32_t serial = DayNumberToSerialDate(d);
        EXPECT_NE(serial, 60);
        EXPECT_EQ(serial, d == march1900 ? previous + 2 : previous + 1) << d;
        // From 1 March 1900 the serial is the distance from 30 December 1899. Before that it is
        // one less: 31 December 1899 is at distance 1 but has serial 0.
        if (d >= march1900) {
            EXPECT_EQ(serial, d - oleEpoch) << d;
        }
        previous = serial;
    }
}

TEST(DateTimeArithmeticTest, DateTimeToSerialDateFollowsTheOleConventionBefore1900)
{
    // Date and time both -1 give 1.0, whereas with time 0 the date -1 is converted like an
    // ordinary day number.
    EXPECT_DOUBLE_EQ(DateTimeToSerialDate(-1, -1), 1.0);
    EXPECT_DOUBLE_EQ(DateTimeToSerialDate(-1, 0), DayNumberToSerialDate(-1));
    EXPECT_DOUBLE_EQ(DateTimeToSerialDate(DateToDayNumber(2000, 1, 1), 43200), 36526.5);
    EXPECT_DOUBLE_EQ(DateTimeToSerialDate(DateToDayNumber(1899, 12, 31), 21600), 0.25);
    // 29 December 1899 is serial -2; six in the morning of it is -2.25.
    EXPECT_DOUBLE_EQ(DateTimeToSerialDate(DateToDayNumber(1899, 12, 29), 21600), -2.25);
}

TEST(DateTimeArithmeticTest, SecondsToDayFraction)
{
    EXPECT_DOUBLE_EQ(SecondsToDayFraction(43200), 0.5);
    EXPECT_DOUBLE_EQ(SecondsToDayFraction(86400), 1.0);
    EXPECT_DOUBLE_EQ(SecondsToDayFraction(-21600), -0.25);
    // -1 yields 0.0 and not -1/86400, while -21600 above is an ordinary negative count.
    EXPECT_EQ(SecondsToDayFraction(-1), 0.0) << "no time is midnight";
}

TEST(DateTimeArithmeticTest, PairsCompareDateFirstThenTimeSigned)
{
    // The last row would come out wrong if dates were compared by the sign of their int32
    // difference, which overflows. The rows with -1 fail if a date is compared as unsigned.
    const struct {
        DateTimePair a, b;
        bool greater, equal;
    } cases[] = {
        {{5, 3}, {5, 2}, true, false},
        {{5, 3}, {5, 3}, false, true},
        {{5, 2}, {5, 3}, false, false},
        {{-1, 9}, {0, 0}, false, false},
        {{6, 0}, {5, 86399}, true, false},
        {{0, 0}, {-1, -1}, true, false},
        {{int32Min, 0}, {int32Max, 0}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a.date << "," << c.a.time << " " << c.b.date << "," << c.b.time);
        EXPECT_EQ(c.a > c.b, c.greater);
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.b == c.a, c.equal);
        if (c.greater) {
            EXPECT_FALSE(c.b > c.a);
        }
    }
}

} // namespace
