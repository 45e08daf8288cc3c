/*
 * Converts function arguments into the forms the date arithmetic works with: date-time pairs,
 * whole counts, and week settings. The readers of date-times and counts return a status, 0 for
 * success, and write their output only then. The week readers return a bool and leave it to the
 * caller to raise the error.
 */
#include "formula/functions/datetime/DateTimeArguments.h"

#include "formula/functions/datetime/DateIntervals.h"
#include "formula/functions/datetime/LocaleDateRules.h"

#include <cmath>

uint32_t ReadDateTimeArgument(const FLFunctionCall& call, uint16_t k, DateTimePair& value)
{
    const FLEvalValue& argument = call.argument(k);
    uint32_t date = FLNullDateTimeWord;
    uint32_t time = FLNullDateTimeWord;
    // A time alone is read as such, and the date keeps the null word to mark it absent.
    if (argument.kind == FLEvalKind::Time) {
        if (const uint32_t status = call.getTime(k, time))
            return status;
    } else if (const uint32_t status = call.getDateTime(k, date, time)) {
        return status;
    }
    value.date = static_cast<int32_t>(date);
    value.time = static_cast<int32_t>(time);
    return 0;
}

uint32_t ReadIntegerPart(const FLFunctionCall& call, uint16_t k, int64_t& number)
{
    double amount = 0;
    if (const uint32_t status = call.getNumber(k, amount))
        return status;
    // Amounts are in hundredths and are cut toward zero: 250 gives 2 and -250 gives -2.
    const double whole = std::trunc(amount / 100.0);
    // Just inside the 64-bit range, because converting a double beyond that range is undefined.
    // NaN gives 0.
    constexpr double limit = 9.0e18;
    number = std::isnan(whole) ? 0 : whole < -limit ? static_cast<int64_t>(-limit)
                                   : whole > limit  ? static_cast<int64_t>(limit)
                                                    : static_cast<int64_t>(whole);
    return 0;
}

DateTimePair DaysToFormulaDateTime(double days)
{
    int32_t wholeDays = 0;
    int32_t seconds = 0;
    DaysToDateTime(days, wholeDays, seconds);
    // Added in 64 bits, since the base day plus a large count of days could overflow 32.
    const int64_t date = static_cast<int64_t>(AutomationDateZero) + wholeDays;
    // Past the day numbers a date can have, the date only has to fail the
    // year check.
    DateTimePair pair{date > INT32_MAX - 1 ? INT32_MAX - 1 : static_cast<int32_t>(date), seconds};
    NormalizeDateTime(pair);
    return pair;
}

// Takes 64 bits so that a computed day can be tested before it is narrowed.
bool IsFormulaDate(int64_t dayNumber)
{
    return dayNumber >= FirstFormulaDay() && dayNumber <= LastFormulaDay();
}

bool ReadFirstDayOfWeek(const FLFunctionCall& call, uint16_t k, int32_t& firstDay)
{
    int32_t argument = 0;
    // False both for an argument that is not a whole number and for one the resolver refuses.
    return call.getWholeNumber(k, argument) && ResolveFirstDayOfWeek(argument, firstDay);
}

bool ReadFirstWeekOfYear(const FLFunctionCall& call, uint16_t k, int32_t& firstWeek)
{
    int32_t argument = 0;
    return call.getWholeNumber(k, argument) && ResolveFirstWeekOfYear(argument, firstWeek);
}
