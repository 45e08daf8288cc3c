#pragma once
// The calendars a locale offers, by the platform's calendar ids. Which ones a
// locale offers follows ICU's calendar preferences for the locale's region,
// in their order (ja_JP: 1 and 3, zh_TW: 1 and 4, th_TH: 7 and 1, ar_SA: 23,
// 1 and 6); the US-English Gregorian calendar (2) follows the localized one
// in en_US. ICU calendars without a platform id (Persian, Indian, Chinese
// lunisolar ...) are left out. Calendar names are the English ones in every
// locale.
#include "platform/base/WinTypes.h"

#include <vector>

using CALID = DWORD;
using CALTYPE = DWORD;

constexpr CALID CAL_GREGORIAN = 1;
constexpr CALID CAL_GREGORIAN_US = 2;
constexpr CALID CAL_JAPAN = 3;
constexpr CALID CAL_TAIWAN = 4;
constexpr CALID CAL_KOREA = 5;
constexpr CALID CAL_HIJRI = 6;
constexpr CALID CAL_THAI = 7;
constexpr CALID CAL_HEBREW = 8;
constexpr CALID CAL_GREGORIAN_ME_FRENCH = 9;
constexpr CALID CAL_GREGORIAN_ARABIC = 10;
constexpr CALID CAL_GREGORIAN_XLIT_ENGLISH = 11;
constexpr CALID CAL_GREGORIAN_XLIT_FRENCH = 12;
constexpr CALID CAL_UMALQURA = 23;
constexpr CALID ENUM_ALL_CALENDARS = 0xFFFFFFFF;

constexpr CALTYPE CAL_ICALINTVALUE = 0x00000001;
constexpr CALTYPE CAL_SCALNAME = 0x00000002;
constexpr CALTYPE CAL_NOUSEROVERRIDE = 0x80000000;
constexpr CALTYPE CAL_RETURN_NUMBER = 0x20000000;

// Called with each calendar's datum; returning FALSE ends the enumeration.
using CALINFO_ENUMPROCW = BOOL (*)(LPWSTR text);
// The same with the calendar's id.
using CALINFO_ENUMPROCEXW = BOOL (*)(LPWSTR text, CALID calendar);

// The calendar ids the locale offers, its default first; empty for a locale
// neither the locale table nor ICU knows.
std::vector<CALID> LocaleCalendars(LCID locale);

// Reports the datum of each calendar the locale offers (ENUM_ALL_CALENDARS)
// or of one of them: CAL_ICALINTVALUE, the id as decimal text, or
// CAL_SCALNAME, the name ("Gregorian Calendar", "Japanese Emperor Era").
// CAL_NOUSEROVERRIDE may be added. FALSE with ERROR_INVALID_FLAGS for another
// type, with ERROR_INVALID_PARAMETER (87) for a null procedure, an unknown
// locale or a calendar the locale does not offer.
BOOL EnumCalendarInfoW(CALINFO_ENUMPROCW procedure, LCID locale, CALID calendar, CALTYPE type);
BOOL EnumCalendarInfoExW(CALINFO_ENUMPROCEXW procedure, LCID locale, CALID calendar, CALTYPE type);

// Copies the datum of a calendar id (CAL_SCALNAME or CAL_ICALINTVALUE) into
// data and returns its length with the terminator; a size of 0 asks for the
// length. With CAL_ICALINTVALUE | CAL_RETURN_NUMBER the id goes to *value and
// the result is 2 (the units of a DWORD). 0 on failure: ERROR_INVALID_FLAGS
// for another type, ERROR_INSUFFICIENT_BUFFER (122) for a short buffer,
// ERROR_INVALID_PARAMETER (87) for an unknown calendar or locale, a negative
// size or a null buffer with a size.
int GetCalendarInfoW(LCID locale, CALID calendar, CALTYPE type, LPWSTR data, int size, DWORD* value);
