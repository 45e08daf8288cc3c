#pragma once
// A time of day written by a time picture, the layer's form of
// GetTimeFormatW: "h" and "hh" the hour on a 12-hour clock (with a leading
// zero), "H" and "HH" on a 24-hour clock, "m"/"mm" the minutes, "s"/"ss" the
// seconds, "t" the first character of the locale's morning or afternoon
// designator and "tt" all of it; text in apostrophes (two for one) and every
// other character as it stands.
#include "platform/nls/LocaleInfo.h"

#include <cstdint>
#include <string>
#include <string_view>

// False, with the last error 87, for an unknown locale or a time outside
// 00:00:00 to 23:59:59.
bool GetTimePictureText(LCID locale, uint16_t hour, uint16_t minute, uint16_t second, std::u16string_view picture,
                        std::u16string& text);
// The same with the locale's own time picture (LOCALE_STIMEFORMAT).
bool GetLocaleTimeText(LCID locale, uint16_t hour, uint16_t minute, uint16_t second, std::u16string& text);
