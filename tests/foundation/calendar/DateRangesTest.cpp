/*
 * Checks a table of named date ranges, in which an entry pairs a name with a function that turns
 * today's day number into a first and last day. Four chosen days are run through the whole table,
 * with the expected ranges listed in table order, so the position in a list is what ties a range
 * to its name. Further tests look entries up by name with FindDateRange and cover years before the
 * calendar reform, where leap years and the missing year 0 matter. All bounds are inclusive.
 */
#include "foundation/calendar/DateRanges.h"

#include "foundation/calendar/DayNumbers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

int32_t rangeDateOf(int16_t year, uint16_t month, uint16_t day)
{
    return DateToDayNumber(year, month, day);
}

// The upper bound of ranges without an end; their counterparts without a beginning start at day 0.
const int32_t lastDay9999 = rangeDateOf(9999, 12, 31);

// Must keep the order of DateRangeTable, as must the lists of expected ranges below. A new table
// entry needs a name here and a range in the same place in each list.
const char16_t* const rangeNames[DateRangeCount] = {
    u"WeekToDateFromSun", u"MonthToDate",     u"YearToDate",      u"Last7Days",       u"Last4WeeksToSun",
    u"LastFullWeek",      u"LastFullMonth",   u"AllDatesToToday", u"AllDatesToYesterday", u"AllDatesFromToday",
    u"AllDatesFromTomorrow", u"Aged0To30Days", u"Aged31To60Days", u"Aged61To90Days",  u"Over90Days",
    u"Next30Days",        u"Next31To60Days",  u"Next61To90Days",  u"Next91To365Days", u"Calendar1stQtr",
    u"Calendar2ndQtr",    u"Calendar3rdQtr",  u"Calendar4thQtr",  u"Calendar1stHalf", u"Calendar2ndHalf",
    u"LastYearMTD",       u"LastYearYTD",
};

struct Range {
    int32_t first;
    int32_t last;
};

// Narrows a name for the test trace by dropping the high byte of its characters, which loses
// nothing for the plain ASCII names above.
std::string lowBytes(const char16_t* text)
{
    std::string result;
    for (; *text != 0; ++text)
        result += static_cast<char>(*text);
    return result;
}

// Taking the array by reference keeps its length in the type, so a list of another size does not
// compile. A list with too few rows still does, and its remaining ranges are then 0 to 0.
void expectRanges(int32_t today, const Range (&expected)[DateRangeCount])
{
    for (int32_t i = 0; i < DateRangeCount; ++i) {
        const DateRangeEntry& entry = DateRangeTable[i];
        SCOPED_TRACE(lowBytes(rangeNames[i]));
        // The views compare the characters; comparing the raw pointers would only ask whether both
        // are the same string in memory.
        EXPECT_EQ(std::u16string_view(entry.name), std::u16string_view(rangeNames[i]));
        // A value that no row expects, so a function that leaves a bound unwritten is caught.
        // Starting from 0 would hide that in the ranges that begin at day 0.
        int32_t first = -7;
        int32_t last = -7;
        EXPECT_TRUE(entry.function(today, first, last));
        EXPECT_EQ(first, expected[i].first);
        EXPECT_EQ(last, expected[i].last);
    }
}

