#pragma once
// Run-time comparisons: of scalars, of a value with a range, of two
// ranges, of a value with the elements of an array, and the string
// relations like, startsWith and in. Numbers and currency amounts are
// rounded to 15 significant digits once before they are compared; dates
// and times compare as signed words, so a null one is below every other;
// strings compare by the locale without trailing spaces, ignoring case
// unless the evaluation is case-sensitive.
#include "formula/values/FLEvalValuePool.h"

#include <cstdint>

// Whether `opcode` is a relation that ApplyComparison computes: opLike to
// opInStringRangeArray and the equality, less and greater rows.
bool IsComparisonOpcode(uint8_t opcode);
// The relation of `opcode` between `left` (below) and `right` (top);
// which rows of the opcode's group apply is decided by the kinds found.
// 29331 for kinds the relation does not take.
[[nodiscard]] uint32_t ApplyComparison(FLEvalValuePool& pool, uint8_t opcode, FLEvalValue& left, FLEvalValue& right,
                                       bool caseSensitive, bool& result);
// Whether `text` matches `pattern` as a whole: "*" any run, "?" any one
// character, "\" makes the next character literal; without case both are
// upper-cased first.
bool MatchesLikePattern(const CString& text, const CString& pattern, bool caseSensitive);
