#pragma once
// The string functions that change a text's shape in place: TrimLeft,
// TrimRight and Trim (ids 153, 154, 169: blank characters, not line
// breaks), UpperCase and LowerCase (155, 156: the platform's full case
// mapping) and ProperCase (157).
#include "formula/functions/FLFunctionCall.h"
#include "platform/mfc/core/CString.h"

// Each word's first letter upper case and its other letters lower case; a
// word starts after anything that is not a letter (digits, blanks,
// punctuation, the apostrophe): "o'NEIL 3RD" becomes "O'Neil 3Rd".
CString ProperCaseOf(const CString& text);

// The id decides which of the five trims and case mappings is made.
uint16_t StringShapeFunction(FLFunctionCall& call);
uint16_t ProperCaseFunction(FLFunctionCall& call);
