#pragma once
// The growth rule of the framework's arrays and of the in-house arrays beside
// them, kept in one place so that every array grows alike.
#include <cstdint>

// The capacity of the block that an array of `size` elements, outgrowing its
// block of `capacity`, moves to in order to hold `newSize` (> capacity):
// the capacity plus a step, or `newSize` when that is larger, and never more
// than INT32_MAX. The step is `growBy` when it is not 0. Otherwise it is an
// eighth of the size, at least 4, below 8192 elements, where those small
// steps keep little memory idle; from 8192 elements on it is half the size,
// so that appending stays amortised constant time however large the array.
int32_t AfxGrownArrayCapacity(int32_t size, int32_t capacity, int32_t newSize, int32_t growBy);
