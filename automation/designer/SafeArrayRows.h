#pragma once
// Rows of two-dimensional arrays of 32-bit integers, as the designer
// interface receives lists of points and rectangles: row r (first
// dimension) holds its values in the columns from the lower bound of the
// second dimension on.
#include "platform/com/SafeArray.h"

#include <cstdint>

struct SafeArrayRowBounds {
    LONG firstLower = 0;
    LONG firstUpper = -1;
    LONG secondLower = 0;
    LONG secondUpper = -1;
};

// Both dimensions' bounds; the HRESULT of the first bound that cannot be
// read.
[[nodiscard]] HRESULT ReadSafeArrayRowBounds(SAFEARRAY* array, SafeArrayRowBounds& bounds);
// The two (four) values of `row`; the first read that fails ends the row
// with its HRESULT, the values before it written.
[[nodiscard]] HRESULT ReadSafeArrayRowPair(SAFEARRAY* array, const SafeArrayRowBounds& bounds, LONG row,
    int32_t (&values)[2]);
[[nodiscard]] HRESULT ReadSafeArrayRowQuad(SAFEARRAY* array, const SafeArrayRowBounds& bounds, LONG row,
    int32_t (&values)[4]);
