#pragma once
// Results that keep the kind of a numeric argument: number and currency
// amounts stay in hundredths, an integer stays an integer while the result
// is a whole number within 32 bits (and becomes a number otherwise).
#include "formula/functions/FLFunctionCall.h"

#include <cstdint>

// The evaluator kind of argument `k`.
inline uint32_t ArgumentKind(const FLFunctionCall& call, uint16_t k)
{
    return call.argument(k).kind;
}

// Sets `amount` (hundredths) as the result in `kind` (number, currency or
// integer); 0 when memory ran out.
uint16_t ReturnAmountOfKind(FLFunctionCall& call, uint32_t kind, double amount);
