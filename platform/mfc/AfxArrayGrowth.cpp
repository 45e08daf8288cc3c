/*
 * Works out an array's next capacity in 64 bits, so that capacity plus step cannot overflow before
 * the cap applies.
 */
#include "platform/mfc/AfxArrayGrowth.h"

#include <algorithm>
#include <limits>

int32_t AfxGrownArrayCapacity(int32_t size, int32_t capacity, int32_t newSize, int32_t growBy)
{
    const int64_t step = growBy != 0 ? growBy : std::max(size, 4);
    const int64_t grown = std::max<int64_t>(int64_t{capacity} + step, newSize);
    return static_cast<int32_t>(std::min<int64_t>(grown, std::numeric_limits<int32_t>::max()));
}
