#pragma once
// Font sizes between the automation model's points, held as currency values
// (64-bit counts of ten-thousandths), and the engine's twips (1/20 point).
#include <cstdint>

// size x 20 converted to a 32-bit integer as the automation currency
// conversion does: to the nearest integer, halves to the even one. 0 when
// the result does not fit 32 bits.
int32_t PointsToTwips(int64_t points);
// twips / 20 as a currency value (exact: twips x 500 ten-thousandths).
int64_t TwipsToPoints(int32_t twips);
