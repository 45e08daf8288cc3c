#pragma once
// A parameter's stored value as hosts see it.
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "platform/com/IDispatch.h"

// `out` emptied, then the value of internal type `type`: numbers and
// currency (kept in hundredths) as VT_R8, booleans as kept, dates and times
// as VT_DATE (a day or time of -1 is no value), strings as VT_BSTR; a null
// value, memo, blob and picture-like values leave it empty.
HRESULT ParameterValueToVariant(const RDPromptingVarFieldDefinition::Value& stored, int32_t type, VARIANT* out);
