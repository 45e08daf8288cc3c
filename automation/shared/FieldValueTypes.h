#pragma once
// The field value types at the automation boundary: the type library's
// LMFieldValueType numbers against the engine's internal value types.
// They are one apart for the scalar types 0 to 15; the picture-like types
// 20 to 24 are 17 to 21 outside, and 22 outside means no known type.
#include <cstdint>

// The type library's LMFieldValueType of the internal `valueType`: 0 to 15
// become 1 to 16, 20 to 24 become 17 to 21, every other type 22.
int32_t ToAutomationFieldValueType(int32_t valueType);

// The internal value type of the type library's `valueType`: 1 to 16 become
// 0 to 15, 17 to 21 become 20 to 24, anything else 255 (no value type).
int32_t FromAutomationFieldValueType(int32_t valueType);
