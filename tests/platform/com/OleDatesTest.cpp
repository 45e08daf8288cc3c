/*
 * Checks the conversions between SYSTEMTIME and the OLE DATE, a day count from 30 December 1899
 * whose fraction is the time of day. One table drives both directions, so a row's date must turn
 * into its system time and back. Two further tests cover rounding to whole seconds, which may
 * carry into the next day, and input outside the years 100 to 9999 or with impossible fields.
 */
#include "platform/com/OleDates.h"

#include <gtest/gtest.h>

namespace {

SYSTEMTIME at(WORD year, WORD month, WORD day, WORD hour = 0, WORD minute = 0, WORD second = 0)
{
    SYSTEMTIME time;
    time.wYear = year;
    time.wMonth = month;
    time.wDay = day;
    time.wHour = hour;
    time.wMinute = minute;
    time.wSecond = second;
    return time;
}

// The day of the week is kept apart from time because at() sets none, while the converted system
// time is expected to carry one.
struct DateCase {
    SYSTEMTIME time;
    WORD dayOfWeek;
    DATE date;
};

// Days of the week: 30 December 1899 was a Saturday, 1 January 2000 too.
const DateCase dates[] = {
    {at(1899, 12, 30), 6, 0.0},
    {at(1899, 12, 30, 6), 6, 0.25},
    {at(1899, 12, 29, 6), 5, -1.25},
    {at(1899, 12, 29, 18), 5, -1.75},
    {at(1899, 12, 31), 0, 1.0},
    {at(1900, 3, 1), 4, 61.0},
    {at(2000, 1, 1, 12), 6, 36526.5},
    {at(2024, 2, 29), 4, 45351.0},
    {at(100, 1, 1), 5, -657434.0},
    {at(9999, 12, 31, 23, 59, 59), 5, 2958465.0 + 86399.0 / 86400.0},
};

TEST(OleDatesTest, DatesAndSystemTimesAgree)
{
    for (const DateCase& c : dates) {
        // -99 matches no row, so a call that succeeds without writing its result is caught.
        DATE date = -99;
        ASSERT_TRUE(SystemTimeToVariantTime(&c.time, &date)) << c.date;
        EXPECT_DOUBLE_EQ(date, c.date) << c.time.wYear << "-" << c.time.wMonth << "-" << c.time.wDay;
        SYSTEMTIME back;
        ASSERT_TRUE(VariantTimeToSystemTime(c.date, &back)) << c.date;
        SYSTEMTIME expected = c.time;
        expected.wDayOfWeek = c.dayOfWeek;
        EXPECT_EQ(back, expected) << c.date;
    }
}

TEST(OleDatesTest, TimesRoundToTheSecondAcrossMidnight)
{
    SYSTEMTIME time;
    ASSERT_TRUE(VariantTimeToSystemTime(1.0 - 0.1 / 86400.0, &time));
    EXPECT_EQ(time, (SYSTEMTIME{1899, 12, 0, 31, 0, 0, 0, 0})) << "rounded into the next day";
    // The fraction of a negative date counts forward from its day's midnight: -1.75 is 18:00 on 29
    // December. Here it stands for 23:59:59.8 that day, which rounds to the 30th.
    ASSERT_TRUE(VariantTimeToSystemTime(-1.0 - (86400.0 - 0.2) / 86400.0, &time));
    EXPECT_EQ(time, (SYSTEMTIME{1899, 12, 6, 30, 0, 0, 0, 0})) << "a negative date's day ends at the next midnight";
    ASSERT_TRUE(VariantTimeToSystemTime(0.4 / 86400.0, &time));
    EXPECT_EQ(time.wSecond, 0);
    ASSERT_TRUE(VariantTimeToSystemTime(0.6 / 86400.0, &time));
    EXPECT_EQ(time.wSecond, 1);
}

TEST(OleDatesTest, OutOfRangeFails)
{
    const SYSTEMTIME invalid[] = {at(99, 12, 31), at(10000, 1, 1), at(2023, 2, 29), at(2024, 13, 1), at(2024, 0, 1),
        at(2024, 4, 31), at(2024, 1, 0), at(2024, 1, 1, 24), at(2024, 1, 1, 0, 60), at(2024, 1, 1, 0, 0, 60)};
    for (const SYSTEMTIME& time : invalid) {
        DATE date = 0;
        EXPECT_FALSE(SystemTimeToVariantTime(&time, &date))
            << time.wYear << "-" << time.wMonth << "-" << time.wDay << " " << time.wHour << ":" << time.wMinute;
    }
    // The first two lie one day outside the table's end points; 1e12 exceeds a 32-bit day count.
    const DATE outside[] = {-657435.0, 2958466.0, 1e12, -1e12};
    for (DATE date : outside) {
        SYSTEMTIME time;
        EXPECT_FALSE(VariantTimeToSystemTime(date, &time)) << date;
    }
    SYSTEMTIME time;
    EXPECT_FALSE(VariantTimeToSystemTime(2958465.0 + 86399.9 / 86400.0, &time)) << "rounds into the year 10000";
    EXPECT_FALSE(SystemTimeToVariantTime(nullptr, nullptr));
}

} // namespace
