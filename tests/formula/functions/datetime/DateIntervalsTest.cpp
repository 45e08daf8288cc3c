// The interval arithmetic behind DateAdd, DateDiff and DatePart, and the
// week-of-year rule checked against ICU's ISO weeks over 41 years.
#include "formula/functions/datetime/DateIntervals.h"

#include "foundation/calendar/DayNumbers.h"
#include "tests/support/DateDayNumbers.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <unicode/gregocal.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <set>
#include <string>

namespace {

// Checks the interval functions directly on pairs of day number and seconds, without going through
// formula calls. In a pair, -1 stands for a missing date or a missing time, and much of the tables
// is about how each operation treats such a half. Pairs are turned into text before they are
// compared, so a failure prints a readable date; a missing date prints as such with its time. The
// last test walks day by day through a span of years and compares the week numbers with those of a
// separate calendar.
std::string shown(const DateTimePair& value)
{
    const DateParts parts = DatePartsOf(value.date);
    return value.date < 0 ? "no date " + std::to_string(value.time)
                          : std::to_string(parts.year) + "-" + std::to_string(parts.month) + "-" +
                                std::to_string(parts.day) + " " + std::to_string(value.time);
}

// First day of the week as the functions take it, counted from Sunday as 1.
constexpr int32_t Sunday = 1;
constexpr int32_t Monday = 2;
// Rules for week 1 of a year: the week holding 1 January, the first with at least four days in the
// year, or the first that lies wholly in the year.
constexpr int32_t FirstJan1 = 1;
constexpr int32_t FirstFourDays = 2;
constexpr int32_t FirstFullWeek = 3;

class DateIntervalsTest : public ::testing::Test {
protected:
    ScopedEnvironment m_locale{"LC_ALL", "en_US.UTF-8"};
};

TEST_F(DateIntervalsTest, CodesAreFoundWithoutRegardToCase)
{
    struct Case {
        const char16_t* code;
        DateInterval interval;
    };
    const Case cases[] = {
        {u"yyyy", DateInterval::Year}, {u"YYYY", DateInterval::Year},    {u"q", DateInterval::Quarter},
        {u"M", DateInterval::Month},   {u"y", DateInterval::DayOfYear},  {u"D", DateInterval::Day},
        {u"w", DateInterval::Weekday}, {u"Ww", DateInterval::Week},      {u"h", DateInterval::Hour},
        {u"N", DateInterval::Minute},  {u"s", DateInterval::Second},
    };
    for (const Case& c : cases) {
        DateInterval found = DateInterval::Second;
        ASSERT_TRUE(FindDateInterval(c.code, found));
        EXPECT_EQ(found, c.interval);
    }
    DateInterval found = DateInterval::Day;
    // The whole code has to match. Doubling a letter is refused except for ww, and yy is no short
    // form of yyyy.
    for (const char16_t* bad : {u"x", u"", u"yy", u"mm", u"dd", u"www"})
        EXPECT_FALSE(FindDateInterval(bad, found));
}

TEST_F(DateIntervalsTest, AddingKeepsTheDayWithinTheMonthAndCarriesTimes)
{
    struct Case {
        DateInterval interval;
        int64_t count;
        DateTimePair from;
        DateTimePair expected;
    };
    // Months move first and the day is then cut to the length of the month reached: 31 March 2001
    // less 13 months is February 2000, so the 29th. Quarters and years follow the same rule.
    // Weekday and DayOfYear add plain days here, just as Day does. Times carry into the date: 25
    // hours from 10:00 give 11:00 on the next day. Without a date, 00:10 less 30 minutes wraps to
    // 23:40, and adding days changes nothing yet still succeeds.
    const Case cases[] = {
        {DateInterval::Month, 1, {dayNumberOf(2001, 1, 31), 0}, {dayNumberOf(2001, 2, 28), 0}},
        {DateInterval::Month, 1, {dayNumberOf(2004, 1, 31), 0}, {dayNumberOf(2004, 2, 29), 0}},
        {DateInterval::Month, -2, {dayNumberOf(2001, 1, 30), 7}, {dayNumberOf(2000, 11, 30), 7}},
        {DateInterval::Month, -13, {dayNumberOf(2001, 3, 31), 0}, {dayNumberOf(2000, 2, 29), 0}},
        {DateInterval::Quarter, 1, {dayNumberOf(2001, 11, 30), 0}, {dayNumberOf(2002, 2, 28), 0}},
        {DateInterval::Year, 1, {dayNumberOf(2000, 2, 29), 0}, {dayNumberOf(2001, 2, 28), 0}},
        {DateInterval::Year, 4, {dayNumberOf(2000, 2, 29), 0}, {dayNumberOf(2004, 2, 29), 0}},
        {DateInterval::Day, 1, {dayNumberOf(2000, 12, 31), 5}, {dayNumberOf(2001, 1, 1), 5}},
        {DateInterval::Weekday, -1, {dayNumberOf(2001, 1, 1), -1}, {dayNumberOf(2000, 12, 31), -1}},
        {DateInterval::DayOfYear, 365, {dayNumberOf(2001, 1, 1), -1}, {dayNumberOf(2002, 1, 1), -1}},
        {DateInterval::Week, 2, {dayNumberOf(2001, 1, 1), -1}, {dayNumberOf(2001, 1, 15), -1}},
        {DateInterval::Hour, 25, {dayNumberOf(2001, 5, 1), 10 * 3600}, {dayNumberOf(2001, 5, 2), 11 * 3600}},
        {DateInterval::Second, -1, {dayNumberOf(2001, 5, 1), 0}, {dayNumberOf(2001, 4, 30), 86399}},
        // With no time, a time interval moves the date by whole days, toward zero.
        {DateInterval::Hour, 47, {dayNumberOf(2001, 5, 1), -1}, {dayNumberOf(2001, 5, 2), -1}},
        {DateInterval::Hour, -47, {dayNumberOf(2001, 5, 1), -1}, {dayNumberOf(2001, 4, 30), -1}},
        // With no date, only the time moves, round midnight.
        {DateInterval::Minute, -30, {-1, 10 * 60}, {-1, 23 * 3600 + 40 * 60}},
        {DateInterval::Day, 3, {-1, 60}, {-1, 60}},
        {DateInterval::Hour, 3, {-1, -1}, {-1, -1}},
    };
    for (const Case& c : cases) {
        // The function changes its argument in place, so a copy is passed and the row keeps the
        // start value for the message.
        DateTimePair value = c.from;
        ASSERT_TRUE(AddDateInterval(c.interval, c.count, value)) << shown(c.from);
        EXPECT_EQ(shown(value), shown(c.expected)) << "from " << shown(c.from) << " by " << c.count;
    }
}

TEST_F(DateIntervalsTest, AddingFailsOutsideTheYearsOneTo9999)
{
    struct Case {
        DateInterval interval;
        int64_t count;
        DateTimePair from;
    };
    // Besides steps just over either end of the calendar, the rows hold counts that cannot be
    // scaled in 64 bits: INT64_MAX years have no month count that fits. These have to be refused
    // and not wrap round to a date that looks valid.
    const Case cases[] = {
        {DateInterval::Day, 1, {dayNumberOf(9999, 12, 31), -1}},
        {DateInterval::Second, 1, {dayNumberOf(9999, 12, 31), 86399}},
        {DateInterval::Month, -1, {dayNumberOf(1, 1, 31), 0}},
        {DateInterval::Year, 10000, {dayNumberOf(2000, 1, 1), 0}},
        {DateInterval::Year, INT64_MAX, {dayNumberOf(2000, 1, 1), 0}},
        {DateInterval::Second, INT64_MIN, {dayNumberOf(2000, 1, 1), 0}},
    };
    for (const Case& c : cases) {
        DateTimePair value = c.from;
        EXPECT_FALSE(AddDateInterval(c.interval, c.count, value)) << shown(c.from) << " by " << c.count;
        // A refused addition leaves the pair as it was.
        EXPECT_EQ(shown(value), shown(c.from));
    }
    // One variable serves both calls: the refused step must leave it at 1 January for the month
    // step to reach 1 February.
    int32_t dayNumber = dayNumberOf(1, 1, 1);
    EXPECT_FALSE(AddDateIntervalToDay(DateInterval::Day, -1, dayNumber));
    EXPECT_TRUE(AddDateIntervalToDay(DateInterval::Month, 1, dayNumber));
    EXPECT_EQ(dayNumber, dayNumberOf(1, 2, 1));
}

TEST_F(DateIntervalsTest, DifferencesCountIntervalBoundaries)
{
    struct Case {
        DateInterval interval;
        DateTimePair from;
        DateTimePair to;
        int32_t firstDay;
        int64_t expected;
    };
    // 1 January 2005 is a Saturday, so these four days lie on both sides of a week's start,
    // whether weeks begin on Sunday or on Monday.
    const DateTimePair saturday{dayNumberOf(2005, 1, 1), -1};
    const DateTimePair nextSunday{dayNumberOf(2005, 1, 2), -1};
    const DateTimePair monday{dayNumberOf(2005, 1, 3), -1};
    const DateTimePair sundayAfter{dayNumberOf(2005, 1, 9), -1};
    // Boundaries crossed are counted, not elapsed time: 31 December to 1 January is one year, and
    // 3599 to 3600 seconds is one hour. Weekday counts full spans of seven days, so Monday to the
    // next Sunday gives 0, while Week counts crossings of the first day and depends on it. Two
    // dates without times differ by 24 hours a day, giving 48 for two days. If just one side has a
    // time, or just one has a date, the time difference is 0.
    const Case cases[] = {
        {DateInterval::Year, {dayNumberOf(2000, 12, 31), 0}, {dayNumberOf(2001, 1, 1), 0}, Sunday, 1},
        {DateInterval::Quarter, {dayNumberOf(2000, 12, 31), 0}, {dayNumberOf(2001, 4, 1), 0}, Sunday, 2},
        {DateInterval::Month, {dayNumberOf(2001, 3, 31), 0}, {dayNumberOf(2000, 1, 1), 0}, Sunday, -14},
        {DateInterval::Day, {dayNumberOf(2001, 3, 2), 0}, {dayNumberOf(2001, 3, 1), 0}, Sunday, -1},
        {DateInterval::Weekday, monday, sundayAfter, Sunday, 0},
        {DateInterval::Week, saturday, nextSunday, Sunday, 1},
        {DateInterval::Week, saturday, nextSunday, Monday, 0},
        {DateInterval::Week, monday, sundayAfter, Monday, 0},
        {DateInterval::Hour, {dayNumberOf(2001, 1, 1), 3599}, {dayNumberOf(2001, 1, 1), 3600}, Sunday, 1},
        {DateInterval::Minute, {dayNumberOf(2001, 1, 1), 0}, {dayNumberOf(2001, 1, 2), 59}, Sunday, 1440},
        {DateInterval::Hour, {dayNumberOf(2001, 1, 1), -1}, {dayNumberOf(2001, 1, 3), -1}, Sunday, 48},
        {DateInterval::Hour, {dayNumberOf(2001, 1, 1), 7200}, {dayNumberOf(2001, 1, 3), -1}, Sunday, 0},
        {DateInterval::Second, {-1, 10}, {-1, 70}, Sunday, 60},
        {DateInterval::Second, {-1, 10}, {dayNumberOf(2001, 1, 3), 70}, Sunday, 0},
        {DateInterval::Day, {-1, 10}, {-1, 70}, Sunday, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DateIntervalDifference(c.interval, c.from, c.to, c.firstDay), c.expected)
            << shown(c.from) << " to " << shown(c.to);
}

TEST_F(DateIntervalsTest, SecondsOverLongSpansDoNotWrap)
{
    const DateTimePair first{dayNumberOf(1, 1, 1), 0};
    const DateTimePair last{dayNumberOf(9999, 12, 31), 86399};
    // The cast comes before the multiplication, because the day count times 86400 does not fit in
    // 32 bits.
    const int64_t seconds = (static_cast<int64_t>(last.date) - first.date) * 86400 + 86399;
    // Makes sure the span really tests the wide result.
    ASSERT_GT(seconds, INT32_MAX);
    EXPECT_EQ(DateIntervalDifference(DateInterval::Second, first, last, Sunday), seconds);
    EXPECT_EQ(DateIntervalDifference(DateInterval::Second, last, first, Sunday), -seconds);
    // 24856 days are 2147558400 seconds, the first whole number of days above INT32_MAX, which is
    // 2147483647.
    const DateTimePair laterDay{dayNumberOf(2000, 1, 1) + 24856, 0};
    EXPECT_EQ(DateIntervalDifference(DateInterval::Second, {dayNumberOf(2000, 1, 1), 0}, laterDay, Sunday),
              int64_t{24856} * 86400);
}

TEST_F(DateIntervalsTest, PartsOfADateTime)
{
    struct Case {
        DateInterval interval;
        DateTimePair value;
        int32_t firstDay;
        int32_t firstWeek;
        int32_t expected;
    };
    // 1 January 2005 is a Saturday. With Sunday weeks it is in week 1 by the first rule, but its
    // week has only that one day in 2005, so the other two rules count it as week 52 of 2004. The
    // next day opens the first full week. A Sunday is weekday 7 when weeks start on Monday. A part
    // taken from a missing date or time is 0.
    const Case cases[] = {
        {DateInterval::DayOfYear, {dayNumberOf(2004, 12, 31), -1}, Sunday, FirstJan1, 366},
        {DateInterval::Quarter, {dayNumberOf(2004, 8, 15), -1}, Sunday, FirstJan1, 3},
        {DateInterval::Week, {dayNumberOf(2005, 1, 1), -1}, Sunday, FirstJan1, 1},
        {DateInterval::Week, {dayNumberOf(2005, 1, 1), -1}, Sunday, FirstFourDays, 52},
        {DateInterval::Week, {dayNumberOf(2005, 1, 1), -1}, Sunday, FirstFullWeek, 52},
        {DateInterval::Week, {dayNumberOf(2005, 1, 2), -1}, Sunday, FirstFullWeek, 1},
        {DateInterval::Week, {dayNumberOf(2004, 12, 31), -1}, Sunday, FirstJan1, 53},
        {DateInterval::Weekday, {dayNumberOf(2005, 1, 2), -1}, Sunday, FirstJan1, 1},
        {DateInterval::Weekday, {dayNumberOf(2005, 1, 2), -1}, Monday, FirstJan1, 7},
        {DateInterval::Hour, {dayNumberOf(2005, 1, 2), -1}, Sunday, FirstJan1, 0},
        {DateInterval::Year, {dayNumberOf(2005, 1, 2), -1}, Sunday, FirstJan1, 2005},
        {DateInterval::Hour, {-1, 86399}, Sunday, FirstJan1, 23},
        {DateInterval::Minute, {-1, 86399}, Sunday, FirstJan1, 59},
        {DateInterval::Second, {-1, 86398}, Sunday, FirstJan1, 58},
        {DateInterval::Day, {-1, 86399}, Sunday, FirstJan1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DateIntervalPart(c.interval, c.value, c.firstDay, c.firstWeek), c.expected) << shown(c.value);
}

// ICU's Gregorian calendar with Monday weeks whose first has four days
// gives the ISO week, found here independently of the formula rule.
int32_t isoWeek(icu::GregorianCalendar& calendar, const DateParts& parts)
{
    // ICU calls do nothing when handed a failed status, so each lookup starts with a fresh one.
    UErrorCode status = U_ZERO_ERROR;
    // The calendar is reused for each day, and fields left from the previous one could otherwise
    // affect the week computed.
    calendar.clear();
    // ICU counts months from 0, so December is passed as 11.
    calendar.set(parts.year, parts.month - 1, parts.day);
    const int32_t week = calendar.get(UCAL_WEEK_OF_YEAR, status);
    EXPECT_TRUE(U_SUCCESS(status));
    return week;
}

// The formula rule never moves a late-December day into week 1 of the next
// year, which ISO does when its week holds 1 January's Thursday: those days
// are the listed differences, and they count on as weeks 53 (or 54).
TEST_F(DateIntervalsTest, MondayFourDayWeeksAreIsoWeeksSaveLateDecember)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::GregorianCalendar calendar(icu::Locale::getRoot(), status);
    ASSERT_TRUE(U_SUCCESS(status));
    // These two settings replace the locale's own week rules and make the calendar's weeks ISO
    // weeks; isoWeek relies on them being set before its first call.
    calendar.setFirstDayOfWeek(UCAL_MONDAY);
    calendar.setMinimalDaysInFirstWeek(4);

    // These are the last days of years that end on a Monday, Tuesday or Wednesday. 29 December
    // 2003 is a Monday and 1 January 2004 the Thursday of that week, so ISO says week 1 where the
    // formula rule says 53.
    const std::set<std::string> expectedDifferences = {
        "1990-12-31", "1991-12-30", "1991-12-31", "1996-12-30", "1996-12-31", "1997-12-29", "1997-12-30",
        "1997-12-31", "2001-12-31", "2002-12-30", "2002-12-31", "2003-12-29", "2003-12-30", "2003-12-31",
        "2007-12-31", "2008-12-29", "2008-12-30", "2008-12-31", "2012-12-31", "2013-12-30", "2013-12-31", "2014-12-29",
        "2014-12-30", "2014-12-31", "2018-12-31", "2019-12-30", "2019-12-31", "2024-12-30", "2024-12-31",
        "2025-12-29", "2025-12-30", "2025-12-31", "2029-12-31", "2030-12-30", "2030-12-31",
    };
    std::set<std::string> differences;
    for (int32_t d = dayNumberOf(1990, 1, 1); d <= dayNumberOf(2030, 12, 31); ++d) {
        const DateParts parts = DatePartsOf(d);
        const int32_t iso = isoWeek(calendar, parts);
        const int32_t ours = WeekOfYear(d, Monday, FirstFourDays);
        if (ours == iso)
            continue;
        char name[32];
        // Padded to the fixed form of the expected list, since the sets compare plain strings.
        std::snprintf(name, sizeof name, "%04d-%02d-%02d", parts.year, parts.month, parts.day);
        differences.insert(name);
        EXPECT_EQ(parts.month, 12) << name;
        EXPECT_EQ(iso, 1) << name;
        // The count must simply run on from the week before: 22 December 2003 is in week 52, so
        // the 29th has to be in week 53.
        EXPECT_EQ(ours, WeekOfYear(d - 7, Monday, FirstFourDays) + 1) << name;
    }
    // Comparing whole sets catches a listed day that did not differ as well as an unlisted one
    // that did.
    EXPECT_EQ(differences, expectedDifferences);
}

} // namespace
