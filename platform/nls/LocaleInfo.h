#pragma once
// Locale data by the platform's LCTYPE numbers, taken from ICU's data for the
// locale: separators and currency from its number symbols (with Latin digits,
// whatever digits the locale shows), date and time pictures from its date
// patterns in the locale's calendar (see DatePicture.h), day and month names
// in their stand-alone forms. Values ICU does not have are derived:
//   SLIST           ";" where the decimal separator is ",", else ","
//   SDATE, STIME    the separator after the first field of the short date
//                   and of the time picture
//   IDIGITS         2
//   ICURRENCY, INEGCURR, INEGNUMBER, ILZERO  from the number and currency
//                   patterns' placement of sign, symbol and spaces
//   IDEFAULTANSICODEPAGE, IDEFAULTCODEPAGE   by language (ja 932, ru 1251 and
//                   866, en_US 1252 and 437 ...)
//   ICALENDARTYPE   the first calendar of LocaleCalendars (Calendars.h)
//   SNATIVEDIGITS   the locale's native digits, except ideographic ones:
//                   Arabic-Indic for ar, Thai for th, 0-9 for zh
//   IPAPERSIZE      the paper number of ICU's paper size: 1 Letter,
//                   5 Legal, 8 A3, 9 A4 (any other size)
//   IFIRSTDAYOFWEEK ICU's first day of the week, 0 Monday to 6 Sunday
//   IFIRSTWEEKOFYEAR from ICU's minimal days in the first week: 0 the week
//                   holding 1 January (1 day), 1 the first full week
//                   (7 days), 2 the first week with four days (any other)
// Answers are kept per locale, so the data are read from ICU once.
#include "platform/base/WinTypes.h"

using LCTYPE = DWORD;

constexpr LCTYPE LOCALE_SABBREVLANGNAME = 0x00000003;
constexpr LCTYPE LOCALE_IDEFAULTCODEPAGE = 0x0000000B;
constexpr LCTYPE LOCALE_SLIST = 0x0000000C;
constexpr LCTYPE LOCALE_IMEASURE = 0x0000000D;
constexpr LCTYPE LOCALE_SDECIMAL = 0x0000000E;
constexpr LCTYPE LOCALE_STHOUSAND = 0x0000000F;
constexpr LCTYPE LOCALE_SGROUPING = 0x00000010;
constexpr LCTYPE LOCALE_IDIGITS = 0x00000011;
constexpr LCTYPE LOCALE_ILZERO = 0x00000012;
constexpr LCTYPE LOCALE_SNATIVEDIGITS = 0x00000013;
constexpr LCTYPE LOCALE_SCURRENCY = 0x00000014;
constexpr LCTYPE LOCALE_SINTLSYMBOL = 0x00000015;
constexpr LCTYPE LOCALE_SMONDECIMALSEP = 0x00000016;
constexpr LCTYPE LOCALE_SMONTHOUSANDSEP = 0x00000017;
constexpr LCTYPE LOCALE_SMONGROUPING = 0x00000018;
constexpr LCTYPE LOCALE_ICURRDIGITS = 0x00000019;
constexpr LCTYPE LOCALE_ICURRENCY = 0x0000001B;
constexpr LCTYPE LOCALE_INEGCURR = 0x0000001C;
constexpr LCTYPE LOCALE_SDATE = 0x0000001D;
constexpr LCTYPE LOCALE_STIME = 0x0000001E;
constexpr LCTYPE LOCALE_SSHORTDATE = 0x0000001F;
constexpr LCTYPE LOCALE_SLONGDATE = 0x00000020;
constexpr LCTYPE LOCALE_S1159 = 0x00000028;
constexpr LCTYPE LOCALE_S2359 = 0x00000029;
// Monday to Sunday.
constexpr LCTYPE LOCALE_SDAYNAME1 = 0x0000002A;
constexpr LCTYPE LOCALE_SDAYNAME7 = 0x00000030;
constexpr LCTYPE LOCALE_SABBREVDAYNAME1 = 0x00000031;
constexpr LCTYPE LOCALE_SABBREVDAYNAME7 = 0x00000037;
// January to December.
constexpr LCTYPE LOCALE_SMONTHNAME1 = 0x00000038;
constexpr LCTYPE LOCALE_SMONTHNAME12 = 0x00000043;
constexpr LCTYPE LOCALE_SABBREVMONTHNAME1 = 0x00000044;
constexpr LCTYPE LOCALE_SABBREVMONTHNAME12 = 0x0000004F;
constexpr LCTYPE LOCALE_SNAME = 0x0000005C;
constexpr LCTYPE LOCALE_SENGLANGUAGE = 0x00001001;
constexpr LCTYPE LOCALE_STIMEFORMAT = 0x00001003;
constexpr LCTYPE LOCALE_IDEFAULTANSICODEPAGE = 0x00001004;
constexpr LCTYPE LOCALE_ICALENDARTYPE = 0x00001009;
constexpr LCTYPE LOCALE_IPAPERSIZE = 0x0000100A;
constexpr LCTYPE LOCALE_IFIRSTDAYOFWEEK = 0x0000100C;
constexpr LCTYPE LOCALE_IFIRSTWEEKOFYEAR = 0x0000100D;
constexpr LCTYPE LOCALE_INEGNUMBER = 0x00001010;

// Modifiers that may be added to a type.
constexpr LCTYPE LOCALE_NOUSEROVERRIDE = 0x80000000;
constexpr LCTYPE LOCALE_USE_CP_ACP = 0x40000000;
constexpr LCTYPE LOCALE_RETURN_NUMBER = 0x20000000;

// Copies the asked locale datum; returns its length with the terminator. A
// size of 0 asks for the length. With LOCALE_RETURN_NUMBER a numeric datum
// (the I... types) is written as a DWORD into the first two units and the
// result is 2. 0 on failure: ERROR_INVALID_FLAGS for an unknown type (or
// LOCALE_RETURN_NUMBER with a text datum), ERROR_INSUFFICIENT_BUFFER (122)
// for a short buffer, ERROR_INVALID_PARAMETER (87) for an unknown locale, a
// negative size or a null buffer with a size. The abbreviated language name
// is known for the locales of the locale table only.
int GetLocaleInfoW(LCID locale, LCTYPE type, LPWSTR buffer, int size);
