// What the report running the formula knows: its print date and time, the
// named date ranges around the print date, and its business calendar.
#include "formula/errors/FormulaErrorIds.h"
#include "formula/functions/datetime/DateTimeBuiltIns.h"
#include "formula/functions/datetime/DateTimeErrors.h"
#include "foundation/calendar/DateRanges.h"
#include "foundation/containers/CSDWordArray.h"
#include "foundation/errors/StatusCodes.h"
#include "report/formulas/FLFormulaInterface.h"

namespace {

// Numbers beyond what the language's arrays hold are refused like counts
// below 1.
constexpr int32_t MaximumBusinessDays = FLMaxArrayElements;

uint16_t raiseNoPrintDate(FLFunctionCall& call)
{
    return call.raiseError(DateTimeError::NoPrintDate);
}

// A date value for a bound or an element; 0 without memory.
FLEvalValue* makeDate(FLFunctionCall& call, uint32_t date)
{
    FLEvalValue* value = nullptr;
    // The new value takes the source span of the whole call, since a computed date has no text of
    // its own in the formula.
    if (call.getPool().allocValue(FLEvalKind::Date, 0, value) != Status::Ok)
        return nullptr;
    value->date = date;
    value->start = call.getStart();
    value->end = call.getEnd();
    return value;
}

uint16_t returnDateRange(FLFunctionCall& call, int32_t first, int32_t last)
{
    FLEvalValuePool& pool = call.getPool();
    FLEvalValue* range = nullptr;
    if (pool.allocValue(FLEvalKind::Range, 0, range) != Status::Ok)
        return 0;
    range->elementKind = FLEvalKind::Date;
    range->flags = FLRangeFlag::Closed;
    range->lower = makeDate(call, static_cast<uint32_t>(first));
    // The upper bound is made only when the lower one succeeded, so the single test of `upper`
    // below catches a failure of either.
    range->upper = range->lower ? makeDate(call, static_cast<uint32_t>(last)) : nullptr;
    if (!range->upper) {
        pool.freeValue(range);
        return 0;
    }
    return call.returnValue(range);
}

uint16_t returnDateArray(FLFunctionCall& call, const CSDWordArray& days, int32_t count)
{
    FLEvalValuePool& pool = call.getPool();
    FLEvalValue* array = nullptr;
    // The cast to 16 bits relies on the caller having limited `count`; NextNBusinessDays does so
    // through MaximumBusinessDays before it gets here.
    if (pool.allocValue(FLEvalKind::Array, static_cast<uint16_t>(count), array) != Status::Ok)
        return 0;
    array->elementKind = FLEvalKind::Date;
    for (int32_t i = 0; i < count; ++i) {
        array->elements[static_cast<size_t>(i)] = makeDate(call, days.getAt(i));
        // One element that cannot be made gives up the whole array; a shorter array is never
        // returned.
        if (!array->elements[static_cast<size_t>(i)]) {
            pool.freeValue(array);
            return 0;
        }
    }
    return call.returnValue(array);
}

} // namespace

