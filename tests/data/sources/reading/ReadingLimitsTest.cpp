// The reading limits: the record limit passed by the record after it, the
// time limit by more than its milliseconds, the tick count's wrap, the
// data source's check after each record and the progress percentages.
#include "data/sources/reading/DSReadingLimits.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// The tick count that limitsClock hands out, in milliseconds. Tests move it by hand, so elapsed
// times are exact and nothing waits.
uint32_t limitsClockNow = 0;

uint32_t limitsClock()
{
    return limitsClockNow;
}

class ReadingLimitsTest : public ::testing::Test {
protected:
    // Starting at 1000 rather than 0 tells the elapsed time from the tick itself: without the
    // start tick subtracted, the results would be 1000 too high.
    void SetUp() override { limitsClockNow = 1000; }
    DSReadingLimits limits{&limitsClock};
};

TEST_F(ReadingLimitsTest, StartsZeroed)
{
    const DSReadingLimits fresh;
    EXPECT_EQ(fresh.getDatabaseRecordsRead(), 0u);
    EXPECT_EQ(fresh.getRecordLimit(), 0u);
    EXPECT_EQ(fresh.getTimeLimit(), 0u);
    EXPECT_EQ(fresh.getElapsedTime(), 0u);
    EXPECT_FALSE(fresh.wasLimitReached());
    EXPECT_FALSE(fresh.isLimitReached());
}

TEST_F(ReadingLimitsTest, RecordLimitTenIsPassedByRecordEleven)
{
    limits.setRecordLimit(10);
    limits.start();
    uint32_t handled = 0;
    for (uint32_t count = 1; count <= 100; ++count) {
        // Records 1 to 10 get false. The 11th gets true because 11 > 10, and the loop ends before
        // it is counted as handled.
        if (limits.checkAfterRecord(count, count - 1, false, true)) {
            EXPECT_EQ(count, 11u);
            break;
        }
        ++handled;
    }
    EXPECT_EQ(handled, 10u);
    EXPECT_TRUE(limits.wasLimitReached());
    // The record that stops the reading is still stored in the count, hence 11 and not 10.
    EXPECT_EQ(limits.getDatabaseRecordsRead(), 11u);
}

struct TimeCase {
    uint32_t elapsed;
    bool reached;
};

class ReadingTimeLimitTest : public ReadingLimitsTest, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(ReadingTimeLimitTest, MoreThanTheLimitIsReached)
{
    limits.setTimeLimit(5000);
    limits.start();
    limitsClockNow += GetParam().elapsed;
    EXPECT_EQ(limits.checkAfterRecord(1, 0, false, true), GetParam().reached);
    EXPECT_EQ(limits.getElapsedTime(), GetParam().elapsed);
    EXPECT_EQ(limits.isTimeLimitReached(), GetParam().reached);
    EXPECT_EQ(limits.wasLimitReached(), GetParam().reached);
}

// 5000 ms is still within the limit of 5000 and 5001 is past it, so the comparison has to be
// strictly greater.
INSTANTIATE_TEST_SUITE_P(Limits, ReadingTimeLimitTest,
    ::testing::Values(TimeCase{0, false}, TimeCase{4999, false}, TimeCase{5000, false}, TimeCase{5001, true},
        TimeCase{60000, true}));

TEST_F(ReadingLimitsTest, AWrappedTickCountGivesTheTrueElapsedTime)
{
    limitsClockNow = 0xFFFFFFFFu - 255u;
    limits.start();
    EXPECT_EQ(limits.getStartTick(), 0xFFFFFF00u);
    // The clock has passed zero. Unsigned subtraction wraps the same way: 256 - 0xFFFFFF00 is 256
    // + 256 = 512.
    limitsClockNow = 256;
    limits.updateElapsedTime();
    EXPECT_EQ(limits.getElapsedTime(), 512u);
}

TEST_F(ReadingLimitsTest, NoLimitsAreNeverReached)
{
    limits.start();
    limitsClockNow += 0x7FFFFFFFu;
    // A limit of 0 means no limit, so even the largest count and 0x7FFFFFFF ms elapsed stop
    // nothing.
    EXPECT_FALSE(limits.checkAfterRecord(0xFFFFFFFFu, 0, false, true));
    EXPECT_FALSE(limits.checkAfterRecord(0xFFFFFFFFu, 0, false, false));
    EXPECT_FALSE(limits.wasLimitReached());
}

TEST_F(ReadingLimitsTest, SavedDataIsBoundedByTimeAlone)
{
    limits.setRecordLimit(1);
    limits.start();
    // The last argument, false, makes this a check over saved data: the counts go to the
    // saved-data pair, and the record limit of 1 is not applied to position 50.
    EXPECT_FALSE(limits.checkAfterRecord(50, 100, false, false));
    EXPECT_EQ(limits.getSavedDataPosition(), 50u);
    EXPECT_EQ(limits.getSavedDataRecordsSaved(), 100u);
    limits.setTimeLimit(10);
    // The time limit still counts for saved data, and it works although it was set after start():
    // 11 > 10.
    limitsClockNow += 11;
    EXPECT_TRUE(limits.checkAfterRecord(51, 100, false, false));
}

