#pragma once
// A field's value as the VARIANT that row requests hand to hosts, by the
// field's internal value type: integers as VT_UI1, VT_I2 or VT_I4, numbers
// and currency (held in hundredths) as VT_R8, booleans as VT_BOOL, strings
// as VT_BSTR, dates, times and date-times as VT_DATE (the engine's day
// number less that of 1899-12-30, the time as a fraction of a day). Memos,
// BLOBs and the picture-like types have no VARIANT form and stay VT_EMPTY,
// as do a null value, a date or time meaning none (-1) and a missing value.
#include "platform/com/Variant.h"

class DSDataValue;
class RDFieldDefinition;

// Writes `out` (VT_EMPTY first; whatever it held is not cleared). The
// value stays the caller's. E_FAIL when the value's bytes cannot be had,
// E_OUTOFMEMORY when a string cannot be copied.
[[nodiscard]] HRESULT FieldValueToVariant(const RDFieldDefinition& field, DSDataValue* value, VARIANT& out);
