#pragma once
// Walking a terminated UTF-16 text by code points: a high surrogate
// (0xD800-0xDBFF) and the unit after it count as one code point. Neither
// walk ever passes the terminator, so a high surrogate that ends the text
// counts as one unit.
#include <cstdint>

// The unit index at which code point n starts: -1 for a null text, 0 for
// n <= 0, the text's length when it has fewer than n code points.
int32_t CodeUnitIndex(const char16_t* text, int32_t n);

// How many of the first `units` units (fewer when the terminator comes
// first) are not high surrogates: -1 for a null text, 0 for units <= 0.
int32_t CountCodePointsInUnits(const char16_t* text, int32_t units);
