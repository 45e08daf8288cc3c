#pragma once
// The values hosts hand to a parameter field, checked against the
// parameter's value type and range limit and turned into the raw forms the
// parameter and the data side keep: numbers and currency in hundredths,
// booleans as their VARIANT_BOOL, dates as day numbers, times as seconds
// since midnight, date-times as both, strings as text, null as no value.
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "platform/com/IDispatch.h"

struct ParameterIntake {
    // The value, and the end of a range; null (isNull) for no value.
    RDPromptingVarFieldDefinition::Value value;
    RDPromptingVarFieldDefinition::Value end;
};

// The internal value type an optional value-type argument names:
// `current` when it is missing (VT_EMPTY or VT_ERROR); an LMFieldValueType
// as VT_I2 or VT_I4 (also by reference) otherwise. DISP_E_TYPEMISMATCH for
// another VARIANT type or a type no parameter has.
HRESULT ParameterValueTypeOf(const VARIANT& valueType, int32_t current, int32_t& type);

// `value` (and with `end` a range to it) as raw values of `type`, checked
// against `field`'s range limit when it is on. DISP_E_TYPEMISMATCH for a
// VARIANT that does not fit the type; 31434 (a value outside the limits)
// and 31435 (a range that ends before it starts) as error information with
// `iid`. Nothing is changed.
HRESULT TakeParameterValue(const RDPromptingVarFieldDefinition& field, int32_t type, const VARIANT& value,
    const VARIANT* end, REFIID iid, ParameterIntake& taken);

// Whether two raw values of `type` are the same: numbers by their value,
// strings case-sensitively, the rest by their words; two nulls are the
// same, a null and a value are not.
bool SameParameterValue(int32_t type, const RDPromptingVarFieldDefinition::Value& one,
    const RDPromptingVarFieldDefinition::Value& other);
