#include "formula/tree/ParseTreeWalkGuard.h"

#include "formula/tree/FormulaTreeLimits.h"
#include "tests/support/SmallStackThread.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <unistd.h>

#include <cstdint>
#include <thread>

namespace {

constexpr uint32_t Unbounded = UINT32_MAX;

// Recurses, each call with `frameBytes` of stack of its own and a guard of
// one level, until a guard refuses; the depth of the refused level, or 0
// when `stopAt` levels were all entered.
uint32_t recurseUntilRefused(ParseTreeWalk& walk, uint32_t maxDepth, uint32_t maxStackBytes, size_t frameBytes,
                             uint32_t stopAt)
{
    // On the stack itself, where an instrumented build keeps it too.
    auto* bytes = static_cast<volatile char*>(__builtin_alloca(frameBytes));
    bytes[0] = 1;
    bytes[frameBytes - 1] = 1;
    ParseTreeWalkGuard level(walk, maxDepth, maxStackBytes);
    if (!level.entered())
        return walk.depth();
    if (walk.depth() == stopAt)
        return 0;
    return recurseUntilRefused(walk, maxDepth, maxStackBytes, frameBytes, stopAt);
}

TEST(ParseTreeWalkGuardTest, LevelsPastTheDepthLimitAreRefusedAndAllAreLeft)
{
    const struct {
        uint32_t maxDepth;
        uint32_t stopAt;
        uint32_t refusedAt;
    } rows[] = {
        {1, 10, 2},
        {5, 10, 6},
        {10, 10, 0},
        {40, 10, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.maxDepth);
        ParseTreeWalk walk;
        EXPECT_EQ(recurseUntilRefused(walk, row.maxDepth, Unbounded, 16, row.stopAt), row.refusedAt);
        EXPECT_EQ(walk.depth(), 0u);
    }
}

TEST(ParseTreeWalkGuardTest, AChainEntersItsLengthAtOnceAndLeavesItOneByOne)
{
    ParseTreeWalk walk;
    ParseTreeWalkGuard root(walk, 10, Unbounded);
    {
        ParseTreeWalkGuard chain(walk, 10, Unbounded, 9);
        EXPECT_TRUE(chain.entered());
        EXPECT_EQ(walk.depth(), 10u);
        ParseTreeWalkGuard pastTheEnd(walk, 10, Unbounded);
        EXPECT_FALSE(pastTheEnd.entered());
    }
    {
        ParseTreeWalkGuard chain(walk, 10, Unbounded, 10);
        EXPECT_FALSE(chain.entered()) << "the chain's innermost node would be the eleventh level";
        for (uint32_t left = 1; left <= 12; ++left) {
            chain.leaveOne();
            EXPECT_EQ(walk.depth(), left <= 10 ? 11 - left : 1u);
        }
    }
    EXPECT_EQ(walk.depth(), 1u);
}

TEST(ParseTreeWalkGuardTest, TheStackUsedStopsAWalkBeforeItsLevelsDo)
{
    // Each level takes more than 4 KB, so more than 64 KB are used by the
    // eighteenth.
    ParseTreeWalk walk;
    const uint32_t refusedAt = recurseUntilRefused(walk, Unbounded, 64 * 1024, 4096, 1000);
    EXPECT_GE(refusedAt, 2u);
    EXPECT_LE(refusedAt, 18u);
    EXPECT_EQ(walk.depth(), 0u);
}

// Enters `frames` levels of a walk of its own with `frameBytes` each, then
// starts another walk there: the depth of its refused level, or 0. The size
// is a parameter: clang moves an alloca of a constant size off the stack
// with the frame's locals when it detects use after return.
uint32_t walkInsideAnother(uint32_t frames, uint32_t innerStackBytes, size_t frameBytes = 4096)
{
    auto* bytes = static_cast<volatile char*>(__builtin_alloca(frameBytes));
    bytes[0] = 1;
    ParseTreeWalk outer;
    ParseTreeWalkGuard level(outer, Unbounded, Unbounded);
    if (frames > 1)
        return walkInsideAnother(frames - 1, innerStackBytes, frameBytes);
    ParseTreeWalk inner;
    return recurseUntilRefused(inner, Unbounded, innerStackBytes, 16, 4);
}

TEST(ParseTreeWalkGuardTest, AWalkStartedInsideAnotherSharesItsStackRoom)
{
    // Alone, four small levels fit in 16 KB; under 40 KB of another
    // walk's levels the first is refused.
    ParseTreeWalk alone;
    EXPECT_EQ(recurseUntilRefused(alone, Unbounded, 16 * 1024, 16, 4), 0u);
    EXPECT_EQ(walkInsideAnother(1, 16 * 1024), 0u);
    EXPECT_EQ(walkInsideAnother(10, 16 * 1024), 1u);
}

// The level refused of a walk whose guards have no limits of their own,
// with levels of 4 KB, begun below `takenBefore` bytes of stack that no
// guard counted.
uint32_t recurseBelow(size_t takenBefore)
{
    auto* bytes = static_cast<volatile char*>(__builtin_alloca(takenBefore));
    bytes[0] = 1;
    bytes[takenBefore - 1] = 1;
    ParseTreeWalk walk;
    return recurseUntilRefused(walk, Unbounded, Unbounded, 4096, 10000);
}

TEST(ParseTreeWalkGuardTest, TheStackLeftOnTheThreadStopsAWalkThatItsOwnLimitsWouldLetOverflowIt)
{
    FormulaTreeLimits reserved = GetFormulaTreeLimits();
    reserved.stackReserveBytes = 128 * 1024;
    const FormulaTreeLimits previous = SetFormulaTreeLimits(reserved);
    // Levels of more than 4 KB each on a thread of 512 KB: 10,000 of them
    // would overflow it, and no more than 96 fit above the reserve, fewer
    // below what the thread took before the walk began, which the walk's
    // own measure does not see. Every level takes less than 8 KB.
    const struct {
        size_t takenBefore;
        uint32_t fewest;
        uint32_t most;
    } rows[] = {
        {16, 40, 96},
        {256 * 1024, 8, 32},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.takenBefore);
        uint32_t refusedAt = 0;
        RunOnStackOf(512 * 1024, [&] { refusedAt = recurseBelow(row.takenBefore); });
        EXPECT_GE(refusedAt, row.fewest);
        EXPECT_LE(refusedAt, row.most);
    }
    SetFormulaTreeLimits(previous);
}

