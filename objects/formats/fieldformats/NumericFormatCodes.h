#pragma once
// The codes a number or currency format keeps for the sign of negative
// values and for where the currency symbol stands: the values of the type
// library's LMNegativeType and LMCurrencyPositionType. The formula
// language's named constants and the designer's format pages both speak
// in these.
// A position puts the symbol leading (0, 1) or trailing (2, 3), and outside
// the negative sign (0, 2: "$-5", "5-$") or inside it (1, 3: "-$5", "5$-"),
// as values print; the type library's member names read the other way
// round for the second half (its "inside" member is the outside code).
#include <cstdint>

enum class NegativeSignCode : int32_t {
    NotNegative = 0,
    LeadingMinus = 1,
    TrailingMinus = 2,
    Bracketed = 3,
};

enum class CurrencyPositionCode : int32_t {
    LeadingOutsideNegative = 0,
    LeadingInsideNegative = 1,
    TrailingOutsideNegative = 2,
    TrailingInsideNegative = 3,
};

constexpr int32_t NegativeSignCodeCount = 4;
constexpr int32_t CurrencyPositionCodeCount = 4;

constexpr int32_t CodeValue(NegativeSignCode code) { return static_cast<int32_t>(code); }
constexpr int32_t CodeValue(CurrencyPositionCode code) { return static_cast<int32_t>(code); }

constexpr int32_t CurrencyPositionOf(bool leading, bool insideNegative)
{
    return (leading ? 0 : 2) + (insideNegative ? 1 : 0);
}
constexpr bool IsLeadingCurrencyPosition(int32_t position) { return position == 0 || position == 1; }
constexpr bool IsInsideNegativeCurrencyPosition(int32_t position) { return position == 1 || position == 3; }
