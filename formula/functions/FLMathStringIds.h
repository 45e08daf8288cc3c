#pragma once
// The function ids of the number, array, string and choice families that
// their implementations tell apart, and the error ids they raise by name
// beyond the common ones of FormulaErrorIds.h.
#include <cstdint>

namespace MathStringFunctionId {
constexpr uint16_t InRepeatedGroupHeader = 9;
constexpr uint16_t OnFirstRecord = 10;
constexpr uint16_t OnLastRecord = 11;
constexpr uint16_t Sin = 18;
constexpr uint16_t Cos = 19;
constexpr uint16_t Tan = 20;
constexpr uint16_t Atn = 21;
constexpr uint16_t Sqr = 22;
constexpr uint16_t Exp = 23;
constexpr uint16_t Log = 24;
constexpr uint16_t HasLowerBound = 88;
constexpr uint16_t IncludesLowerBound = 90;
constexpr uint16_t Sum = 92;
constexpr uint16_t Average = 93;
constexpr uint16_t StdDev = 94;
constexpr uint16_t PopulationStdDev = 95;
constexpr uint16_t Variance = 96;
constexpr uint16_t PopulationVariance = 97;
constexpr uint16_t Maximum = 98;
constexpr uint16_t DistinctCount = 101;
constexpr uint16_t TrimLeft = 153;
constexpr uint16_t TrimRight = 154;
constexpr uint16_t UpperCase = 155;
constexpr uint16_t LowerCase = 156;
constexpr uint16_t Trim = 169;
constexpr uint16_t Left = 170;
} // namespace MathStringFunctionId

namespace MathStringError {
constexpr uint32_t StringTooLong = 29319;
constexpr uint32_t BadDecimalPlaces = 29324;
constexpr uint32_t BadCopyCount = 29328;
constexpr uint32_t BadCompareMode = 29341;
constexpr uint32_t BadStringLength = 29342;
constexpr uint32_t BadStartPosition = 29343;
constexpr uint32_t NotAColorComponent = 29345;
constexpr uint32_t LogNeedsPositive = 29349;
constexpr uint32_t SqrNeedsNonnegative = 29350;
constexpr uint32_t BadArrayDimension = 29353;
// "The size of the array must be greater than %1s".
constexpr uint32_t ArrayTooSmall = 29364;
} // namespace MathStringError
