/*
 * Computes an array's next capacity in 64-bit arithmetic, so the sum cannot overflow before it is
 * clamped to INT32_MAX.
 */
#include "platform/mfc/collections/AfxArrayGrowth.h"

#include <algorithm>
#include <limits>

namespace {

// Where an eighth of the size reaches 1024 elements.
constexpr int32_t geometricFrom = 8192;

// Size 100 gives a step of 12 and 8191 gives 1023; 8192 jumps to 4096.
int64_t automaticStep(int32_t size)
{
    if (size < geometricFrom)
        return std::max(size / 8, 4);
    return size / 2;
}

} // namespace

int32_t AfxGrownArrayCapacity(int32_t size, int32_t capacity, int32_t newSize, int32_t growBy)
{
    const int64_t step = growBy != 0 ? growBy : automaticStep(size);
    const int64_t grown = std::max<int64_t>(int64_t{capacity} + step, newSize);
    return static_cast<int32_t>(std::min<int64_t>(grown, std::numeric_limits<int32_t>::max()));
}
