/*
 * Implements a rounding multiply and divide, atomic operations on plain LONG variables, and an
 * error value kept separately for each thread.
 */
#include "platform/base/WinTypes.h"

#include <atomic>
#include <limits>

int32_t MulDiv(int32_t number, int32_t numerator, int32_t denominator)
{
    if (denominator == 0)
        return -1;
    int64_t product = static_cast<int64_t>(number) * numerator;
    int64_t half = (denominator < 0 ? -static_cast<int64_t>(denominator) : denominator) / 2;
    bool negative = (product < 0) != (denominator < 0);
    // Rounding on magnitudes treats both signs alike: -7 * 1 / 2 gives (7 + 1) / 2 = 4, then -4.
    // The product is at most 2^62, so adding half cannot overflow.
    int64_t magnitude = (product < 0 ? -product : product) + half;
    int64_t quotient = magnitude / (denominator < 0 ? -static_cast<int64_t>(denominator) : denominator);
    int64_t result = negative ? -quotient : quotient;
    if (result > std::numeric_limits<int32_t>::max() || result < std::numeric_limits<int32_t>::min())
        return -1;
    return static_cast<int32_t>(result);
}

LONG InterlockedIncrement(volatile LONG* target)
{
    // fetch_add returns the old value, so 1 is added to report the new one.
    return std::atomic_ref<LONG>(*const_cast<LONG*>(target)).fetch_add(1) + 1;
}

LONG InterlockedDecrement(volatile LONG* target)
{
    return std::atomic_ref<LONG>(*const_cast<LONG*>(target)).fetch_sub(1) - 1;
}

LONG InterlockedExchange(volatile LONG* target, LONG value)
{
    // Returns the value held before the exchange.
    return std::atomic_ref<LONG>(*const_cast<LONG*>(target)).exchange(value);
}

namespace {
thread_local DWORD lastError = 0;
}

DWORD GetLastError() { return lastError; }
void SetLastError(DWORD error) { lastError = error; }
