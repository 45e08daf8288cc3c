/*
 * Drives CSHiResTimer from a counter source that returns three static numbers, so elapsed times
 * come out exact without waiting. The fixture swaps this source in before each of its tests and
 * puts the earlier one back afterwards. The numbers outlive a test, so a test sets those it relies
 * on before it builds a timer, then moves them and reads the elapsed time. One test without the
 * fixture runs on the system's counter.
 */
#include "foundation/utilities/CSHiResTimer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// A counter the test moves by hand.
struct FakeCounter {
    static int64_t frequency;
    static int64_t counter;
    static int64_t processClock;
    static int64_t readFrequency() { return frequency; }
    static int64_t readCounter() { return counter; }
    static int64_t readProcessClock() { return processClock; }
};
int64_t FakeCounter::frequency = 0;
int64_t FakeCounter::counter = 0;
int64_t FakeCounter::processClock = 0;

const HiResCounterSource fakeSource = {FakeCounter::readFrequency, FakeCounter::readCounter,
                                       FakeCounter::readProcessClock};

class CSHiResTimerTest : public ::testing::Test {
protected:
    void SetUp() override { m_previous = SetHiResCounterSource(&fakeSource); }
    void TearDown() override { SetHiResCounterSource(m_previous); }

    const HiResCounterSource* m_previous = nullptr;
};

TEST_F(CSHiResTimerTest, ElapsedMillisecondsScaleTheCounterByItsFrequency)
{
    struct Case {
        int64_t frequency;
        int64_t start;
        int64_t now;
        uint32_t milliseconds;
    };
    // Fractions are cut, not rounded: 9,999,999 ticks at ten million a second are 999.9999
    // milliseconds and give 999. The second wrapping row also bars multiplying the ticks by 1000
    // in 64 bits before dividing, as the product would not fit.
    const Case cases[] = {
        {1000, 0, 0, 0},
        {1000, 500, 1500, 1000},
        {3, 0, 1, 333},                 // 1000 / 3, cut
        {3, 0, 2, 666},
        {10000000, 7, 10000006, 999},   // a tick short of a second
        {10000000, 7, 10000007, 1000},
        {1000000000, 0, 5000000000000, 5000000},
        // Past 32 bits of milliseconds the count wraps.
        {1000, 0, 4294967296LL + 5, 5},
        {1000000000, 0, 4294967296000000000LL + 2000000, 2},
        // A counter going back gives the cut of a negative count.
        {1000, 1000, 999, 0xFFFFFFFFu},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.now);
        FakeCounter::frequency = each.frequency;
        FakeCounter::counter = each.start;
        // The constructor takes the start, so the counter must be set before this line.
        CSHiResTimer timer;
        FakeCounter::counter = each.now;
        EXPECT_EQ(timer.elapsedMilliseconds(), each.milliseconds);
        EXPECT_EQ(timer.elapsedMilliseconds(), each.milliseconds) << "a reading moved the start";
    }
}

TEST_F(CSHiResTimerTest, WithoutACounterTheProcessClockIsUsed)
{
    FakeCounter::frequency = 0;
    FakeCounter::counter = 123456789; // never read
    FakeCounter::processClock = 1000;
    CSHiResTimer timer;
    FakeCounter::processClock = 1250;
    EXPECT_EQ(timer.elapsedMilliseconds(), 250u);
    // Moving the unused counter must not change the reading.
    FakeCounter::counter = 0;
    EXPECT_EQ(timer.elapsedMilliseconds(), 250u);
    FakeCounter::processClock = 999;
    EXPECT_EQ(timer.elapsedMilliseconds(), 0xFFFFFFFFu);
}

TEST_F(CSHiResTimerTest, ANegativeFrequencyCountsAsNoCounter)
{
    FakeCounter::frequency = -5;
    FakeCounter::counter = 0;
    FakeCounter::processClock = 10;
    CSHiResTimer timer;
    // The counter moves by 1,000,000 and the clock by 30, so the result shows which one was used.
    FakeCounter::counter = 1000000;
    FakeCounter::processClock = 40;
    EXPECT_EQ(timer.elapsedMilliseconds(), 30u);
}

TEST_F(CSHiResTimerTest, RestartMovesTheStartToNow)
{
    // Counter and clock move in step at one tick a millisecond, so both ways of timing must give
    // the same numbers.
    for (int64_t frequency : {int64_t{1000}, int64_t{0}}) {
        SCOPED_TRACE(frequency);
        FakeCounter::frequency = frequency;
        FakeCounter::counter = 0;
        FakeCounter::processClock = 0;
        CSHiResTimer timer;
        FakeCounter::counter = 700;
        FakeCounter::processClock = 700;
        EXPECT_EQ(timer.elapsedMilliseconds(), 700u);
        timer.restart();
        EXPECT_EQ(timer.elapsedMilliseconds(), 0u);
        FakeCounter::counter = 750;
        FakeCounter::processClock = 750;
        EXPECT_EQ(timer.elapsedMilliseconds(), 50u);
    }
}

TEST_F(CSHiResTimerTest, TheFrequencyIsReadOnceAtConstruction)
{
    FakeCounter::frequency = 1000;
    FakeCounter::counter = 0;
    CSHiResTimer timer;
    // Read again now, the frequency would turn 2000 ticks into 2,000,000 milliseconds.
    FakeCounter::frequency = 1;
    FakeCounter::counter = 2000;
    EXPECT_EQ(timer.elapsedMilliseconds(), 2000u);
}

TEST(CSHiResTimerSystemTest, TheSystemCounterMeasuresRealTime)
{
    CSHiResTimer timer;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    uint32_t elapsed = timer.elapsedMilliseconds();
    // sleep_for waits at least the time asked; the loose upper limit allows for a busy machine.
    EXPECT_GE(elapsed, 20u);
    EXPECT_LT(elapsed, 5000u);
}

} // namespace
