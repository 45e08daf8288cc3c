#pragma once
// The VARIANT of a formula variable's value, by the variable's declared
// type: numbers and currency as VT_R8, booleans as VT_BOOL, dates, times
// and date-times as VT_DATE (a date at midnight, a time on day 0), strings
// as VT_BSTR. No value, a date or time of -1 (none), or a type outside 1 to
// 7 gives VT_EMPTY.
#include "formula/types/FLValueType.h"
#include "platform/com/Variant.h"

class FLVarValueBlock;

// `out` is cleared first; S_OK, or E_OUTOFMEMORY when a text cannot be
// copied (out then empty).
HRESULT FormulaValueToVariant(VARIANT* out, FLValueType type, const FLVarValueBlock* block);
