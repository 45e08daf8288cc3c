/*
 * Checks the clock that supplies the current date and time, both pinned to a fixed moment and
 * following the system. The setting is static state shared by all users of EngineClock, so the
 * fixture puts the system time back after each test.
 */
#include "foundation/calendar/EngineClock.h"

#include "foundation/calendar/DayNumbers.h"
#include "foundation/calendar/TimeOfDay.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

class EngineClockTest : public testing::Test {
protected:
    // This runs even when an assertion ends the test early, so a fixed moment cannot leak into the
    // next test.
    void TearDown() override { EngineClock::useSystemTime(); }
};

TEST_F(EngineClockTest, AFixedMomentIsTodayAndNow)
{
    EngineClock::setFixedTime({2004, 2, 29, 13, 45, 10});
    EXPECT_EQ(GetCurrentDateNumber(), DateToDayNumber(2004, 2, 29));
    EXPECT_EQ(GetCurrentTimeSeconds(), 13 * 3600 + 45 * 60 + 10);

    int16_t year = 0;
    uint16_t month = 0;
    uint16_t day = 0;
    GetLocalDateParts(year, month, day);
    EXPECT_EQ(year, 2004);
    EXPECT_EQ(month, 2);
    EXPECT_EQ(day, 29);

    uint16_t hours = 0;
    uint16_t minutes = 0;
    uint16_t seconds = 0;
    GetLocalTimeParts(hours, minutes, seconds);
    EXPECT_EQ(hours, 13);
    EXPECT_EQ(minutes, 45);
    EXPECT_EQ(seconds, 10);
}

TEST_F(EngineClockTest, AnImpossibleMomentHasNoDateAndNoTime)
{
    // Neither part is valid: 2001 has no 29 February and hour 24 is past the end of a day. Both
    // queries then return -1.
    EngineClock::setFixedTime({2001, 2, 29, 24, 0, 0});
    EXPECT_EQ(GetCurrentDateNumber(), -1);
    EXPECT_EQ(GetCurrentTimeSeconds(), -1);
}

// std::tm counts years from 1900 and months from 0, hence the two corrections.
bool sameSecond(const EngineClockReading& reading, const std::tm& local)
{
    return reading.year == local.tm_year + 1900 && reading.month == local.tm_mon + 1 &&
           reading.day == local.tm_mday && reading.hours == local.tm_hour && reading.minutes == local.tm_min &&
           reading.seconds == local.tm_sec;
}

TEST_F(EngineClockTest, WithoutAFixedMomentTheClockIsTheLocalTime)
{
    // Fixing a moment first gives useSystemTime something to undo.
    EngineClock::setFixedTime({1999, 12, 31, 23, 59, 59});
    EngineClock::useSystemTime();
    // A reading taken while the system's second does not change must be
    // that second.
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::time_t before = std::time(nullptr);
        EngineClockReading reading = EngineClock::now();
        std::time_t after = std::time(nullptr);
        if (before != after)
            continue;
        std::tm local{};
        ASSERT_NE(localtime_r(&before, &local), nullptr);
        // A leap second is skipped and another attempt made.
        if (local.tm_sec == 60)
            continue;
        EXPECT_TRUE(sameSecond(reading, local));
        return;
    }
    FAIL() << "the system clock did not hold still for a reading";
}

} // namespace
