#pragma once
// Questions other subsystems ask of the formula vocabulary: whether a name
// is taken by the language, whether it may name a formula or a variable,
// the words the formula editor colours, and the name of a function id.
#include "platform/mfc/core/CString.h"

#include <cstdint>

// A keyword, declarator, Basic keyword, built-in function, named constant,
// Basic alias, boolean word, "formula", or a function of a library the
// loaded user function manager found, in any case.
bool IsReservedWord(const CString& name);

// Not empty, not the lone "_", at most 254 characters, a letter or "_"
// first and then letters, digits or "_" (the Unicode letter and digit
// classes).
bool IsValidFormulaName(const CString& name);

// The space-separated words the editor colours for syntax 0 or 1.
void GetFormulaKeywordList(CString& text, uint32_t syntax);

// The name in the first row of the built-in function table with `id`, or
// an empty text.
CString GetFunctionNameById(uint32_t id);

// The character classes names are read with.
bool IsFormulaNameStart(char16_t c);
bool IsFormulaNamePart(char16_t c);
