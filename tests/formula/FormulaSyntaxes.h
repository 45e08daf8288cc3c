#pragma once
// The syntax number of a formula written in Basic syntax, as the formula
// tests compile them.
#include <cstdint>

inline constexpr uint32_t Basic = 1;
