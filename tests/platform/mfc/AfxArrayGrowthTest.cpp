#include "platform/mfc/AfxArrayGrowth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace {

constexpr int32_t maxElements = std::numeric_limits<int32_t>::max();

TEST(AfxArrayGrowthTest, TheAutomaticStepIsTheSizeAtLeastFour)
{
    const struct {
        int32_t size;
        int32_t capacity;
        int32_t newSize;
        int32_t growBy;
        int32_t grown;
    } cases[] = {
        {0, 0, 1, 0, 4},                  // at least 4
        {3, 3, 4, 0, 7},
        {10, 10, 11, 0, 20},              // the size
        {100, 100, 101, 0, 200},
        {8192, 8192, 8193, 0, 16384},
        {100000, 100000, 100001, 0, 200000},
        {1000000, 1200000, 1200001, 0, 2200000}, // the step follows the size, added to the capacity
        {10, 10, 30, 0, 30},              // a new size beyond the step is taken as it is
        {100000, 100000, 400000, 0, 400000},
        {10, 10, 11, 3, 13},              // a grow-by is the step at any size
        {100000, 100000, 100001, 3, 100003},
        {10, 10, 15, 2, 15},
        {1500000000, 1500000000, 1500000001, 0, maxElements}, // never past what an index can reach
        {maxElements - 1, maxElements - 1, maxElements, 1000, maxElements},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AfxGrownArrayCapacity(c.size, c.capacity, c.newSize, c.growBy), c.grown)
            << c.size << " in " << c.capacity << " to " << c.newSize << ", grow-by " << c.growBy;
}

TEST(AfxArrayGrowthTest, AppendingOneAtATimeDoublesTheBlock)
{
    int32_t capacity = 0;
    int32_t moves = 0;
    for (int32_t size = 0; size < 1000000; ++size) {
        if (size < capacity)
            continue;
        const int32_t grown = AfxGrownArrayCapacity(size, capacity, size + 1, 0);
        EXPECT_EQ(grown, std::max(2 * capacity, 4)) << capacity;
        capacity = grown;
        ++moves;
    }
    // 4, 8 ... 2^20.
    EXPECT_EQ(moves, 19);
}

} // namespace
