#pragma once
// Floating-point members exchanged with the edits of a dialog: shown
// rounded to a fixed number of decimals with the user's decimal symbol and
// read back with it; a text that is no number ("Enter a number.") or a
// value outside its range ("Enter a number between %1 and %2.") is told in
// a message box and fails the exchange with the focus on the edit.
#include <cstdint>

class CDataExchange;

// x to the power n by repeated squaring; 1 / x^|n| for a negative n.
double IntegerPower(double x, int32_t n);

// Loading shows floor(value * 10^decimals + 0.5) / 10^decimals, as "%.*g"
// with precision `decimals` when `fixedFormat` is 0 and as "%.*f" with
// `decimals` decimals otherwise; saving reads at most 32 characters. With
// 3 decimals the value is kept as a float, otherwise as a double.
void ExchangeRoundedNumber(CDataExchange* exchange, int id, double& value, int32_t decimals, int fixedFormat);
void ExchangeRoundedFloat(CDataExchange* exchange, int id, float& value, int fixedFormat);
void ExchangeRoundedDouble(CDataExchange* exchange, int id, double& value, int fixedFormat);

// "Enter a number between %1 and %2." with both bounds rounded to
// `decimals` and shown as "%.*g"; fails the exchange.
[[noreturn]] void FailNumberRange(double minimum, double maximum, int32_t decimals, CDataExchange* exchange);
// When saving, a value below the minimum or above the maximum fails as above
// (3 decimals for floats, 7 for doubles); the bounds themselves pass.
void CheckFloatRange(CDataExchange* exchange, float value, float minimum, float maximum);
void CheckDoubleRange(CDataExchange* exchange, double value, double minimum, double maximum);