namespace DateTimeBuiltIns {

uint16_t Timer(FLFunctionCall& call)
{
    FLFormulaInterface* report = call.getEnvironment();
    if (!report)
        return raiseNoPrintDate(call);
    // Returned as a plain number and so scaled to hundredths: a print time of 3600 goes out as
    // 360000. CurrentTime passes the same value unscaled, as a time word.
    return call.returnNumber(static_cast<double>(report->getPrintTime()) * 100.0);
}

uint16_t CurrentTime(FLFunctionCall& call)
{
    FLFormulaInterface* report = call.getEnvironment();
    if (!report)
        return raiseNoPrintDate(call);
    return call.returnTime(static_cast<uint32_t>(report->getPrintTime()));
}

uint16_t CurrentDate(FLFunctionCall& call)
{
    FLFormulaInterface* report = call.getEnvironment();
    if (!report)
        return raiseNoPrintDate(call);
    return call.returnDate(static_cast<uint32_t>(report->getPrintDate()));
}

uint16_t CurrentDateTime(FLFunctionCall& call)
{
    FLFormulaInterface* report = call.getEnvironment();
    if (!report)
        return raiseNoPrintDate(call);
    // Both parts come from the report's stored print moment and not from the system clock.
    return call.returnDateTime(static_cast<uint32_t>(report->getPrintDate()),
                               static_cast<uint32_t>(report->getPrintTime()));
}

uint16_t NamedDateRange(FLFunctionCall& call)
{
    // The id selects the table row: 186 gives row 0 and 212 gives row 26. An id below 186 gives a
    // negative index, which the next test refuses along with ids past the table.
    const int32_t index = call.getFunctionId() - FirstDateRangeId;
    if (index < 0 || index >= DateRangeCount)
        return call.raiseError(FormulaError::BadFormulaCode);
    FLFormulaInterface* report = call.getEnvironment();
    if (!report)
        return raiseNoPrintDate(call);
    int32_t first = 0;
    int32_t last = 0;
    // The range is worked out from the print date. It can fail when that date is close to the ends
    // of the calendar, which is raised as a year out of range.
    if (!DateRangeTable[index].function(report->getPrintDate(), first, last))
        return call.raiseError(DateTimeError::YearOutOfRange);
    return returnDateRange(call, first, last);
}

uint16_t NextNBusinessDays(FLFunctionCall& call)
{
    FLFormulaInterface* report = call.getEnvironment();
    // A formula running outside a report and a report without a calendar raise the same error. The
    // order of the tests matters, as `report` may be null.
    if (!report || !report->hasBusinessCalendar())
        return call.raiseError(DateTimeError::NoBusinessCalendar);
    int32_t count = 0;
    // An argument that is no whole number, one below 1 and one above the limit all end in the same
    // error. The limit also bounds the allocation that follows.
    if (!call.getWholeNumber(1, count) || count < 1 || count > MaximumBusinessDays)
        return call.raiseError(DateTimeError::DayCountOutOfRange);
    CSDWordArray days;
    if (!days.setSize(count))
        return call.raiseError(Status::MemoryFull);
    uint32_t found = 0;
    const uint32_t status = report->getNextBusinessDays(report->getPrintDate(), count, days, found);
    // NotImplemented is passed on under its own id, so it can be told from a calendar that was
    // asked and failed.
    if (status == Status::NotImplemented)
        return call.raiseError(Status::NotImplemented);
    if (status != Status::Ok)
        return call.raiseError(DateTimeError::BusinessCalendarFailed);
    // Too few days is an error, not a shorter result: asking for 10 with 7 found raises it. The
    // array's size is checked as well because returnDateArray reads `count` elements from it.
    if (found < static_cast<uint32_t>(count) || days.getSize() < count)
        return call.raiseError(DateTimeError::OutsideBusinessCalendar);
    return returnDateArray(call, days, count);
}

uint16_t IsBusinessDay(FLFunctionCall& call)
{
    FLFormulaInterface* report = call.getEnvironment();
    if (!report || !report->hasBusinessCalendar())
        return call.raiseError(DateTimeError::NoBusinessCalendar);
    uint32_t date = FLNullDateTimeWord;
    if (call.getDate(1, date))
        return 0;
    // A null date is simply no business day. It has to be caught before the calendar is asked, as
    // the null word would turn into day -1 in the cast below.
    if (date == FLNullDateTimeWord)
        return call.returnBoolean(false);
    uint16_t business = 0;
    const uint32_t status = report->isBusinessDay(static_cast<int32_t>(date), business);
    if (status == Status::NotImplemented)
        return call.raiseError(Status::NotImplemented);
    // Any other failure here is raised as a date outside the calendar, whereas NextNBusinessDays
    // raises BusinessCalendarFailed for it.
    if (status != Status::Ok)
        return call.raiseError(DateTimeError::OutsideBusinessCalendar);
    return call.returnBoolean(business != 0);
}

} // namespace DateTimeBuiltIns
