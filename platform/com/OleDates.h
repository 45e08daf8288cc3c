#pragma once
// Automation dates: a DATE counts days since 30 December 1899, its fraction
// the time of day. For dates before that day the fraction still counts
// forward from midnight, so -1.25 is 29 December 1899 06:00. Years 100 to
// 9999 of the proleptic Gregorian calendar are representable.
#include "platform/com/Variant.h"

struct SYSTEMTIME {
    WORD wYear = 0;
    WORD wMonth = 0;
    WORD wDayOfWeek = 0; // 0 is Sunday
    WORD wDay = 0;
    WORD wHour = 0;
    WORD wMinute = 0;
    WORD wSecond = 0;
    WORD wMilliseconds = 0;
    bool operator==(const SYSTEMTIME&) const = default;
};

// The DATE of a date and time (the day of the week and the milliseconds
// are not looked at); FALSE for a field out of range or a year outside
// 100..9999.
BOOL SystemTimeToVariantTime(const SYSTEMTIME* systemTime, DATE* date);
// The date and time of a DATE, rounded to the second; FALSE outside the
// years 100..9999.
BOOL VariantTimeToSystemTime(DATE date, SYSTEMTIME* systemTime);

// Representable dates lie strictly between these: the day before
// 1 January 100 and the day after 31 December 9999.
constexpr DATE OleDateLowerLimit = -657435.0;
constexpr DATE OleDateUpperLimit = 2958466.0;
