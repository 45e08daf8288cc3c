#pragma once
// A recurring formula's result in the raw form of its record place, lent:
// a fixed-width value is placed from it as it is (PlaceLentValue), without
// being copied into a row value first, for every record.
#include "data/sources/source/DSDataSourceReading.h"
#include "formula/interpreter/FLFormulaResult.h"

#include <cstdint>

// The raw form of `result` in a place of the fixed-width `valueType` (a
// number or currency, a boolean, a date, a time or a date-time) into
// `value`: Raw with its bytes, or Null for a result of no form there. False,
// `value` untouched, for any other type (a text or memo is copied).
bool LendFormulaResult(const FLFormulaResult& result, int32_t valueType, DSLentValue& value);
