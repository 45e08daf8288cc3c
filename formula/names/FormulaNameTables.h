#pragma once
// The vocabulary of the formula language: keywords of both syntaxes,
// declarators, booleans, named constants and the built-in functions, each a
// list of rows {name, code} ended by an empty row, in which the first match
// wins. Names compare without regard to case, by the locale's comparison.
// Codes are token codes, except in the function and constant tables, where
// they are function ids.
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <string>

struct FLNameRow {
    const char16_t* name;
    uint32_t code;
};

// Both syntaxes: statement words and word operators.
extern const FLNameRow FLCommonKeywords[];
// Default syntax: the typed declarators and "array", "default".
extern const FLNameRow FLDeclaratorNames[];
// Basic syntax only.
extern const FLNameRow FLBasicKeywords[];
// The boolean words; the code is the value.
extern const FLNameRow FLBooleanNames[];
// Basic syntax only: other names of three functions.
extern const FLNameRow FLBasicAliasNames[];
// Default syntax only: the named constants without their "lm" prefix, and
// Date, Time, DateTime, Previous and Next.
extern const FLNameRow FLUnprefixedConstantNames[];
// The built-in function table: 363 rows, ids 0 to 349.
extern const FLNameRow FLBuiltInFunctionNames[];

// Group-condition words by position within their kind; null ends a list.
extern const char16_t* const FLBooleanGroupConditionWords[];
extern const char16_t* const FLDateGroupConditionWords[];
extern const char16_t* const FLTimeGroupConditionWords[];
// The date-range names of the formula editor's lists, each ending in "!".
extern const char16_t* const FLDateRangeNames[];

// Whether two names are the same name of the language.
bool FormulaNamesEqual(const char16_t* left, const char16_t* right);
// A name wholly of ASCII letters, digits and "_" in lower case, which it
// shares with every name the locale calls equal without case that is of
// those characters too; empty for any other name.
std::u16string FoldedPlainFormulaName(const char16_t* name);
// The first row of `table` with the name, or null.
const FLNameRow* FindNameRow(const FLNameRow* table, const CString& name);
// The number of rows before the empty row.
uint32_t CountNameRows(const FLNameRow* table);
