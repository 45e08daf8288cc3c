/*
 * Pairs the captured or system default user locale with the process-wide calendar check; missing
 * settings select the system default.
 */
#include "formatting/dates/DateTextSystem.h"

#include "foundation/calendar/CalendarList.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"
#include "platform/nls/Locale.h"

DateTextSystem ProcessDateTextSystem()
{
    const VDefaultFieldFormatSettings* settings = GetDefaultFieldFormatSettings();
    return DateTextSystem{settings ? settings->getUserLocale() : GetUserDefaultLCID(), &IsCalendarAvailable};
}
