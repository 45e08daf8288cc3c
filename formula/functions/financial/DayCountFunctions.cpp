// DAYS360 and YearFrac: the day counts of the financial functions as
// functions of their own.
#include "formula/functions/financial/FinancialFunctions.h"

#include "formula/functions/financial/DayCountBases.h"
#include "formula/functions/financial/FinancialArguments.h"

#include <utility>

// The optional third argument picks the European rule; without it the US rule counts. The dates go
// on in the order given, with no swap as in FLFunctionYearFrac, and yearLength only fills the
// parameter.
uint16_t FLFunctionDays360(FLFunctionCall& call)
{
    int32_t start = 0, end = 0;
    bool european = false;
    if (!ReadDayNumber(call, 1, start) || !ReadDayNumber(call, 2, end))
        return 0;
    if (call.getArgumentCount() >= 3 && !ReadBoolean(call, 3, european))
        return 0;
    int32_t days = 0;
    double yearLength = 0;
    CountDaysForBasis(start, end, european ? DayCountBasis::EuropeanThirty360 : DayCountBasis::UsThirty360, days,
                      yearLength);
    return ReturnFiniteNumber(call, days);
}

uint16_t FLFunctionYearFrac(FLFunctionCall& call)
{
    int32_t start = 0, end = 0, basis = 0;
    if (!ReadDayNumber(call, 1, start) || !ReadDayNumber(call, 2, end) ||
        !ReadOptionalFlooredNumber(call, 3, DayCountBasis::UsThirty360, basis))
        return 0;
    // This must come before the count: any other basis would leave days and yearLength at 0, and 0
    // / 0 is not a number.
    if (!IsDayCountBasis(basis))
        return call.raiseArgumentOutOfRange(u"YearFrac", 3);
    // The swap makes the fraction the same for either order of the dates.
    if (start > end)
        std::swap(start, end);
    int32_t days = 0;
    double yearLength = 0;
    CountDaysForBasis(start, end, basis, days, yearLength);
    return ReturnFiniteNumber(call, days / yearLength);
}
