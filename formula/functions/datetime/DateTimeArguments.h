#pragma once
// Reading the arguments of the date and time functions and converting day
// counts, shared by their implementations.
#include "formula/functions/FLFunctionCall.h"
#include "foundation/calendar/DateTimeArithmetic.h"

#include <cstdint>

// The day number of 30 December 1899, day 0 of the platform's date type.
constexpr int32_t AutomationDateZero = 2415018;

// A date or time part (-1 for none) as a value word (0xFFFFFFFF for none).
inline uint32_t ToValueWord(int32_t part)
{
    return part < 0 ? FLNullDateTimeWord : static_cast<uint32_t>(part);
}

// A date-time argument: a date-time as it is, a date at midnight (no date
// giving no time), a time with no date. 0 or the reader's error.
[[nodiscard]] uint32_t ReadDateTimeArgument(const FLFunctionCall& call, uint16_t k, DateTimePair& value);

// A number argument cut to its integer part, toward zero, in 64 bits (a
// value past them stops at their ends). 0 or the reader's error.
[[nodiscard]] uint32_t ReadIntegerPart(const FLFunctionCall& call, uint16_t k, int64_t& number);

// A number of days (not hundredths) from 30 December 1899 00:00 as a
// date-time: the whole days, and the fraction, rounded to 15 significant
// digits, in whole seconds; a negative time borrows whole days.
DateTimePair DaysToFormulaDateTime(double days);

// The year of the day number lies in 1 to 9999.
bool IsFormulaDate(int64_t dayNumber);

// A week constant argument that is given: false when it is no whole number
// or outside its range; the call then raises argument k out of range.
bool ReadFirstDayOfWeek(const FLFunctionCall& call, uint16_t k, int32_t& firstDay);
bool ReadFirstWeekOfYear(const FLFunctionCall& call, uint16_t k, int32_t& firstWeek);
