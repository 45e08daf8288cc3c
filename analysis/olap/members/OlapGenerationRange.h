#pragma once
// The first and last generation of a server dimension: the lowest non-zero
// and the highest level number of its members; 31779 when they cannot be
// read.
#include <cstdint>

struct IUnknown;

[[nodiscard]] uint32_t GetOlapGenerationRange(IUnknown* dimension, uint16_t& first, uint16_t& last);
