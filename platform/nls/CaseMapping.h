#pragma once
// Case mapping of wide text by the simple Unicode mappings, code point by
// code point, so a text keeps its length: "ß" stays "ß", a final sigma
// lowers to "σ" like any other capital sigma, and "i" uppers to "I" in every
// locale (the Turkish dotted and dotless forms only with
// LCMAP_LINGUISTIC_CASING in a Turkish or Azeri locale). A mapping that
// would change the number of units leaves the character as it is.
#include "platform/base/WinTypes.h"

constexpr DWORD LCMAP_LOWERCASE = 0x00000100;
constexpr DWORD LCMAP_UPPERCASE = 0x00000200;
constexpr DWORD LCMAP_LINGUISTIC_CASING = 0x01000000;

// Maps a terminated text in place and returns it. A pointer whose bits above
// the lowest 16 are zero is not a text but one character in its low word;
// the mapped character is returned the same way (CharUpperChar is the plain
// form of that use).
LPWSTR CharUpperW(LPWSTR text);
LPWSTR CharLowerW(LPWSTR text);

// Maps `length` units in place; returns the number of units processed (0 for
// a null text).
DWORD CharUpperBuffW(LPWSTR text, DWORD length);
DWORD CharLowerBuffW(LPWSTR text, DWORD length);

WCHAR CharUpperChar(WCHAR ch);
WCHAR CharLowerChar(WCHAR ch);

// Maps sourceCount units (negative: up to and including the terminator) of
// source with LCMAP_UPPERCASE or LCMAP_LOWERCASE (optionally with
// LCMAP_LINGUISTIC_CASING) into destination, which may be the source itself.
// Returns the number of units written, or with a destination size of 0 the
// number needed. 0 on failure: ERROR_INVALID_FLAGS for other flags or both
// cases, ERROR_INSUFFICIENT_BUFFER (122) when destination is too small,
// ERROR_INVALID_PARAMETER (87) for a null source, a count of 0, a negative
// destination size or a null destination with a size.
int LCMapStringW(LCID locale, DWORD flags, LPCWSTR source, int sourceCount, LPWSTR destination, int destinationCount);
