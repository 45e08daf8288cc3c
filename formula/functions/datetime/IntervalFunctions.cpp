// DateAdd, DateDiff and DatePart.
#include "formula/errors/FormulaErrorIds.h"
#include "formula/functions/datetime/DateIntervals.h"
#include "formula/functions/datetime/DateTimeArguments.h"
#include "formula/functions/datetime/DateTimeBuiltIns.h"
#include "formula/functions/datetime/DateTimeErrors.h"

#include <string_view>

namespace {

// Argument 1: 0 with the interval; 0 too, and `found` false, for a code
// outside the table; else the reader's error.
uint32_t readInterval(const FLFunctionCall& call, DateInterval& interval, bool& found)
{
    // An unknown code is reported through `found` rather than as an error, so a caller can go on
    // to read its other arguments and raise the bad interval last.
    CString code;
    if (const uint32_t status = call.getString(1, code))
        return status;
    found = FindDateInterval(code.view(), interval);
    return 0;
}

uint16_t returnCount(FLFunctionCall& call, int64_t count)
{
    // Formula numbers are held in hundredths, so a count of 3 goes out as 300.
    return call.returnNumber(static_cast<double>(count) * 100.0);
}

} // namespace

namespace DateTimeBuiltIns {

uint16_t DateAdd(FLFunctionCall& call)
{
    if (call.getArgumentCount() != 3)
        return call.raiseError(FormulaError::BadFormulaCode);
    DateInterval interval = DateInterval::Day;
    bool found = false;
    int64_t count = 0;
    DateTimePair value;
    // The chain stops at the first argument that cannot be read, and later ones are then not
    // touched. `count` is already cut toward zero here, so adding 1.9 months adds 1 and adding
    // -1.9 takes away 1.
    if (readInterval(call, interval, found) || ReadIntegerPart(call, 2, count) || ReadDateTimeArgument(call, 3, value))
        return 0;
    // Tested only after all three reads, so an unreadable count or date is met before an unknown
    // interval code.
    if (!found)
        return call.raiseArgumentOutOfRange(u"DateAdd", 1);
    // The addition fails with "Dates must be between year 1 and year 9999.";
    // what the user is shown is the count being out of range.
    if (!AddDateInterval(interval, count, value))
        return call.raiseArgumentOutOfRange(u"DateAdd", 2);
    // A part that is -1 after the addition becomes the null word, so a value without a date or
    // without a time keeps that gap.
    return call.returnDateTime(ToValueWord(value.date), ToValueWord(value.time));
}

uint16_t DateDiff(FLFunctionCall& call)
{
    const uint16_t count = call.getArgumentCount();
    if (count < 3 || count > 4)
        return call.raiseError(FormulaError::BadFormulaCode);
    DateInterval interval = DateInterval::Day;
    bool found = false;
    DateTimePair from;
    DateTimePair to;
    if (readInterval(call, interval, found) || ReadDateTimeArgument(call, 2, from) ||
        ReadDateTimeArgument(call, 3, to))
        return 0;
    // Without argument 4 weeks start on Sunday (1), not on the locale's first day.
    int32_t first = 1;
    if (count == 4 && !ReadFirstDayOfWeek(call, 4, first))
        return call.raiseArgumentOutOfRange(u"DateDiff", 4);
    // Of two bad arguments the week constant is reported first: an unknown interval with an
    // invalid argument 4 raises argument 4, not 1.
    if (!found)
        return call.raiseArgumentOutOfRange(u"DateDiff", 1);
    return returnCount(call, DateIntervalDifference(interval, from, to, first));
}

uint16_t DatePart(FLFunctionCall& call)
{
    const uint16_t count = call.getArgumentCount();
    if (count < 2 || count > 4)
        return call.raiseError(FormulaError::BadFormulaCode);
    DateInterval interval = DateInterval::Day;
    bool found = false;
    DateTimePair value;
    if (readInterval(call, interval, found) || ReadDateTimeArgument(call, 2, value))
        return 0;
    // The defaults when the constants are absent: weeks start on Sunday, and week 1 is the one
    // holding 1 January.
    int32_t first = 1;
    int32_t firstWeek = 1;
    if (count >= 3 && !ReadFirstDayOfWeek(call, 3, first))
        return call.raiseArgumentOutOfRange(u"DatePart", 3);
    if (count == 4 && !ReadFirstWeekOfYear(call, 4, firstWeek))
        return call.raiseArgumentOutOfRange(u"DatePart", 4);
    // The interval is again judged last, so the order of reports is argument 3, then 4, then 1.
    if (!found)
        return call.raiseArgumentOutOfRange(u"DatePart", 1);
    return returnCount(call, DateIntervalPart(interval, value, first, firstWeek));
}

} // namespace DateTimeBuiltIns
