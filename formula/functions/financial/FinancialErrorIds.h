#pragma once
// The formula errors only the financial functions raise (string-table ids).
#include <cstdint>

namespace FinancialError {
constexpr uint32_t NoConvergence = 29351;
// "A combination of the arguments of '%1s' are out of range."
constexpr uint32_t ArgumentCombination = 29356;
// "The 'values' array argument of '%1s' must have both positive and
// negative entries."
constexpr uint32_t ValuesNeedBothSigns = 29357;
constexpr uint32_t ArraySizesDiffer = 29361;
constexpr uint32_t NumericMethodFailed = 29362;
} // namespace FinancialError
