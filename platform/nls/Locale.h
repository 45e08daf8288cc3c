#pragma once
// Locale identifiers. The user's locale comes from LC_ALL, LC_MESSAGES or
// LANG, in that order; the system's from LANG.
#include "platform/base/WinTypes.h"
#include "platform/nls/LocaleInfo.h"

#include <string>
#include <string_view>

constexpr LCID LOCALE_NEUTRAL = 0x0000;
constexpr LCID LOCALE_INVARIANT = 0x007F;
constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;
constexpr LANGID LANG_USER_DEFAULT = 0x0400;
constexpr LCID LOCALE_EN_US = 0x0409;

constexpr LANGID PRIMARYLANGID(LANGID language) { return static_cast<LANGID>(language & 0x3FF); }
constexpr LANGID LANGIDFROMLCID(LCID locale) { return static_cast<LANGID>(locale & 0xFFFF); }

LCID GetUserDefaultLCID();
LCID GetSystemDefaultLCID();
LANGID GetUserDefaultLangID();

// The locale id of a POSIX locale name such as "de_DE.UTF-8"; en-US for
// "C", "POSIX" and names the table does not know.
LCID LocaleFromPosixName(std::string_view name);

// The locale a locale id stands for: the user default for 0 (neutral) and
// 0x400, the system default for 0x800; the sort id (bits 16 to 19) is
// dropped. Other ids are returned as they are.
LCID ResolveLocale(LCID locale);

// The POSIX name ("de_DE") of a known locale after ResolveLocale; a primary
// language without sublanguage (7) names its default sublanguage. Empty when
// the table does not know the locale.
std::string LocalePosixName(LCID locale);

// The three-letter abbreviated language name ("DEU", "ENU"); empty when the
// locale is unknown. A primary language without sublanguage (7) and the
// default locales (0x400, 0x800) are resolved first.
std::u16string AbbreviatedLanguageName(LCID locale);
