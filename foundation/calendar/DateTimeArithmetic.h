#pragma once
// Date-times are a day number followed by a time of day (DayNumbers.h,
// TimeOfDay.h). Arithmetic on them works in fractional days; the serial
// dates are those of the 1900 date system of spreadsheets, which from
// 1 March 1900 on equal OLE automation dates.
#include <cstdint>

struct DateTimePair {
    int32_t date = -1; // day number
    int32_t time = -1; // seconds since midnight

    bool operator==(const DateTimePair& other) const { return date == other.date && time == other.time; }
    // The dates first, then the times; signed, so the unset -1 sorts first.
    bool operator>(const DateTimePair& other) const
    {
        return date > other.date || (date == other.date && time > other.time);
    }
};

// Moves whole days between the parts until the time lies in 0 to 86399,
// rounding towards minus infinity: (d, -1) becomes (d - 1, 86399).
void NormalizeDateTime(DateTimePair& pair);

// Returns |seconds| div 86400 (the sign is dropped) and leaves in `seconds`
// the remainder, or 86400 minus it for a negative count; 0 when there is no
// remainder.
int32_t SplitSecondsToDays(int32_t& seconds);

// The integer part of `fractionalDays` becomes `days`; the fraction, rounded
// to 15 significant digits, times 86400 and cut towards zero becomes
// `seconds` (negative for a negative value). An integer part beyond the
// 32-bit range stops at its ends with no seconds; NaN gives 0 and 0.
void DaysToDateTime(double fractionalDays, int32_t& days, int32_t& seconds);

// days + seconds / 86400.
double DateTimeToDays(int32_t days, int32_t seconds);

// `pair` moved by `fractionalDays` (split by DaysToDateTime), normalised.
void AddDaysToDateTime(DateTimePair& result, const DateTimePair& pair, double fractionalDays);
void SubtractDaysFromDateTime(DateTimePair& result, const DateTimePair& pair, double fractionalDays);

// DateTimeToDays(a) - DateTimeToDays(b).
double DateTimeDifference(const DateTimePair& a, const DateTimePair& b);

// dayNumber - 2415019, plus 1 from 1 March 1900 on (the 1900 system counts a
// 29 February 1900 that never was): 1 January 1900 is 1, 28 February 1900
// 59, 1 March 1900 61; 60 is never produced.
int32_t DayNumberToSerialDate(int32_t dayNumber);

// 1.0 when both parts are -1; otherwise the serial date plus seconds / 86400,
// the fraction subtracted instead for a negative serial date (the OLE
// convention before 30 December 1899).
double DateTimeToSerialDate(int32_t dayNumber, int32_t seconds);

// seconds / 86400; 0.0 for -1 (no time).
double SecondsToDayFraction(int32_t seconds);
