#pragma once
// The calendars the system offers the user: those of the user's default
// locale (EnumCalendarInfoW over all its calendars), by id, keeping only the
// ids 1 to 12. The list is gathered once per user locale, under a lock.
#include "platform/nls/Calendars.h"

#include <cstdint>

bool IsSystemCalendar(CALID calendar);
int32_t GetSystemCalendarCount();
