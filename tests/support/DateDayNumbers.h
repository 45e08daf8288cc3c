#pragma once
// The day number of a date (foundation/calendar/DayNumbers.h), as tests
// write the dates they pass and the ones they expect.
#include "foundation/calendar/DayNumbers.h"

#include <cstdint>

inline int32_t dayNumberOf(int16_t year, uint16_t month, uint16_t dayOfMonth)
{
    return DateToDayNumber(year, month, dayOfMonth);
}

// The day number as the unsigned word that a formula's date value holds.
inline uint32_t dateWordOf(int16_t year, uint16_t month, uint16_t dayOfMonth)
{
    return static_cast<uint32_t>(DateToDayNumber(year, month, dayOfMonth));
}
