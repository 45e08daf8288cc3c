#pragma once
// The codes a number or currency format keeps for the sign of negative
// values and for where the currency symbol stands: the values of the type
// library's LMNegativeType and LMCurrencyPositionType. The formula
// language's named constants and the designer's format pages both speak
// in these.
#include <cstdint>

enum class NegativeSignCode : int32_t {
    NotNegative = 0,
    LeadingMinus = 1,
    TrailingMinus = 2,
    Bracketed = 3,
};

enum class CurrencyPositionCode : int32_t {
    LeadingInsideNegative = 0,
    LeadingOutsideNegative = 1,
    TrailingInsideNegative = 2,
    TrailingOutsideNegative = 3,
};

constexpr int32_t NegativeSignCodeCount = 4;
constexpr int32_t CurrencyPositionCodeCount = 4;

constexpr int32_t CodeValue(NegativeSignCode code) { return static_cast<int32_t>(code); }
constexpr int32_t CodeValue(CurrencyPositionCode code) { return static_cast<int32_t>(code); }
