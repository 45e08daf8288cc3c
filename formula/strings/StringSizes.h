#pragma once
// Size arithmetic of the deducer. A size is in bytes of UTF-16 text with
// its 2-byte terminator: an empty string has size 2, and 131070 stands for
// a size that cannot be bounded as well as for the largest one.
#include <cstdint>

constexpr uint32_t FLEmptyStringSize = 2;
constexpr uint32_t FLUnboundedStringSize = 131070;

// `size` brought within 2 to 131070.
uint32_t CapStringSize(int64_t size);
