#pragma once
// Character classes of UTF-16 units (the CT_CTYPE1 words), from the Unicode
// character properties. Each unit is classed on its own: a surrogate unit is
// defined but has no other class, whatever unit follows it. The classes do
// not depend on the locale.
//
//   upper   Lu and Lt              lower   Ll
//   digit   Nd                     xdigit  0-9, A-F, a-f and their fullwidth forms
//   space   9-13, 32 and the Unicode white space (also 0x85, NBSP, U+2028/9)
//   blank   tab and the space separators (Zs, so space and NBSP); not CR or LF
//   punct   punctuation (P*) and symbols (S*)
//   cntrl   Cc                     alpha   letters (L*) and combining marks (M*)
//   defined every assigned code point, surrogates and private use included
#include "platform/base/WinTypes.h"

constexpr DWORD CT_CTYPE1 = 0x0001;

constexpr WORD C1_UPPER = 0x0001;
constexpr WORD C1_LOWER = 0x0002;
constexpr WORD C1_DIGIT = 0x0004;
constexpr WORD C1_SPACE = 0x0008;
constexpr WORD C1_PUNCT = 0x0010;
constexpr WORD C1_CNTRL = 0x0020;
constexpr WORD C1_BLANK = 0x0040;
constexpr WORD C1_XDIGIT = 0x0080;
constexpr WORD C1_ALPHA = 0x0100;
constexpr WORD C1_DEFINED = 0x0200;

// Writes the class word of each of `count` units of text into types; a
// negative count takes the text up to and including its terminator, so types
// needs one more word than the text has units. FALSE with
// ERROR_INVALID_FLAGS for another info type than CT_CTYPE1, with
// ERROR_INVALID_PARAMETER (87) for a null text or types or a count of 0.
BOOL GetStringTypeW(DWORD infoType, LPCWSTR text, int count, WORD* types);
// As GetStringTypeW; the locale is not looked at, as the classes of wide text
// are the same in every locale.
BOOL GetStringTypeExW(LCID locale, DWORD infoType, LPCWSTR text, int count, WORD* types);

BOOL IsCharUpperW(WCHAR ch);
BOOL IsCharLowerW(WCHAR ch);
BOOL IsCharAlphaW(WCHAR ch);
// Alpha or digit.
BOOL IsCharAlphaNumericW(WCHAR ch);
