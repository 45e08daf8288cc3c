#pragma once
// The values of parameters between the report's representation (a
// parameter field's Value, by field value type) and the VARIANTs the query
// engine takes: one value, a range (the engine's range object) or several
// of either in a VARIANT array.
#include "database/parameters/DBPromptingVarInfo.h"
#include "platform/com/Variant.h"

#include <cstdint>

// `value` of field value type `type` as a VARIANT: 0 to 5 the integer of
// that width, 6 VT_R8 and 7 VT_CY of the hundredths held divided by 100, 8
// VT_BOOL, 9, 10 and 15 VT_DATE, 11 to 13 VT_BSTR; a null value VT_NULL.
// 31884 (naming `parameter`) for a type that has no VARIANT form.
[[nodiscard]] uint32_t ValueToVariant(const DBPromptingVarValueItem::Value& value, int32_t type,
    const CString& parameter, VARIANT& out);
// The other way; VT_EMPTY and VT_NULL give the null value. 31884 (naming
// `parameter`) when `in` does not convert to `type`.
[[nodiscard]] uint32_t VariantToValue(const VARIANT& in, int32_t type, const CString& parameter,
    DBPromptingVarValueItem::Value& value);
// A value in the report's representation (VariantToFieldValue's buffer of
// field value type `type`; texts terminated) as a parameter field keeps it.
DBPromptingVarValueItem::Value FieldValueFromBuffer(const uint8_t* buffer, int32_t type);
// A new range object of the engine (VT_DISPATCH) from `lower` to `upper`:
// an end is open when its value is none or flag NoLowerBound / NoUpperBound
// is set, included when IncludeLowerBound / IncludeUpperBound is.
[[nodiscard]] uint32_t RangeToVariant(const DBPromptingVarValueItem::Value* lower,
    const DBPromptingVarValueItem::Value* upper, uint8_t flags, int32_t type, const CString& parameter, VARIANT& out);
// The values of `values` (of its field's value type) for a parameter of
// `type`: none leaves `out` empty, one value or range is one VARIANT,
// several a VT_ARRAY | VT_VARIANT in order; a null value VT_NULL. 31884
// for a value that does not convert to `type`, 14594 when the array
// cannot be made.
[[nodiscard]] uint32_t ParameterValueToVariant(const DBPromptingVarValueItem& values, int32_t type, VARIANT& out);
