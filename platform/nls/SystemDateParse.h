#pragma once
// The system's reading of a free date or date-time text, as a last resort
// for texts that the report's own date forms do not read: ICU's lenient
// parse in the locale's short, medium, long and full date and date-time
// forms, then its time forms. A time without a date stands on the system's
// zero date, 30 December 1899.
#include "platform/base/WinTypes.h"

#include <cstdint>
#include <string_view>

struct SystemParsedDate {
    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
    int32_t hours = 0;
    int32_t minutes = 0;
    int32_t seconds = 0;
};

// False when no form reads the whole text (trailing blanks aside) or the
// locale is unknown. Days past a month's end are not rolled over.
bool ParseDateWithSystem(LCID locale, std::u16string_view text, SystemParsedDate& parsed);
