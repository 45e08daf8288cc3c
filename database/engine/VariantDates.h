#pragma once
// OLE dates (the DATE of VARIANTs) to and from the data engine's day
// numbers and seconds since midnight, for every date that crosses to the
// query engine and the other components.
//
// Day number 2415018 is 30 December 1899, the OLE date 0.0. A date before
// it keeps its calendar day (the OLE date of that day in the proleptic
// Gregorian calendar, the day number in the engine's calendar, Julian
// before 15 October 1582), and its time still counts forward from
// midnight: -1.25 is 29 December 1899 06:00. The OLE dates from -656600.0
// down to (not including) -656601.0 stand for no date.
//
// The year shift: a number of years N set by the registry value
// "NumberOfYearToShift" moves every date trunc(N x 365.25) days later on
// its way out and the same number of days earlier on its way back, so a
// date that goes out and comes back is unchanged.
#include "foundation/calendar/DateTimeArithmetic.h"
#include "platform/com/Variant.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

// The OLE date written for "no date".
constexpr DATE NoVariantDate = -656600.0;
// The day number of the OLE date 0.0.
constexpr int32_t VariantDateDayZero = 2415018;
// The largest year shift taken from the registry; a larger one is ignored.
constexpr int32_t MaxYearShift = 10000;

// N: the value "NumberOfYearToShift" under the product's key + "\Database"
// (the user's, else the machine's) read as a decimal integer from its
// start; 0 when it is missing, empty, not a number or beyond
// MaxYearShift. Read on the first call of the process and kept.
int32_t GetYearShift();
// Lets the next call read the registry again (a host that changed the
// setting, or a test).
void ForgetYearShift();
// trunc(N x 365.25): the days by which the year shift moves a date.
int32_t YearShiftDays();

// The day number and seconds of an OLE date, and the milliseconds beyond
// the seconds: the day moved back by the year shift, -1 for no date (and
// for a date before the year 100, beyond the 32-bit day numbers or a NaN);
// the seconds of the fraction's magnitude, 0 to 86399; the milliseconds
// rounded half up, a whole second of them carried into the seconds and past
// midnight into the next day. A NaN also gives -1 seconds.
void VariantDateToDayTime(DATE date, DateTimePair& dayTime, int32_t& milliseconds);
// As VariantDateToDayTime without the milliseconds.
void VariantDateToDaySeconds(DATE date, DateTimePair& dayTime);
// One part of VariantDateToDayTime.
int32_t VariantDateToDayNumber(DATE date);
int32_t VariantDateToSeconds(DATE date);

// The OLE date of a day number moved on by the year shift; NoVariantDate
// for a negative day number (-1 being no date); 0.0 for a day before the
// year 100, which OLE dates do not reach.
DATE DayNumberToVariantDate(int32_t dayNumber);
// The OLE date of a day and a time (-1: midnight): the day's date with the
// time's fraction added, or subtracted for a negative date. A time without
// a day (-1) is NoVariantDate minus its fraction, so that it reads back as
// the same seconds.
DATE DayTimeToVariantDate(int32_t dayNumber, int32_t seconds);

// "YYYY/MM/DD hh:mm:ss.cc" of an OLE date split as VariantDateToDayTime
// splits it (cc: hundredths of a second, cut).
CString FormatVariantDate(DATE date);
