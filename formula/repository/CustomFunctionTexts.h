#pragma once
// The texts in which a repository stores a custom function's value types
// and flags.
#include "formula/types/FLValueType.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

// "number", "currency range", "date array", "string range array" …; the
// empty text for 0, 8 and codes from 28 on.
CString CustomFunctionTypeName(FLValueType type);
// The type of a text CustomFunctionTypeName writes, compared without case;
// 0 for any other text.
FLValueType ParseCustomFunctionTypeName(const CString& text);

// "true" or "false".
CString BooleanText(bool flag);
// Accepts "true" and "false" without case; false (and `flag` unchanged)
// for any other text.
bool ParseBooleanText(const CString& text, uint16_t& flag);
