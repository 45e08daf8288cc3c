/*
 * Checks the conversions between a count of seconds and hours, minutes and seconds, and the
 * queries built on such a count. Joining accepts only times within one day, whereas splitting also
 * takes longer and negative counts.
 */
#include "foundation/calendar/TimeOfDay.h"

#include <gtest/gtest.h>

namespace {

TEST(TimeOfDayTest, TimeToSecondsAcceptsOnlyTimesOfOneDay)
{
    struct Case {
        uint16_t hours;
        uint16_t minutes;
        uint16_t seconds;
        int32_t expected;
    };
    // 1:02:03 is 3600 + 120 + 3 = 3723. Each part is checked against its own limit, so 0:60:00 is
    // rejected and not carried over to 1:00:00.
    const Case cases[] = {{0, 0, 0, 0},      {23, 59, 59, 86399}, {12, 0, 0, 43200}, {1, 2, 3, 3723},
                          {24, 0, 0, -1},    {0, 60, 0, -1},      {0, 0, 60, -1},    {65535, 0, 0, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(TimeToSeconds(c.hours, c.minutes, c.seconds), c.expected)
            << c.hours << ":" << c.minutes << ":" << c.seconds;
}

TEST(TimeOfDayTest, SplitSecondsToHMSKeepsHoursPastADay)
{
    struct Case {
        int32_t seconds;
        int32_t hours;
        int32_t minutes;
        int32_t secondsOfMinute;
    };
    // Hours do not wrap at 24: 90061 is 25 * 3600 + 61. Division truncates towards zero, so -61
    // becomes 0 hours, -1 minute and -1 second.
    const Case cases[] = {{0, 0, 0, 0}, {86399, 23, 59, 59}, {3661, 1, 1, 1}, {90061, 25, 1, 1}, {-61, 0, -1, -1}};
    for (const Case& c : cases) {
        int32_t hours = 0;
        int32_t minutes = 0;
        int32_t seconds = 0;
        SplitSecondsToHMS(c.seconds, hours, minutes, seconds);
        EXPECT_EQ(hours, c.hours) << c.seconds;
        EXPECT_EQ(minutes, c.minutes) << c.seconds;
        EXPECT_EQ(seconds, c.secondsOfMinute) << c.seconds;
    }
}

TEST(TimeOfDayTest, EverySecondOfADaySplitsAndJoinsBack)
{
    for (int32_t s = 0; s < 86400; ++s) {
        int32_t hours = 0;
        int32_t minutes = 0;
        int32_t seconds = 0;
        SplitSecondsToHMS(s, hours, minutes, seconds);
        // Within a day no part exceeds 59, so the casts to 16 bits lose nothing.
        auto joined = TimeToSeconds(static_cast<uint16_t>(hours), static_cast<uint16_t>(minutes),
                                    static_cast<uint16_t>(seconds));
        if (joined != s) {
            ADD_FAILURE() << s;
            return;
        }
    }
}

TEST(TimeOfDayTest, HourMinuteCountAndAfternoon)
{
    EXPECT_EQ(GetHourOfTime(43199), 11);
    EXPECT_EQ(GetHourOfTime(43200), 12);
    // 90000 seconds is 25 hours, so the hour is not reduced to a time of day.
    EXPECT_EQ(GetHourOfTime(90000), 25);
    EXPECT_EQ(GetMinuteCountOfTime(86399), 1439);
    EXPECT_EQ(GetMinuteCountOfTime(59), 0);
    // The minute count is a 16-bit value.
    EXPECT_EQ(GetMinuteCountOfTime(65536 * 60 + 60), 1);
    // Afternoon starts exactly at 43200, which is 12:00:00.
    EXPECT_FALSE(IsPMTime(0));
    EXPECT_FALSE(IsPMTime(43199));
    EXPECT_TRUE(IsPMTime(43200));
    EXPECT_TRUE(IsPMTime(86399));
}

} // namespace