TEST(DateRangesTest, OnAPlainWednesday)
{
    const int32_t t = rangeDateOf(2000, 6, 14);
    // The ranges count from today. Last7Days includes today, so it starts 6 days back, on 8 June.
    // Aged0To30Days starts 30 days back, on 15 May, and the next one covers 60 to 31 days back, so
    // the two never overlap. Last4WeeksToSun is the 28 days up to the latest Sunday, 15 May to 11
    // June. Quarters and halves belong to today's year, whether they are past, current or still to
    // come.
    const Range expected[DateRangeCount] = {
        {rangeDateOf(2000, 6, 11), t},
        {rangeDateOf(2000, 6, 1), t},
        {rangeDateOf(2000, 1, 1), t},
        {rangeDateOf(2000, 6, 8), t},
        {rangeDateOf(2000, 5, 15), rangeDateOf(2000, 6, 11)},
        {rangeDateOf(2000, 6, 4), rangeDateOf(2000, 6, 10)},
        {rangeDateOf(2000, 5, 1), rangeDateOf(2000, 5, 31)},
        {0, t},
        {0, rangeDateOf(2000, 6, 13)},
        {t, lastDay9999},
        {rangeDateOf(2000, 6, 15), lastDay9999},
        {rangeDateOf(2000, 5, 15), t},
        {rangeDateOf(2000, 4, 15), rangeDateOf(2000, 5, 14)},
        {rangeDateOf(2000, 3, 16), rangeDateOf(2000, 4, 14)},
        {0, rangeDateOf(2000, 3, 15)},
        {t, rangeDateOf(2000, 7, 14)},
        {rangeDateOf(2000, 7, 15), rangeDateOf(2000, 8, 13)},
        {rangeDateOf(2000, 8, 14), rangeDateOf(2000, 9, 12)},
        {rangeDateOf(2000, 9, 13), rangeDateOf(2001, 6, 14)},
        {rangeDateOf(2000, 1, 1), rangeDateOf(2000, 3, 31)},
        {rangeDateOf(2000, 4, 1), rangeDateOf(2000, 6, 30)},
        {rangeDateOf(2000, 7, 1), rangeDateOf(2000, 9, 30)},
        {rangeDateOf(2000, 10, 1), rangeDateOf(2000, 12, 31)},
        {rangeDateOf(2000, 1, 1), rangeDateOf(2000, 6, 30)},
        {rangeDateOf(2000, 7, 1), rangeDateOf(2000, 12, 31)},
        {rangeDateOf(1999, 6, 1), rangeDateOf(1999, 6, 14)},
        {rangeDateOf(1999, 1, 1), rangeDateOf(1999, 6, 14)},
    };
    expectRanges(t, expected);
}

TEST(DateRangesTest, OnSunday29February2004)
{
    const int32_t t = rangeDateOf(2004, 2, 29);
    // On a Sunday the week to date is today alone, and the four weeks end today, while the last
    // full week ends the day before. The year before has no 29 February, so both LastYear ranges
    // end on 28 February 2003. Next91To365Days ends 365 days ahead, on 28 February 2005.
    const Range expected[DateRangeCount] = {
        {t, t},
        {rangeDateOf(2004, 2, 1), t},
        {rangeDateOf(2004, 1, 1), t},
        {rangeDateOf(2004, 2, 23), t},
        {rangeDateOf(2004, 2, 2), t},
        {rangeDateOf(2004, 2, 22), rangeDateOf(2004, 2, 28)},
        {rangeDateOf(2004, 1, 1), rangeDateOf(2004, 1, 31)},
        {0, t},
        {0, rangeDateOf(2004, 2, 28)},
        {t, lastDay9999},
        {rangeDateOf(2004, 3, 1), lastDay9999},
        {rangeDateOf(2004, 1, 30), t},
        {rangeDateOf(2003, 12, 31), rangeDateOf(2004, 1, 29)},
        {rangeDateOf(2003, 12, 1), rangeDateOf(2003, 12, 30)},
        {0, rangeDateOf(2003, 11, 30)},
        {t, rangeDateOf(2004, 3, 30)},
        {rangeDateOf(2004, 3, 31), rangeDateOf(2004, 4, 29)},
        {rangeDateOf(2004, 4, 30), rangeDateOf(2004, 5, 29)},
        {rangeDateOf(2004, 5, 30), rangeDateOf(2005, 2, 28)},
        {rangeDateOf(2004, 1, 1), rangeDateOf(2004, 3, 31)},
        {rangeDateOf(2004, 4, 1), rangeDateOf(2004, 6, 30)},
        {rangeDateOf(2004, 7, 1), rangeDateOf(2004, 9, 30)},
        {rangeDateOf(2004, 10, 1), rangeDateOf(2004, 12, 31)},
        {rangeDateOf(2004, 1, 1), rangeDateOf(2004, 6, 30)},
        {rangeDateOf(2004, 7, 1), rangeDateOf(2004, 12, 31)},
        {rangeDateOf(2003, 2, 1), rangeDateOf(2003, 2, 28)},
        {rangeDateOf(2003, 1, 1), rangeDateOf(2003, 2, 28)},
    };
    expectRanges(t, expected);
}

