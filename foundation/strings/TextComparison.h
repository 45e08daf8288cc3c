#pragma once
// Locale-aware comparison and search of UTF-16 texts.
#include "platform/base/WinTypes.h"

class CString;

// Compares with the user's locale, or the system's when that call fails:
// 1 less, 2 equal, 3 greater, 0 failure. Lengths are in units, -1 for a
// terminated text; `flags` are the platform's comparison flags
// (NORM_IGNORECASE 1).
int32_t LocaleCompareStrings(DWORD flags, const char16_t* text1, int32_t length1, const char16_t* text2, int32_t length2);

// -1, 0 or 1 for the terminated texts, a null one as empty, with and
// without case; -2 when the comparison fails.
int32_t CompareStrings(const char16_t* text1, const char16_t* text2);
int32_t CompareStringsNoCase(const char16_t* text1, const char16_t* text2);
// The program's collation of two strings, case counting: below 0, 0 or
// above 0 (CompareStrings; a failing comparison orders `text` first).
int32_t CollateCString(const CString& text, const CString& other);

// The text begins (ends) with the prefix (suffix), compared by the locale,
// without case when `caseSensitive` is false; a null text or prefix counts
// as empty.
bool StringStartsWith(const char16_t* text, const char16_t* prefix, bool caseSensitive);
bool StringEndsWith(const char16_t* text, const char16_t* suffix, bool caseSensitive);

// The first place of `pattern` in `text`, compared by the locale, without
// case when `caseSensitive` is false; with `wholeWord` only a match with no
// alpha character right before and after it. Null when there is none or
// either text is null.
const char16_t* FindString(const char16_t* text, const char16_t* pattern, bool caseSensitive, bool wholeWord);
