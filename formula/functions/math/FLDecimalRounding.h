#pragma once
// Round and Truncate (alias Fix) to a number of decimal places (ids 86 and
// 87). Places default to 0 and must be a whole number from -20 to 10, else
// "The number of decimal places is too large or not an integer."; the
// result keeps the kind of x.
#include "formula/functions/FLFunctionCall.h"

// Both take and give amounts in hundredths.
// Halves away from zero, with a bias of 1e-10 that carries a half held just
// below .5 in binary over it: Round(1.005, 2) is 1.01.
double RoundAmountToPlaces(double amount, int32_t places);
// Toward zero after rounding x * 10^places to 15 significant digits, so that
// Truncate(0.29 * 100) is 29 and not 28.
double TruncateAmountToPlaces(double amount, int32_t places);

uint16_t RoundFunction(FLFunctionCall& call);
uint16_t TruncateFunction(FLFunctionCall& call);
