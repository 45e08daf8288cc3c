#pragma once
// The group condition an automation condition (LMGroupCondition) names for
// a field of an internal value type: booleans take the changes of their
// value (to yes, to no, every yes ...), dates the periods (daily to
// annually), times the clock steps (by second to by AM/PM), date-times
// both, and every other groupable field only "any value".
#include "platform/com/IUnknown.h"

#include <cstdint>

class RDGroupOptions;

// Whether a field of the value type can start groups by a condition at all
// (memo, BLOB and picture-like fields cannot).
bool RefusesGroupCondition(int32_t valueType);

// The stored condition code of `condition` for the value type; false when
// the type has no such condition.
bool StoredGroupCondition(int32_t valueType, int32_t condition, int32_t& code);

// Stores the condition in `options` when the value type allows it: S_OK;
// E_INVALIDARG for a type that refuses every condition; otherwise 30425 as
// error info for `iid`, the options unchanged.
HRESULT SetGroupConditionForValueType(int32_t valueType, int32_t condition, RDGroupOptions& options, REFIID iid);
