// Day counts by basis and the coupon schedule anchored on the maturity.
#include "formula/functions/financial/CouponDates.h"
#include "formula/functions/financial/DayCountBases.h"
#include "tests/support/DateDayNumbers.h"

#include <gtest/gtest.h>

namespace {

TEST(DayCountBasesTest, EachBasisCountsDaysAndAYear)
{
    struct Case {
        int32_t start, end, basis;
        int32_t days;
        double year;
    };
    const Case cases[] = {
        // US 30/360: the start becomes 30 on the 31st or at the end of
        // February; the end's 31st becomes 30 when the start is 30 or more.
        {dayNumberOf(2007, 1, 31), dayNumberOf(2007, 2, 28), 0, 28, 360},
        {dayNumberOf(2007, 2, 28), dayNumberOf(2007, 3, 31), 0, 30, 360},
        {dayNumberOf(2008, 2, 29), dayNumberOf(2008, 3, 31), 0, 30, 360},
        {dayNumberOf(2008, 2, 28), dayNumberOf(2008, 3, 31), 0, 33, 360},
        {dayNumberOf(2007, 3, 15), dayNumberOf(2007, 3, 15), 0, 0, 360},
        // European 30/360: only a 31st becomes 30.
        {dayNumberOf(2007, 2, 28), dayNumberOf(2007, 3, 31), 4, 32, 360},
        {dayNumberOf(2007, 1, 31), dayNumberOf(2007, 3, 31), 4, 60, 360},
        {dayNumberOf(2007, 2, 28), dayNumberOf(2007, 3, 31), 2, 31, 360},
        {dayNumberOf(2007, 2, 28), dayNumberOf(2007, 3, 31), 3, 31, 365},
        // Actual/actual: one year, within a year, across a year boundary,
        // and the average over the years touched.
        {dayNumberOf(2007, 3, 15), dayNumberOf(2008, 3, 15), 1, 366, 366},
        {dayNumberOf(2008, 3, 15), dayNumberOf(2009, 3, 15), 1, 365, 365},
        {dayNumberOf(2008, 1, 1), dayNumberOf(2008, 12, 31), 1, 365, 366},
        {dayNumberOf(2007, 1, 1), dayNumberOf(2007, 12, 31), 1, 364, 365},
        {dayNumberOf(2007, 12, 15), dayNumberOf(2008, 3, 1), 1, 77, 366},
        {dayNumberOf(2007, 12, 15), dayNumberOf(2008, 2, 28), 1, 75, 365},
        {dayNumberOf(2007, 6, 1), dayNumberOf(2009, 6, 15), 1, 745, (365 + 366 + 365) / 3.0},
    };
    for (const Case& c : cases) {
        int32_t days = -999;
        double year = -999;
        CountDaysForBasis(c.start, c.end, c.basis, days, year);
        EXPECT_EQ(days, c.days) << c.start << " " << c.end << " basis " << c.basis;
        EXPECT_DOUBLE_EQ(year, c.year) << c.start << " " << c.end << " basis " << c.basis;
    }
}

TEST(DayCountBasesTest, ABasisOutsideTheFiveWritesNothing)
{
    for (int32_t basis : {-1, 5, 100}) {
        int32_t days = 7;
        double year = 8;
        EXPECT_FALSE(IsDayCountBasis(basis));
        CountDaysForBasis(dayNumberOf(2007, 1, 1), dayNumberOf(2008, 1, 1), basis, days, year);
        EXPECT_EQ(days, 7);
        EXPECT_EQ(year, 8);
    }
}

TEST(CouponDatesTest, CouponsFallOnTheMaturitysDayOrOnMonthEnds)
{
    struct Case {
        int32_t settlement, maturity;
        uint16_t months;
        int32_t next, previous;
    };
    const Case cases[] = {
        {dayNumberOf(2007, 1, 25), dayNumberOf(2008, 11, 15), 6, dayNumberOf(2007, 5, 15), dayNumberOf(2006, 11, 15)},
        // 30 June is the end of its month: coupons on 31 December too.
        {dayNumberOf(2011, 7, 1), dayNumberOf(2012, 6, 30), 6, dayNumberOf(2011, 12, 31), dayNumberOf(2011, 6, 30)},
        {dayNumberOf(2011, 1, 1), dayNumberOf(2012, 6, 30), 6, dayNumberOf(2011, 6, 30), dayNumberOf(2010, 12, 31)},
        // A settlement on a coupon date: the next coupon is a period on.
        {dayNumberOf(2008, 11, 15), dayNumberOf(2018, 11, 15), 6, dayNumberOf(2009, 5, 15), dayNumberOf(2008, 11, 15)},
        {dayNumberOf(2010, 8, 31), dayNumberOf(2020, 2, 29), 6, dayNumberOf(2011, 2, 28), dayNumberOf(2010, 8, 31)},
        // Between the maturity's day and the end of a longer month.
        {dayNumberOf(2010, 8, 30), dayNumberOf(2012, 2, 29), 6, dayNumberOf(2010, 8, 31), dayNumberOf(2010, 2, 28)},
        {dayNumberOf(2010, 8, 30), dayNumberOf(2012, 2, 29), 3, dayNumberOf(2010, 8, 31), dayNumberOf(2010, 5, 31)},
        // A day of month that a shorter month lacks.
        {dayNumberOf(2011, 1, 15), dayNumberOf(2013, 8, 31), 3, dayNumberOf(2011, 2, 28), dayNumberOf(2010, 11, 30)},
        {dayNumberOf(2011, 1, 15), dayNumberOf(2013, 5, 30), 3, dayNumberOf(2011, 2, 28), dayNumberOf(2010, 11, 30)},
        {dayNumberOf(2011, 3, 1), dayNumberOf(2013, 5, 30), 12, dayNumberOf(2011, 5, 30), dayNumberOf(2010, 5, 30)},
    };
    for (const Case& c : cases) {
        int32_t next = 0, previous = 0;
        ASSERT_TRUE(NextCouponDate(c.settlement, c.maturity, c.months, next));
        ASSERT_TRUE(PreviousCouponDate(next, c.maturity, c.months, previous));
        EXPECT_EQ(next, c.next) << "settlement " << c.settlement;
        EXPECT_EQ(previous, c.previous) << "settlement " << c.settlement;
        EXPECT_GT(next, c.settlement);
        EXPECT_LE(previous, c.settlement);
    }
}

TEST(CouponDatesTest, TheFractionSplitsTheCouponPeriodAtSettlement)
{
    double fraction = -1;
    int32_t remaining = 0;
    // On a coupon date: nothing accrued, the whole period ahead.
    ASSERT_TRUE(CouponPeriodFraction(dayNumberOf(2008, 11, 15), dayNumberOf(2018, 11, 15), 2, 0, false, fraction, remaining));
    EXPECT_EQ(fraction, 0);
    EXPECT_EQ(remaining, 20);
    ASSERT_TRUE(CouponPeriodFraction(dayNumberOf(2008, 11, 15), dayNumberOf(2018, 11, 15), 2, 0, true, fraction, remaining));
    EXPECT_EQ(fraction, 1);
    // Inside a period: 30/360 over the year length times the frequency,
    // actual/actual over the actual days of the period.
    ASSERT_TRUE(CouponPeriodFraction(dayNumberOf(2008, 2, 15), dayNumberOf(2017, 11, 15), 2, 0, false, fraction, remaining));
    EXPECT_DOUBLE_EQ(fraction, 90.0 / 360 * 2);
    EXPECT_EQ(remaining, 20);
    ASSERT_TRUE(CouponPeriodFraction(dayNumberOf(2008, 2, 15), dayNumberOf(2017, 11, 15), 2, 1, false, fraction, remaining));
    EXPECT_DOUBLE_EQ(fraction, 92.0 / 182);
    ASSERT_TRUE(CouponPeriodFraction(dayNumberOf(2008, 2, 15), dayNumberOf(2017, 11, 15), 2, 1, true, fraction, remaining));
    EXPECT_DOUBLE_EQ(fraction, 90.0 / 182);
}

TEST(CouponDatesTest, MonthStepsHoldTheDayToTheMonthAndStayInsideTheCalendar)
{
    int32_t moved = 0;
    ASSERT_TRUE(StepMonths(dayNumberOf(2011, 1, 31), 1, moved));
    EXPECT_EQ(moved, dayNumberOf(2011, 2, 28));
    ASSERT_TRUE(StepMonths(dayNumberOf(2012, 1, 31), 1, moved));
    EXPECT_EQ(moved, dayNumberOf(2012, 2, 29));
    ASSERT_TRUE(StepMonths(dayNumberOf(2012, 3, 15), -15, moved));
    EXPECT_EQ(moved, dayNumberOf(2010, 12, 15));
    EXPECT_FALSE(StepMonths(dayNumberOf(9999, 11, 30), 6, moved));
    EXPECT_FALSE(StepMonths(dayNumberOf(1, 3, 1), -6, moved));

    int32_t next = 0;
    EXPECT_FALSE(NextCouponDate(dayNumberOf(9999, 6, 15), dayNumberOf(9999, 3, 15), 12, next));
    double fraction = 0;
    int32_t remaining = 0;
    EXPECT_FALSE(CouponPeriodFraction(dayNumberOf(1, 1, 2), dayNumberOf(5, 6, 1), 1, 0, false, fraction, remaining));
}

TEST(CouponDatesTest, AligningKeepsMonthEndsAndShortMonths)
{
    int32_t date = dayNumberOf(2011, 2, 10);
    AlignDayOfMonth(date, 2010, 6, 30); // 30 June ends its month
    EXPECT_EQ(date, dayNumberOf(2011, 2, 28));
    date = dayNumberOf(2011, 7, 10);
    AlignDayOfMonth(date, 2010, 6, 30);
    EXPECT_EQ(date, dayNumberOf(2011, 7, 31));
    date = dayNumberOf(2011, 4, 10);
    AlignDayOfMonth(date, 2010, 5, 31);
    EXPECT_EQ(date, dayNumberOf(2011, 4, 30));
    date = dayNumberOf(2011, 4, 10);
    AlignDayOfMonth(date, 2010, 5, 15);
    EXPECT_EQ(date, dayNumberOf(2011, 4, 15));
    EXPECT_EQ(CouponMonths(1), 12);
    EXPECT_EQ(CouponMonths(2), 6);
    EXPECT_EQ(CouponMonths(4), 3);
}

} // namespace
