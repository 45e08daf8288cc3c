// A watch asks its check from the watching thread while it lives and stops
// the watched call once when the check answers true; a watch that ended,
// or one without a check, stops nothing.
#include "engines/queryengine/common/QECancelWatch.h"

#include "tests/engines/queryengine/FlagCancelCheck.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

using namespace qetest;

namespace {

using Clock = std::chrono::steady_clock;
// A generous bound for the watching thread to notice, far above its poll.
constexpr auto CancelledWithin = std::chrono::seconds(10);
constexpr auto SeveralPolls = std::chrono::milliseconds(5 * QECancelWatch::PollMilliseconds);

// Waits until `stops` reaches `wanted` or the bound passes.
bool waitForStops(const std::atomic<int>& stops, int wanted)
{
    const auto until = Clock::now() + CancelledWithin;
    while (stops.load() < wanted && Clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return stops.load() >= wanted;
}

TEST(QECancelWatch, StopsOnceWhenTheCheckAnswersTrue)
{
    FlagCancelCheck check;
    std::atomic<int> stops{0};
    const QECancelWatch watch(&check, [&stops] { stops.fetch_add(1); });
    std::this_thread::sleep_for(SeveralPolls);
    EXPECT_EQ(stops.load(), 0) << "the check said no";
    EXPECT_GT(check.asks.load(), 0u) << "asked while the call runs";
    EXPECT_FALSE(watch.stopped());

    check.requested = true;
    ASSERT_TRUE(waitForStops(stops, 1));
    EXPECT_TRUE(watch.stopped());
    std::this_thread::sleep_for(SeveralPolls);
    EXPECT_EQ(stops.load(), 1) << "stopped once however often asked";
}

TEST(QECancelWatch, SeveralWatchesAreServedEachByItsOwnCheck)
{
    FlagCancelCheck first;
    FlagCancelCheck second;
    std::atomic<int> firstStops{0};
    std::atomic<int> secondStops{0};
    const QECancelWatch firstWatch(&first, [&firstStops] { firstStops.fetch_add(1); });
    const QECancelWatch secondWatch(&second, [&secondStops] { secondStops.fetch_add(1); });
    second.requested = true;
    ASSERT_TRUE(waitForStops(secondStops, 1));
    EXPECT_EQ(firstStops.load(), 0);
    first.requested = true;
    ASSERT_TRUE(waitForStops(firstStops, 1));
    EXPECT_EQ(secondStops.load(), 1);
}

// A statement makes a watch for each row it fetches: watches that come and
// go one after another are asked once a poll, not once a watch, which woke
// the watching thread at every row.
TEST(QECancelWatch, WatchesOneAfterAnotherAreAskedOncePerPollNotOncePerWatch)
{
    FlagCancelCheck check;
    constexpr int Watches = 20000;
    const auto start = Clock::now();
    for (int made = 0; made < Watches; ++made) {
        const QECancelWatch watch(&check, [] {});
        std::this_thread::yield();
    }
    const auto polls
        = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count()
        / QECancelWatch::PollMilliseconds;
    EXPECT_LE(check.asks.load(), static_cast<uint64_t>(polls) + 2) << "over " << polls << " polls";
}

TEST(QECancelWatch, AnEndedWatchOrOneWithoutACheckStopsNothing)
{
    FlagCancelCheck check;
    std::atomic<int> stops{0};
    {
        const QECancelWatch ended(&check, [&stops] { stops.fetch_add(1); });
    }
    const QECancelWatch unchecked(nullptr, [&stops] { stops.fetch_add(1); });
    check.requested = true;
    std::this_thread::sleep_for(SeveralPolls);
    EXPECT_EQ(stops.load(), 0);
    EXPECT_FALSE(unchecked.stopped());
}

} // namespace
