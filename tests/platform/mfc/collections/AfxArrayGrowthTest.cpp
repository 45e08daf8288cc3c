#include "platform/mfc/collections/AfxArrayGrowth.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr int32_t maxElements = std::numeric_limits<int32_t>::max();

TEST(AfxArrayGrowthTest, StepsAreSmallBelow8192AndHalfTheSizeFromThere)
{
    const struct {
        int32_t size;
        int32_t capacity;
        int32_t newSize;
        int32_t growBy;
        int32_t grown;
    } cases[] = {
        {0, 0, 1, 0, 4},                  // at least 4
        {10, 10, 11, 0, 14},              // 10 / 8 = 1, raised to 4
        {31, 31, 32, 0, 35},
        {32, 32, 33, 0, 36},              // 32 / 8 = 4
        {100, 100, 101, 0, 112},          // 100 / 8 = 12
        {8191, 8191, 8192, 0, 9214},      // 8191 / 8 = 1023, the last small step
        {8192, 8192, 8193, 0, 12288},     // half the size from here
        {100000, 100000, 100001, 0, 150000},
        {1000000, 1200000, 1200001, 0, 1700000}, // the step follows the size, added to the capacity
        {10, 10, 30, 0, 30},              // a new size beyond the step is taken as it is
        {100000, 100000, 400000, 0, 400000},
        {10, 10, 11, 3, 13},              // a grow-by is the step at any size
        {100000, 100000, 100001, 3, 100003},
        {10, 10, 15, 2, 15},
        {2000000000, 2000000000, 2000000001, 0, maxElements}, // never past what an index can reach
        {maxElements - 1, maxElements - 1, maxElements, 1000, maxElements},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AfxGrownArrayCapacity(c.size, c.capacity, c.newSize, c.growBy), c.grown)
            << c.size << " in " << c.capacity << " to " << c.newSize << ", grow-by " << c.growBy;
}

TEST(AfxArrayGrowthTest, AppendingOneAtATimeGrowsGeometricallyPast8192)
{
    int32_t capacity = 0;
    int32_t moves = 0;
    for (int32_t size = 0; size < 1000000; ++size) {
        if (size < capacity)
            continue;
        const int32_t grown = AfxGrownArrayCapacity(size, capacity, size + 1, 0);
        ASSERT_GT(grown, size);
        if (capacity >= 8192) {
            EXPECT_GE(grown, capacity + capacity / 2) << capacity;
        }
        capacity = grown;
        ++moves;
    }
    // 8 steps of 4, 48 of an eighth, then 12 of half the size; steps that
    // stopped at 1024 would take about a thousand.
    EXPECT_LE(moves, 80);
}

} // namespace
