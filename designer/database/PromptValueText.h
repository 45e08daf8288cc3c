#pragma once
// Parameter values as the prompting dialogs show and read them: a value's
// text in the default formats of its type, a text read back as a value,
// a text brought into its canonical form, the unfilled optional positions
// of an edit mask stripped, and a mask engine configured from a parameter.
#include "data/parameters/DSPromptingVarValue.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

class CMaskBase;

using PromptValue = DSPromptingVarValue::Value;

// Parses `text` as a value of `valueType`; when it parses, writes the value
// back into `text` in the default format of the type and answers true;
// else leaves the text and answers false.
bool NormaliseValueText(int32_t valueType, CString& text);

// Strips leading "_" while the mask position under each is optional ("#",
// "9", "?", "C", "a"), dropping as many characters from the mask's front,
// then trailing "_" while the mask position under each is optional.
void TrimMaskPrompt(CString& text, const CString& mask);

// False (and `value` null) for a text that is no complete value of the type.
bool PromptValueFromText(int32_t valueType, const CString& text, PromptValue& value);
// The value in the default format of its type; empty for the null value.
CString PromptValueText(int32_t valueType, const PromptValue& value);
// The value as a literal of the formula language, which PromptValueFromText reads back.
CString PromptValueLiteral(int32_t valueType, const PromptValue& value);

// The mask engine's value check, mask and limits from the parameter: the
// limits apply with EnableRangeLimit or an edit mask; the numeric (for
// strings the length) limits, then the date, time and date-time limits.
void ConfigureMaskFromParameter(CMaskBase& mask, const RDPromptingVarFieldDefinition& field);

// The string of the table by id; empty when it is missing.
CString PromptString(UINT id);
