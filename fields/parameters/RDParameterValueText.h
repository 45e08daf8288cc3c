#pragma once
// A parameter value written as text, as older report files keep a
// parameter's default: a number ("12.5"), a boolean ("True", "False", "Yes",
// "No", "1", "0"), a date as year, month and day ("2026/12/30" or
// "2026-12-30"), a time ("13:45:00"), a date and time separated by a blank,
// or any text for a string.
#include "fields/parameters/RDPromptingVarFieldDefinition.h"

// False, and `value` null, for an empty text or one that is no value of
// `valueType`.
bool parameterValueOfText(int32_t valueType, const CString& text, RDPromptingVarFieldDefinition::Value& value);
