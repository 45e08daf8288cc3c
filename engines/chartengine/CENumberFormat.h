#pragma once
// A value written as a number format record (InitAdvFormat's layout) asks:
// its decimals, scale, percent sign, currency text and suffix. The exported
// StdFormat and the data labels a graph draws share it.
#include <cstdint>
#include <string>

namespace chartengine {

// The value's text; empty for a value that is not finite.
std::u16string FormatChartNumber(double value, const uint8_t* record);

// Fills `record` (NumberFormatSize bytes) as a new number format: whole
// numbers, two currency decimals, "$".
void InitNumberFormat(uint8_t* record);

} // namespace chartengine
