/*
 * Clamps in signed 64 bits, so negative or oversized results are caught before narrowing.
 */
#include "formula/strings/StringSizes.h"

uint32_t CapStringSize(int64_t size)
{
    if (size < FLEmptyStringSize)
        return FLEmptyStringSize;
    if (size > FLUnboundedStringSize)
        return FLUnboundedStringSize;
    return static_cast<uint32_t>(size);
}
