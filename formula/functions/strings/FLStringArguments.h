#pragma once
// Argument readers and searches that several string functions share: the
// compare mode, the count of Replace and Split, texts lower-cased for a
// search without case, and the 65534-unit limit of a string.
#include "formula/functions/FLFunctionCall.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

// The longest string a formula holds, in UTF-16 units.
constexpr int32_t FLMaxStringUnits = 65534;
// "All" for a count argument given as -1.
constexpr uint32_t FLAllOccurrences = 65535;

// Argument `k` as a compare mode: true for text (1), false for binary (0);
// another value is "Compare condition must be 0 or 1." (false returned).
bool ReadCompareMode(const FLFunctionCall& call, uint16_t k, bool& textCompare);
// Argument `k` as a count of at least -1, -1 read as FLAllOccurrences;
// another value is argument `k` of `functionName` out of range.
bool ReadOccurrenceCount(const FLFunctionCall& call, uint16_t k, const char16_t* functionName, uint32_t& count);

// `text` as searched: itself for binary comparison, a lower-cased copy (of
// the same length) for text comparison.
CString SearchForm(const CString& text, bool textCompare);
