#pragma once
// Locale-aware comparison of wide text through the locale's ICU collator.
//
// Without flags the comparison tells every difference the collator knows:
// letters, then accents, then case (lower before upper) and the kana type of
// Japanese. NORM_IGNORECASE compares at the accent level, so it also ignores
// width and kana type; NORM_IGNORENONSPACE compares at the letter level and
// keeps case unless NORM_IGNORECASE is given too; NORM_IGNOREWIDTH and
// NORM_IGNOREKANATYPE compare at the accent level and keep case, so either
// one ignores both; NORM_IGNORESYMBOLS ignores white space, punctuation,
// symbols and currency signs (and with them the kana type of Japanese).
//
// Word sort (without SORT_STRINGSORT) ignores hyphens (U+002D) and
// apostrophes (U+0027), as in "coop" and "co-op", so that such words stay
// together. Texts that differ only in them are ordered after the rest by
// these marks: a text without them first ("coop" < "co-op"), then the one
// whose first differing mark stands earlier ("co-op" < "coo-p"), an
// apostrophe before a hyphen at the same place. String sort treats them as
// the punctuation they are, which orders before digits and letters.
//
// Where this order parts from the platform's classic tables:
// - the order among punctuation and symbols, and of scripts relative to each
//   other, is the Unicode collation order with the locale's tailoring;
// - ignoring case also ignores width and kana type (and the reverse, above);
// - the sort id of a locale id (bits 16 to 19) is not used: a German
//   phone-book id sorts as German; the traditional Spanish locale (0x040A)
//   has its traditional order;
// - the order of words that differ only in hyphens and apostrophes is the
//   rule above.
// Collators are made once per locale and set of flags and shared by threads.
#include "platform/base/WinTypes.h"

constexpr int CSTR_LESS_THAN = 1;
constexpr int CSTR_EQUAL = 2;
constexpr int CSTR_GREATER_THAN = 3;

constexpr DWORD NORM_IGNORECASE = 0x00000001;
constexpr DWORD NORM_IGNORENONSPACE = 0x00000002;
constexpr DWORD NORM_IGNORESYMBOLS = 0x00000004;
constexpr DWORD SORT_STRINGSORT = 0x00001000;
constexpr DWORD NORM_IGNOREKANATYPE = 0x00010000;
constexpr DWORD NORM_IGNOREWIDTH = 0x00020000;

// Compares count1 units of text1 with count2 units of text2 (a negative count:
// up to the terminator) in the locale. Returns CSTR_LESS_THAN, CSTR_EQUAL or
// CSTR_GREATER_THAN; 0 on failure: ERROR_INVALID_FLAGS for other flags,
// ERROR_INVALID_PARAMETER (87) for a null text or a locale neither the locale
// table nor ICU knows.
int CompareStringW(LCID locale, DWORD flags, LPCWSTR text1, int count1, LPCWSTR text2, int count2);

// CompareStringW of two terminated texts in the user's locale, without and
// with NORM_IGNORECASE, as a negative number, 0 or a positive number. A null
// text orders before any other and equals another null.
int lstrcmpW(LPCWSTR text1, LPCWSTR text2);
int lstrcmpiW(LPCWSTR text1, LPCWSTR text2);
