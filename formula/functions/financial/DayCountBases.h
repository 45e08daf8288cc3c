#pragma once
// Day counts of the financial functions: the days between two dates and
// the length of year by a day-count basis.
//   0 US 30/360, 1 actual/actual, 2 actual/360, 3 actual/365,
//   4 European 30/360.
#include <cstdint>

namespace DayCountBasis {
constexpr int32_t UsThirty360 = 0;
constexpr int32_t ActualActual = 1;
constexpr int32_t Actual360 = 2;
constexpr int32_t Actual365 = 3;
constexpr int32_t EuropeanThirty360 = 4;
} // namespace DayCountBasis

bool IsDayCountBasis(int32_t basis);

// The days from `start` to `end` (day numbers) and the length of year, by
// `basis`; writes nothing for a basis outside 0 to 4, which callers have
// refused before.
void CountDaysForBasis(int32_t start, int32_t end, int32_t basis, int32_t& days, double& yearLength);
