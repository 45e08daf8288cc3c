#pragma once
// Locale identifiers and the locale data the engine asks for. The user's
// locale comes from LC_ALL, LC_MESSAGES or LANG, in that order.
#include "platform/base/WinTypes.h"

#include <string>

constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;
constexpr LANGID LANG_USER_DEFAULT = 0x0400;
constexpr LCID LOCALE_EN_US = 0x0409;

using LCTYPE = DWORD;
constexpr LCTYPE LOCALE_SABBREVLANGNAME = 0x00000003;

constexpr LANGID PRIMARYLANGID(LANGID language) { return static_cast<LANGID>(language & 0x3FF); }
constexpr LANGID LANGIDFROMLCID(LCID locale) { return static_cast<LANGID>(locale & 0xFFFF); }

LCID GetUserDefaultLCID();
LCID GetSystemDefaultLCID();
LANGID GetUserDefaultLangID();

// The locale id of a POSIX locale name such as "de_DE.UTF-8"; en-US for
// "C", "POSIX" and names the table does not know.
LCID LocaleFromPosixName(std::string_view name);

// Copies the asked locale datum; returns its length with the terminator,
// 0 when the locale or the datum is unknown. A size of 0 asks for the length.
int GetLocaleInfoW(LCID locale, LCTYPE type, LPWSTR buffer, int size);

// The three-letter abbreviated language name ("DEU", "ENU"); empty when the
// locale is unknown. A primary language without sublanguage (7) and the
// default locales (0x400, 0x800) are resolved first.
std::u16string AbbreviatedLanguageName(LCID locale);