// The bounds of the calling thread's stack as the thread library gives them.
bool libraryStackBounds(uintptr_t& low, uintptr_t& high)
{
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0)
        return false;
    void* stack = nullptr;
    size_t size = 0;
    const bool got = pthread_attr_getstack(&attributes, &stack, &size) == 0;
    pthread_attr_destroy(&attributes);
    low = reinterpret_cast<uintptr_t>(stack);
    high = low + size;
    return got;
}

// On the main thread the guards compute the bounds the thread library
// reads from the process's memory map; on another they ask it.
TEST(ParseTreeWalkGuardTest, TheStackBoundsAreTheThreadLibrarysOnTheMainThreadAndOnOthers)
{
    const auto expectLibrarys = [] {
        uintptr_t low = 0, high = 0, libraryLow = 0, libraryHigh = 0;
        ASSERT_TRUE(ParseTreeWalkStackBounds(low, high));
        ASSERT_TRUE(libraryStackBounds(libraryLow, libraryHigh));
        EXPECT_EQ(low, libraryLow);
        EXPECT_EQ(high, libraryHigh);
        const auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
        EXPECT_LT(low, here);
        EXPECT_GT(high, here);
    };
    ASSERT_EQ(getpid(), gettid()) << "the test runs on the main thread";
    expectLibrarys();
    std::thread other(expectLibrarys);
    other.join();
}

} // namespace
