#pragma once
// Where date texts take the user's locale and the offered calendars from.
// Formatting uses the process's; a test or a caller that formats for
// another user gives its own.
#include "platform/base/WinTypes.h"

struct DateTextSystem {
    // The locale of calendar 1, the user's own.
    LCID userLocale = 0;
    // Whether the system offers a calendar; one it does not offer is
    // replaced by calendar 1.
    bool (*offersCalendar)(DWORD calendar) = nullptr;
};

// The user's locale as the default field format settings captured it and
// the calendars of the process's calendar list (foundation/calendar).
DateTextSystem ProcessDateTextSystem();
