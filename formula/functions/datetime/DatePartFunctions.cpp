// Year, Month, Day, Hour, Minute, Second, Weekday, MonthName, WeekdayName.
#include "formula/errors/FormulaErrorIds.h"
#include "formula/functions/datetime/DateTimeArguments.h"
#include "formula/functions/datetime/DateTimeBuiltIns.h"
#include "formula/functions/datetime/DateTimeErrors.h"
#include "formula/functions/datetime/LocaleDateRules.h"
#include "foundation/calendar/DayNumbers.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/nls/Locale.h"

#include <optional>

namespace {

enum class DateField { year, month, day };
enum class TimeField { hour, minute, second };

// Numbers are returned in hundredths, so a result of 7 leaves here as 700.
uint16_t returnWhole(FLFunctionCall& call, int64_t number)
{
    return call.returnNumber(static_cast<double>(number) * 100.0);
}

// The result is already scaled by 100 (2024 becomes 202400), so callers must not pass it through
// returnWhole. datePart and DatePartAmount share this code and therefore agree on every date.
double datePartAmount(uint32_t date, DateField field)
{
    // Tested before the cast, so that the null word is never split as if it were a day number.
    if (date == FLNullDateTimeWord)
        return 0;
    const DateParts parts = DatePartsOf(static_cast<int32_t>(date));
    switch (field) {
    case DateField::year:
        return static_cast<double>(parts.year) * 100.0;
    case DateField::month:
        return static_cast<double>(parts.month) * 100.0;
    default:
        return static_cast<double>(parts.day) * 100.0;
    }
}

uint16_t datePart(FLFunctionCall& call, DateField field)
{
    uint32_t date = FLNullDateTimeWord;
    // A non-zero status ends the function with 0 before any result is returned; the other
    // functions here treat argument failures the same way.
    if (call.getDate(1, date))
        return 0;
    return call.returnNumber(datePartAmount(date, field));
}

uint16_t timePart(FLFunctionCall& call, TimeField field)
{
    uint32_t time = FLNullDateTimeWord;
    if (call.getTime(1, time))
        return 0;
    // A null time gives 0, the same result as midnight. Without this test the null word would be
    // divided like a count of seconds.
    if (time == FLNullDateTimeWord)
        return returnWhole(call, 0);
    // For example 45296 seconds is 12:34:56: 45296 / 3600 = 12, 45296 / 60 % 60 = 34 and 45296 %
    // 60 = 56.
    switch (field) {
    case TimeField::hour:
        return returnWhole(call, time / 3600);
    case TimeField::minute:
        return returnWhole(call, time / 60 % 60);
    default:
        return returnWhole(call, time % 60);
    }
}

// The optional boolean argument k; false when it is absent.
uint32_t readAbbreviate(const FLFunctionCall& call, uint16_t k, bool& abbreviate)
{
    abbreviate = false;
    // The result is a status, not the flag: 0 also stands for an absent argument, and callers stop
    // on anything else.
    return call.getArgumentCount() >= k ? call.getBoolean(k, abbreviate) : 0;
}

uint16_t returnName(FLFunctionCall& call, const std::optional<std::u16string>& name)
{
    // A name that could not be obtained is reported as a lack of memory.
    if (!name)
        return call.raiseError(Status::MemoryFull);
    return call.returnString(CString(*name));
}

} // namespace

namespace DateTimeBuiltIns {

// Gives the values of Year, Month and Day from a function id and a date, without a call to read
// from. For another id it returns false and leaves `amount` alone; a null date is still true, with
// 0.
bool DatePartAmount(uint16_t functionId, uint32_t date, double& amount)
{
    constexpr uint16_t YearId = 148;
    constexpr uint16_t MonthId = 149;
    constexpr uint16_t DayId = 150;
    switch (functionId) {
    case YearId:
        amount = datePartAmount(date, DateField::year);
        return true;
    case MonthId:
        amount = datePartAmount(date, DateField::month);
        return true;
    case DayId:
        amount = datePartAmount(date, DateField::day);
        return true;
    default:
        return false;
    }
}

uint16_t Year(FLFunctionCall& call)
{
    return datePart(call, DateField::year);
}

uint16_t Month(FLFunctionCall& call)
{
    return datePart(call, DateField::month);
}

uint16_t Day(FLFunctionCall& call)
{
    return datePart(call, DateField::day);
}

uint16_t Hour(FLFunctionCall& call)
{
    return timePart(call, TimeField::hour);
}

uint16_t Minute(FLFunctionCall& call)
{
    return timePart(call, TimeField::minute);
}

uint16_t Second(FLFunctionCall& call)
{
    return timePart(call, TimeField::second);
}

uint16_t Weekday(FLFunctionCall& call)
{
    uint32_t date = FLNullDateTimeWord;
    if (call.getDate(1, date))
        return 0;
    int32_t first = 1;
    // Checked before the null date below, so a bad first day is an error even when there is no
    // date.
    if (call.getArgumentCount() >= 2 && !ReadFirstDayOfWeek(call, 2, first))
        return call.raiseArgumentOutOfRange(u"Weekday/DayOfWeek", 2);
    if (date == FLNullDateTimeWord)
        return returnWhole(call, 0);
    // Adding 7 keeps the dividend from going negative. With Monday first (2), a Sunday (1) gives
    // (1 - 2 + 7) % 7 + 1 = 7.
    return returnWhole(call, (DayOfWeek(static_cast<int32_t>(date)) - first + 7) % 7 + 1);
}

uint16_t MonthName(FLFunctionCall& call)
{
    int32_t month = 0;
    // An argument that is not a whole number and one outside 1 to 12 raise the same error.
    if (!call.getWholeNumber(1, month) || month < 1 || month > 12)
        return call.raiseError(DateTimeError::MonthOutOfRange);
    bool abbreviate = false;
    if (readAbbreviate(call, 2, abbreviate))
        return 0;
    return returnName(call, LocaleMonthName(LOCALE_USER_DEFAULT, month, abbreviate));
}

uint16_t WeekdayName(FLFunctionCall& call)
{
    int32_t weekday = 0;
    if (!call.getWholeNumber(1, weekday) || weekday < 1 || weekday > 7)
        return call.raiseArgumentOutOfRange(u"WeekdayName", 1);
    bool abbreviate = false;
    if (readAbbreviate(call, 2, abbreviate))
        return 0;
    // Sunday unless argument 3 says otherwise. In the formula below, weekday 1 then gives 7
    // (Sunday in the locale's count), and with Monday first (2) it gives 1.
    int32_t first = 1;
    if (call.getArgumentCount() >= 3 && !ReadFirstDayOfWeek(call, 3, first))
        return call.raiseArgumentOutOfRange(u"WeekdayName", 3);
    // The day weekday - 1 days after the first day of the week, in the
    // locale's count from Monday = 1.
    const int32_t mondayBased = ((first + weekday + 5) % 7 + 6) % 7 + 1;
    return returnName(call, LocaleDayName(LOCALE_USER_DEFAULT, mondayBased, abbreviate));
}

} // namespace DateTimeBuiltIns
