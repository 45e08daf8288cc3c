#pragma once
// How the financial functions read their arguments and set their results.
// Amounts and rates are read in true units (the stored hundredths divided
// by 100), whole-number arguments (frequency, basis, counts) as the floor
// of the true value held in 32 bits, dates as day numbers. Every reader
// returns false with 29331 recorded for a kind it does not take, and for
// an argument the call does not have (the compiler never writes such a
// call, so it can only come from damaged code).
#include "formula/functions/FLFunctionCall.h"

#include <cstdint>

// Numbers are held in hundredths: 1.5 is 150.
constexpr double FLHundredths = 100.0;
// Where the solving functions start without a guess.
constexpr double FLDefaultGuess = 0.1;

// True when the call has argument `k`; false with 29331 raised otherwise.
[[nodiscard]] bool HasArgument(const FLFunctionCall& call, uint16_t k);
[[nodiscard]] bool ReadHundredths(const FLFunctionCall& call, uint16_t k, double& amount);
[[nodiscard]] bool ReadTrueNumber(const FLFunctionCall& call, uint16_t k, double& value);
[[nodiscard]] bool ReadFlooredNumber(const FLFunctionCall& call, uint16_t k, int32_t& value);
// `fallback` when the call has fewer than `k` arguments.
[[nodiscard]] bool ReadOptionalFlooredNumber(const FLFunctionCall& call, uint16_t k, int32_t fallback,
                                             int32_t& value);
[[nodiscard]] bool ReadDayNumber(const FLFunctionCall& call, uint16_t k, int32_t& date);
[[nodiscard]] bool ReadBoolean(const FLFunctionCall& call, uint16_t k, bool& boolean);

// The floor of `value` held in 32 bits: beyond the range it stops at the
// ends, NaN gives 0.
int32_t FloorToInt32(double value);

// Sets `value` (true units) as the number result, in hundredths; 29313
// "Numeric overflow." when it is not finite.
uint16_t ReturnFiniteNumber(FLFunctionCall& call, double value);
// The same for an amount already in hundredths.
uint16_t ReturnFiniteHundredths(FLFunctionCall& call, double amount);

// The name a spreadsheet-style financial function (ids 39 to 80) gives in
// its argument-error messages; empty for another id.
const char16_t* FinancialFunctionMessageName(uint16_t functionId);
// The same for the function of this call.
const char16_t* MessageNameOf(const FLFunctionCall& call);

// The array of numbers or currency amounts that argument `k` must be;
// null with 29331 raised otherwise.
const FLEvalValue* NumberArrayArgument(const FLFunctionCall& call, uint16_t k);
// The array of dates or date-times that argument `k` must be; null with
// 29331 raised otherwise.
const FLEvalValue* DateArrayArgument(const FLFunctionCall& call, uint16_t k);
