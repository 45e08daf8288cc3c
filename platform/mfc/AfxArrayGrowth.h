#pragma once
// The growth rule of the framework's arrays and of the in-house arrays beside
// them, kept in one place so that every array grows alike.
#include <cstdint>

// The capacity of the block that an array of `size` elements, outgrowing its
// block of `capacity`, moves to in order to hold `newSize` (> capacity):
// the capacity plus a step, or `newSize` when that is larger, and never more
// than INT32_MAX. The step is `growBy` when it is not 0. Otherwise it is the
// size, at least 4: a full block doubles, as a standard vector's does, so
// that appending moves the block rarely at any size, for up to half of the
// block standing idle.
int32_t AfxGrownArrayCapacity(int32_t size, int32_t capacity, int32_t newSize, int32_t growBy);
