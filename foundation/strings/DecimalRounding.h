#pragma once
// Decimal exponent and 15-digit rounding of doubles: the number formatting
// and the splitting of day fractions round through these so that a value
// such as 0.1 + 0.2 or a fraction one unit short of a half comes out as its
// decimal reading suggests.
#include <cstdint>

// For x > 0 the exponent e with 10^e <= x < 10^(e+1); floor(log10(x)) is
// corrected by one where the logarithm rounded across a power of ten. 0 for
// anything that is not a positive finite number.
int16_t DecimalExponent(double x);

// x rounded to 15 significant digits, halves away from zero; 0 stays 0. NaN
// and infinities come back unchanged, and so does a value whose rounding
// would leave the double range.
double RoundTo15Digits(double x);