TEST_F(ReadingLimitsTest, ACheckAtTheEndStoresTheCountsButNeverStops)
{
    limits.setRecordLimit(2);
    limits.setTimeLimit(5);
    limits.start();
    limitsClockNow += 100;
    // Both limits are passed here (9 > 2 and 100 > 5), but the third argument says the end is
    // reached, so the check returns false and leaves the mark unset. isLimitReached looks at the
    // stored values alone and still says true.
    EXPECT_FALSE(limits.checkAfterRecord(9, 7, true, true));
    EXPECT_EQ(limits.getDatabaseRecordsRead(), 9u);
    EXPECT_EQ(limits.getDatabaseRecordsSaved(), 7u);
    EXPECT_EQ(limits.getElapsedTime(), 100u);
    EXPECT_FALSE(limits.wasLimitReached());
    EXPECT_TRUE(limits.isLimitReached());
}

TEST_F(ReadingLimitsTest, TheReachedMarkStaysOnceSet)
{
    limits.setRecordLimit(1);
    limits.start();
    EXPECT_TRUE(limits.checkAfterRecord(2, 0, false, true));
    // Lifting the limit makes the next check answer false, but the mark set by the earlier one is
    // not taken back.
    limits.setRecordLimit(0);
    EXPECT_FALSE(limits.checkAfterRecord(3, 0, false, true));
    EXPECT_TRUE(limits.wasLimitReached());
}

TEST(ReadingLimitsCheck, WithoutLimitsTheCheckAnswersFalse)
{
    EXPECT_FALSE(CheckReadingLimits(nullptr, 1000000, 0, false, true));
    DSReadingLimits limits(&limitsClock);
    limits.setRecordLimit(3);
    EXPECT_FALSE(CheckReadingLimits(&limits, 3, 0, false, true));
    EXPECT_TRUE(CheckReadingLimits(&limits, 4, 0, false, true));
}

struct PercentCase {
    uint32_t elapsed;
    uint32_t timeLimit;
    uint32_t recordsRead;
    uint32_t recordLimit;
    uint32_t recordsSaved;
    uint8_t percent;
};

class DatabasePercentTest : public ReadingLimitsTest, public ::testing::WithParamInterface<PercentCase> {};

TEST_P(DatabasePercentTest, TakesTheLargestRatioCappedAtAHundred)
{
    const PercentCase& c = GetParam();
    limits.setTimeLimit(c.timeLimit);
    limits.setRecordLimit(c.recordLimit);
    limits.start();
    limitsClockNow += c.elapsed;
    limits.updateElapsedTime();
    limits.setDatabaseProgress(c.recordsRead, c.recordsSaved);
    EXPECT_EQ(limits.getDatabaseProgressPercent(), c.percent);
}

// 7 of 20 records is 35 percent, and 600 of 1000 ms is 60, which wins over 35. With neither limit
// set, 2 read against 3 saved gives 66, rounded down. The last case sits at the top of the 32-bit
// range, where multiplying by 100 in 32 bits would overflow.
INSTANTIATE_TEST_SUITE_P(Ratios, DatabasePercentTest,
    ::testing::Values(PercentCase{0, 0, 0, 0, 0, 0}, PercentCase{900, 0, 7, 0, 0, 0},
        PercentCase{0, 0, 7, 20, 0, 35}, PercentCase{2500, 1000, 0, 0, 0, 100},
        PercentCase{0, 0, 30, 10, 0, 100}, PercentCase{100, 1000, 7, 20, 0, 35},
        PercentCase{600, 1000, 7, 20, 0, 60}, PercentCase{0, 0, 2, 0, 3, 66},
        PercentCase{0, 0, 0xFFFFFFFFu, 0xFFFFFFFEu, 0, 100}));

TEST_F(ReadingLimitsTest, SavedDataPercentTakesTheLargerRatio)
{
    limits.setSavedDataProgress(1, 3);
    EXPECT_EQ(limits.getSavedDataProgressPercent(), 33);
    limits.setTimeLimit(200);
    limits.start();
    limitsClockNow += 100;
    limits.updateElapsedTime();
    EXPECT_EQ(limits.getSavedDataProgressPercent(), 50);
    limits.setSavedDataProgress(9, 3);
    EXPECT_EQ(limits.getSavedDataProgressPercent(), 100);
    // With 0 of 0 records and no time limit there is no ratio to take; the answer is 0 rather than
    // a division by zero.
    limits.setSavedDataProgress(0, 0);
    limits.setTimeLimit(0);
    EXPECT_EQ(limits.getSavedDataProgressPercent(), 0);
}

} // namespace