TEST(DateRangesTest, OnMonday1January2001)
{
    const int32_t t = rangeDateOf(2001, 1, 1);
    // On the first day of a year the month and the year to date shrink to today, and so do both
    // LastYear ranges a year earlier. The current week began on Sunday 31 December 2000, so the
    // last full week is 24 to 30 December, and the last full month lies in the old year.
    const Range expected[DateRangeCount] = {
        {rangeDateOf(2000, 12, 31), t},
        {t, t},
        {t, t},
        {rangeDateOf(2000, 12, 26), t},
        {rangeDateOf(2000, 12, 4), rangeDateOf(2000, 12, 31)},
        {rangeDateOf(2000, 12, 24), rangeDateOf(2000, 12, 30)},
        {rangeDateOf(2000, 12, 1), rangeDateOf(2000, 12, 31)},
        {0, t},
        {0, rangeDateOf(2000, 12, 31)},
        {t, lastDay9999},
        {rangeDateOf(2001, 1, 2), lastDay9999},
        {rangeDateOf(2000, 12, 2), t},
        {rangeDateOf(2000, 11, 2), rangeDateOf(2000, 12, 1)},
        {rangeDateOf(2000, 10, 3), rangeDateOf(2000, 11, 1)},
        {0, rangeDateOf(2000, 10, 2)},
        {t, rangeDateOf(2001, 1, 31)},
        {rangeDateOf(2001, 2, 1), rangeDateOf(2001, 3, 2)},
        {rangeDateOf(2001, 3, 3), rangeDateOf(2001, 4, 1)},
        {rangeDateOf(2001, 4, 2), rangeDateOf(2002, 1, 1)},
        {rangeDateOf(2001, 1, 1), rangeDateOf(2001, 3, 31)},
        {rangeDateOf(2001, 4, 1), rangeDateOf(2001, 6, 30)},
        {rangeDateOf(2001, 7, 1), rangeDateOf(2001, 9, 30)},
        {rangeDateOf(2001, 10, 1), rangeDateOf(2001, 12, 31)},
        {rangeDateOf(2001, 1, 1), rangeDateOf(2001, 6, 30)},
        {rangeDateOf(2001, 7, 1), rangeDateOf(2001, 12, 31)},
        {rangeDateOf(2000, 1, 1), rangeDateOf(2000, 1, 1)},
        {rangeDateOf(2000, 1, 1), rangeDateOf(2000, 1, 1)},
    };
    expectRanges(t, expected);
}

