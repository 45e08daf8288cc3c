#pragma once
// Conversions between wide text and the 8-bit and double-byte code pages,
// through ICU's converters. The ANSI code page is 1252 and the OEM code page
// 437, whatever the locale; UTF-8 is converted by the Unicode rules with
// U+FFFD for ill-formed sequences. UTF-7 is not offered.
#include "platform/base/WinTypes.h"

constexpr UINT CP_ACP = 0;
constexpr UINT CP_OEMCP = 1;
constexpr UINT CP_MACCP = 2;
constexpr UINT CP_THREAD_ACP = 3;
constexpr UINT CP_UTF8 = 65001;

constexpr DWORD MB_PRECOMPOSED = 0x00000001;
constexpr DWORD MB_ERR_INVALID_CHARS = 0x00000008;
constexpr DWORD WC_ERR_INVALID_CHARS = 0x00000080;
constexpr DWORD WC_NO_BEST_FIT_CHARS = 0x00000400;

UINT GetACP();
UINT GetOEMCP();

// Whether the code page can be converted: the ANSI, OEM, Macintosh and UTF-8
// ones and those of the table (the Windows code pages 874 and 1250 to 1258,
// the DOS code pages, 932, 936, 949, 950, ISO 8859, KOI8, US-ASCII 20127,
// the Japanese and Korean EUC and ISO-2022 forms and GB 18030).
BOOL IsValidCodePage(UINT codePage);

// Whether `testChar` starts a two-byte character in the code page (the lead
// bytes of 932, 936, 949, 950 and the other multi-byte forms); FALSE for
// every byte of a single-byte code page and for a code page that cannot be
// converted.
BOOL IsDBCSLeadByteEx(UINT codePage, BYTE testChar);

// Converts sourceCount bytes (negative: up to and including the terminator)
// to wide text. Returns the number of units written, or with a destination
// size of 0 the number needed. A byte sequence the code page does not define
// becomes U+FFFD, or with MB_ERR_INVALID_CHARS fails the call with
// ERROR_NO_UNICODE_TRANSLATION. 0 on failure: ERROR_INSUFFICIENT_BUFFER (122)
// when destination is too small, ERROR_INVALID_FLAGS for flags other than
// MB_PRECOMPOSED and MB_ERR_INVALID_CHARS (for UTF-8 only the latter),
// ERROR_INVALID_PARAMETER (87) for an unknown code page, a null source, a
// count of 0, a negative destination size or a null destination with a size.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR source, int sourceCount, LPWSTR destination,
                        int destinationCount);

// Converts sourceCount units (negative: up to and including the terminator)
// to the code page. A character the code page lacks becomes its nearest
// equivalent where the code page has one (a fullwidth letter its ASCII
// letter; not with WC_NO_BEST_FIT_CHARS), otherwise the default character:
// defaultChar (its first one or two bytes) or '?'; usedDefault, when given,
// tells whether that happened. For UTF-8 defaultChar and usedDefault must be
// null, a lone surrogate becomes U+FFFD, or with WC_ERR_INVALID_CHARS fails
// the call with ERROR_NO_UNICODE_TRANSLATION. Returns and fails as
// MultiByteToWideChar; the flags allowed are WC_NO_BEST_FIT_CHARS, and for
// UTF-8 WC_ERR_INVALID_CHARS.
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR source, int sourceCount, LPSTR destination,
                        int destinationCount, LPCSTR defaultChar, BOOL* usedDefault);
