#pragma once
// The built-in date and time functions, each an FLBuiltInFunction. The
// dispatch reaches them through FindDateTimeFunction (FLDateTimeFunctions.h);
// they are declared here for it and for their tests.
#include "formula/functions/FLFunctionCall.h"

namespace DateTimeBuiltIns {

// The ids of the first and the last named date range.
constexpr uint16_t FirstDateRangeId = 186;
constexpr uint16_t LastDateRangeId = 212;

// Conversions (ids 117 to 122, 128, 129).
uint16_t CDate(FLFunctionCall& call);
uint16_t CTime(FLFunctionCall& call);
uint16_t CDateTime(FLFunctionCall& call);
uint16_t IsDate(FLFunctionCall& call);
uint16_t IsTime(FLFunctionCall& call);
uint16_t IsDateTime(FLFunctionCall& call);
uint16_t DateSerial(FLFunctionCall& call);
uint16_t TimeSerial(FLFunctionCall& call);

// Parts and names (123, 124, 142 to 144, 148 to 151).
uint16_t MonthName(FLFunctionCall& call);
uint16_t WeekdayName(FLFunctionCall& call);
uint16_t Hour(FLFunctionCall& call);
uint16_t Minute(FLFunctionCall& call);
uint16_t Second(FLFunctionCall& call);
uint16_t Year(FLFunctionCall& call);
// What Year, Month or Day (by `functionId`) returns for the date word
// `date` (the null word gives 0), in hundredths: the run loop takes the
// commonest calls on a date without making a call. False for another id.
bool DatePartAmount(uint16_t functionId, uint32_t date, double& amount);
uint16_t Month(FLFunctionCall& call);
uint16_t Day(FLFunctionCall& call);
uint16_t Weekday(FLFunctionCall& call);

// Intervals (125 to 127).
uint16_t DateAdd(FLFunctionCall& call);
uint16_t DateDiff(FLFunctionCall& call);
uint16_t DatePart(FLFunctionCall& call);

// The report's print moment (130, 145 to 147) and the named date ranges
// relative to its print date (186 to 212, chosen by the call's id).
uint16_t Timer(FLFunctionCall& call);
uint16_t CurrentTime(FLFunctionCall& call);
uint16_t CurrentDate(FLFunctionCall& call);
uint16_t CurrentDateTime(FLFunctionCall& call);
uint16_t NamedDateRange(FLFunctionCall& call);

// The report's business calendar (184, 185).
uint16_t NextNBusinessDays(FLFunctionCall& call);
uint16_t IsBusinessDay(FLFunctionCall& call);

} // namespace DateTimeBuiltIns