TEST(DateRangesTest, OnFriday31December1999)
{
    const int32_t t = rangeDateOf(1999, 12, 31);
    // December does not count as the last full month even on its final day, so that range is
    // November. Looking ahead crosses the leap year 2000: 60 days on is 29 February, and 365 days
    // on is 30 December, one day short of the same date.
    const Range expected[DateRangeCount] = {
        {rangeDateOf(1999, 12, 26), t},
        {rangeDateOf(1999, 12, 1), t},
        {rangeDateOf(1999, 1, 1), t},
        {rangeDateOf(1999, 12, 25), t},
        {rangeDateOf(1999, 11, 29), rangeDateOf(1999, 12, 26)},
        {rangeDateOf(1999, 12, 19), rangeDateOf(1999, 12, 25)},
        {rangeDateOf(1999, 11, 1), rangeDateOf(1999, 11, 30)},
        {0, t},
        {0, rangeDateOf(1999, 12, 30)},
        {t, lastDay9999},
        {rangeDateOf(2000, 1, 1), lastDay9999},
        {rangeDateOf(1999, 12, 1), t},
        {rangeDateOf(1999, 11, 1), rangeDateOf(1999, 11, 30)},
        {rangeDateOf(1999, 10, 2), rangeDateOf(1999, 10, 31)},
        {0, rangeDateOf(1999, 10, 1)},
        {t, rangeDateOf(2000, 1, 30)},
        {rangeDateOf(2000, 1, 31), rangeDateOf(2000, 2, 29)},
        {rangeDateOf(2000, 3, 1), rangeDateOf(2000, 3, 30)},
        {rangeDateOf(2000, 3, 31), rangeDateOf(2000, 12, 30)},
        {rangeDateOf(1999, 1, 1), rangeDateOf(1999, 3, 31)},
        {rangeDateOf(1999, 4, 1), rangeDateOf(1999, 6, 30)},
        {rangeDateOf(1999, 7, 1), rangeDateOf(1999, 9, 30)},
        {rangeDateOf(1999, 10, 1), rangeDateOf(1999, 12, 31)},
        {rangeDateOf(1999, 1, 1), rangeDateOf(1999, 6, 30)},
        {rangeDateOf(1999, 7, 1), rangeDateOf(1999, 12, 31)},
        {rangeDateOf(1998, 12, 1), rangeDateOf(1998, 12, 31)},
        {rangeDateOf(1998, 1, 1), rangeDateOf(1998, 12, 31)},
    };
    expectRanges(t, expected);
}

TEST(DateRangesTest, LastYearOf1ADIs1BC)
{
    int32_t first = 0;
    int32_t last = 0;
    // The year before 1 is -1, so subtracting 1 from the year would give a year 0 that does not
    // exist. Stepping back from January must skip it in the same way.
    const int32_t today = rangeDateOf(1, 1, 20);
    // The result is used as an index straight away, so the name has to be in the table: an unknown
    // one gives -1.
    EXPECT_TRUE(DateRangeTable[FindDateRange(u"LastYearYTD")].function(today, first, last));
    EXPECT_EQ(first, rangeDateOf(-1, 1, 1));
    EXPECT_EQ(last, rangeDateOf(-1, 1, 20));
    EXPECT_TRUE(DateRangeTable[FindDateRange(u"LastFullMonth")].function(today, first, last));
    EXPECT_EQ(first, rangeDateOf(-1, 12, 1));
    EXPECT_EQ(last, rangeDateOf(-1, 12, 31));
}

TEST(DateRangesTest, JulianLeapDayLastYearBecomes28February)
{
    int32_t first = 0;
    int32_t last = 0;
    // The year 1500 is a leap year only by the Julian rule, under which every fourth year is one.
    // 1499 is not, so the end moves back to the 28th.
    EXPECT_TRUE(DateRangeTable[FindDateRange(u"LastYearMTD")].function(rangeDateOf(1500, 2, 29), first, last));
    EXPECT_EQ(first, rangeDateOf(1499, 2, 1));
    EXPECT_EQ(last, rangeDateOf(1499, 2, 28));
}

TEST(DateRangesTest, FindDateRangeByName)
{
    // The result is the position in the table, counted from 0, and upper and lower case are
    // treated alike. The whole name must match: one letter too few, one too many or an empty name
    // gives -1.
    EXPECT_EQ(FindDateRange(u"WeekToDateFromSun"), 0);
    EXPECT_EQ(FindDateRange(u"AllDatesFromTomorrow"), 10);
    EXPECT_EQ(FindDateRange(u"LastYearYTD"), 26);
    EXPECT_EQ(FindDateRange(u"lastyearytd"), 26);
    EXPECT_EQ(FindDateRange(u"CALENDAR1STQTR"), 19);
    EXPECT_EQ(FindDateRange(u"LastYearYT"), -1);
    EXPECT_EQ(FindDateRange(u"LastYearYTDs"), -1);
    EXPECT_EQ(FindDateRange(u""), -1);
}

} // namespace
