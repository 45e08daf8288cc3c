#pragma once
// The text of a "#...#" literal read as a date and time of day the way
// United States English writes them: "12/31/2003", "2003-12-31",
// "Dec 31, 2003", "31 December 2003", "10:30", "10:30:15 pm", and a date
// followed by a time. Month and weekday names may be written out or cut to
// three letters; a two-digit year below 30 lies in the 2000s, any other in
// the 1900s; a date without a year is in the current year.
//
// A text with no date part reads as 30 December 1899, the origin of the
// date-time serials; the literal keeps that date only when its text writes
// the year 1899, and otherwise has no date (day number -1).
#include "platform/mfc/core/CString.h"

#include <cstdint>

// False when the text is not a date, a time or both.
bool ParseDateTimeLiteral(const CString& text, int32_t& dayNumber, uint32_t& seconds);
