#pragma once
// The engine's value-type codes and the conversions of values between the
// engine's VARIANTs and the report's value representation.
#include "platform/com/Variant.h"

#include <cstdint>

// The engine's code for "none of the report's field value types".
constexpr int32_t QEOtherValueType = 255;

// The engine's value-type code of a VARIANT type (the VT_BYREF bit
// ignored); QEOtherValueType for a type without one.
int32_t VarTypeToQEType(VARTYPE type);
// The engine's code of an internal field value type: the same number for 0
// to 15 except 12 (transient memo); QEOtherValueType for 12 and from 16 on.
int32_t FieldTypeToQEType(int32_t fieldType);

// The bytes the report's representation of a value of `fieldType` takes
// (see below); 0 for texts and blobs, whose length is their field's.
uint32_t FieldValueSize(int32_t fieldType);

// `value` as the report holds a value of `fieldType` (0 to 15), written to
// at most `length` bytes of `buffer`:
// - 0 to 5: the integer of that width and signedness;
// - 6 and 7: a double holding the amount in hundredths;
// - 8: one byte, 1 for true;
// - 9: the day number (i32); 10: seconds since midnight (i32); 15: both;
// - 11 to 13: UTF-16 text, cut to the buffer and terminated;
// - 14: the bytes of a byte array, cut to the buffer.
// `noValue` tells an empty or null VARIANT (the buffer is then untouched);
// other field types and values that do not convert leave the buffer as it
// was. False when the value does not convert.
bool VariantToFieldValue(const VARIANT& value, void* buffer, int32_t fieldType, uint32_t length, bool& noValue);
