#pragma once
// The values of parameters between the report's representation (a
// parameter field's Value, by field value type) and the VARIANTs the query
// engine takes: one value, a range (the engine's range object) or several
// of either in a VARIANT array. Values go through their raw form
// (database/engine/VariantValues.h), the one conversion to and from
// VARIANTs.
#include "database/parameters/DBPromptingVarInfo.h"
#include "platform/com/Variant.h"

#include <cstdint>
#include <vector>

class DBDataInterface;

// A value in the raw form of `type` (texts terminated), as a parameter
// field keeps it.
DBPromptingVarValueItem::Value FieldValueFromBuffer(const uint8_t* buffer, int32_t type);
// The raw form of `value` (not null) for `type`: at least the type's size,
// a text with its terminator; 14594 when memory runs out.
[[nodiscard]] uint32_t FieldValueToBuffer(const DBPromptingVarValueItem::Value& value, int32_t type,
    std::vector<uint8_t>& raw);

// `value` of field value type `type` as a VARIANT (ValueToVariant of its
// raw form; a persistent or transient memo as a text); a null value
// VT_NULL. 31884 (naming `parameter`) for a type that has no VARIANT form
// or a value that does not fit it.
[[nodiscard]] uint32_t PromptValueToVariant(const DBPromptingVarValueItem::Value& value, int32_t type,
    const CString& parameter, VARIANT& out);
// The other way (VariantToValue into the raw form); VT_EMPTY and VT_NULL
// give the null value. 31884 (naming `parameter`) when `in` does not
// convert to `type`.
[[nodiscard]] uint32_t VariantToPromptValue(const VARIANT& in, int32_t type, const CString& parameter,
    DBPromptingVarValueItem::Value& value);

// A new range object (VT_DISPATCH in `out`, one reference), made by the
// query engine component of `data`, from the raw values `lower` to `upper`
// of `type`: an end is open when its value is none or flag NoLowerBound /
// NoUpperBound is set, included when IncludeLowerBound / IncludeUpperBound
// is. A value that does not convert gives its status; an engine failure
// (no component included) its report, with nothing kept.
[[nodiscard]] uint32_t RangeToVariant(const DBDataInterface* data, const void* lower, const void* upper,
    uint8_t flags, int32_t type, VARIANT& out);
// The values of `values` (held in their field's value type) for a
// parameter of `type`, each converted to `type`: none leaves `out` empty,
// one value or range is one VARIANT, several a VT_ARRAY | VT_VARIANT in
// order (lower bound 0); a null value VT_NULL. Ranges are made by
// RangeToVariant over `data`. 31884 for a value that does not convert to
// `type`, 14594 when the array cannot be made.
[[nodiscard]] uint32_t ParameterValueToVariant(const DBDataInterface* data, const DBPromptingVarValueItem& values,
    int32_t type, VARIANT& out);
