#pragma once
// The field value types at the automation boundary: the type library's
// LMFieldValueType numbers against the engine's internal value types.
// They are one apart for the scalar types 0 to 15; the picture-like types
// 20 to 24 are 17 to 21 outside, and 22 outside means no known type.
// And a field's raw value as hosts read it.
#include "platform/com/Variant.h"

#include <cstdint>

// The type library's LMFieldValueType of the internal `valueType`: 0 to 15
// become 1 to 16, 20 to 24 become 17 to 21, every other type 22.
int32_t ToAutomationFieldValueType(int32_t valueType);

// The internal value type of the type library's `valueType`: 1 to 16 become
// 0 to 15, 17 to 21 become 20 to 24, anything else 255 (no value type).
int32_t FromAutomationFieldValueType(int32_t valueType);

// The raw value at `raw` of internal type `valueType` (the data engine's
// layout) into `out`: 8-bit integers VT_UI1, 16-bit VT_I2, 32-bit VT_I4;
// numbers and currency, kept in hundredths, VT_R8 divided by 100; booleans
// VT_BOOL as kept; a day number, a time in seconds or a date-time pair
// VT_DATE (empty for -1, and for both halves -1), every year read as it is
// kept; a string a BSTR copy (its failure returned). Memo, blob,
// picture-like and unknown types, and a null `raw`, give VT_EMPTY and S_OK.
// `out` is overwritten, not cleared; E_POINTER without it.
HRESULT FieldValueToVariant(int32_t valueType, const void* raw, VARIANT* out);
