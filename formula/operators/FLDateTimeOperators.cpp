/*
 * Moves dates, times and date-times by a count, subtracts two of the same kind, and joins a date
 * with a time. ApplyDateTimeArithmetic picks a helper by opcode; the helper checks the operand
 * kinds, computes into the left operand and stamps it with its new kind and the pool's current
 * span. Counts and numeric results are held in hundredths, so a helper divides by 100 on the way
 * in and setDays multiplies on the way out. A failing helper returns before it has changed the
 * left operand.
 */
#include "formula/operators/FLDateTimeOperators.h"

#include "formula/code/FLOpcode.h"
#include "formula/errors/FormulaErrorIds.h"
#include "foundation/calendar/DateTimeArithmetic.h"
#include "foundation/calendar/DayNumbers.h"
#include "foundation/errors/StatusCodes.h"

#include <cmath>

namespace {

constexpr int32_t SecondsPerDay = 86400;
// The widest move in days that can still land in the years 1 to 9999.
constexpr double MaxDayMove = 3659634;

bool isNull(uint32_t word)
{
    return word == FLNullDateTimeWord;
}

// The two limits are computed on the first call and kept, since moves test against them each time.
bool inYearRange(int64_t dayNumber)
{
    static const int64_t first = DateToDayNumber(1, 1, 1);
    static const int64_t last = DateToDayNumber(9999, 12, 31);
    return dayNumber >= first && dayNumber <= last;
}

// Clears the rounded mark as well, because an amount just written has not been rounded for a
// comparison yet.
void stamp(FLEvalValuePool& pool, FLEvalValue& value, uint32_t kind)
{
    value.kind = kind;
    value.start = pool.getSpanStart();
    value.end = pool.getSpanEnd();
    value.rounded = 0;
}

// Overwrites the date and time words, so a caller must have read them before this call. A
// difference of 3 days is stored as the amount 300.
uint32_t setDays(FLEvalValuePool& pool, FLEvalValue& target, double days)
{
    stamp(pool, target, FLEvalKind::Number);
    target.amount = days * 100.0;
    target.date = 0;
    target.time = 0;
    return Status::Ok;
}

// The remainder takes the sign of the dividend, so a negative one is lifted by a day: -10 becomes
// 86390, ten seconds before midnight.
int32_t wrapSeconds(int64_t seconds)
{
    const int64_t wrapped = seconds % SecondsPerDay;
    return static_cast<int32_t>(wrapped < 0 ? wrapped + SecondsPerDay : wrapped);
}

uint32_t moveDate(FLEvalValuePool& pool, FLEvalValue& date, const FLEvalValue& count, int sign)
{
    double amount = 0;
    if (const uint32_t status = pool.readNumber(count, amount))
        return status;
    const double days = amount / 100.0;
    // A NaN differs from its own truncation and an infinity exceeds MaxDayMove, so both stop here
    // and the cast to an integer below stays in range.
    if (std::trunc(days) != days || std::fabs(days) > MaxDayMove)
        return pool.raise(FormulaError::DayCountOutOfRange);
    if (date.kind != FLEvalKind::Date)
        return pool.raise(FormulaError::BadFormulaCode);
    // A null date stays null, but only after the count has passed the same checks as for a real
    // date.
    if (!isNull(date.date)) {
        const int64_t moved = static_cast<int64_t>(static_cast<int32_t>(date.date)) + sign * static_cast<int64_t>(days);
        if (!inYearRange(moved))
            return pool.raise(FormulaError::YearOutOfRange);
        date.date = static_cast<uint32_t>(moved);
    }
    stamp(pool, date, FLEvalKind::Date);
    return Status::Ok;
}

uint32_t moveTime(FLEvalValuePool& pool, FLEvalValue& time, const FLEvalValue& count, int sign)
{
    double amount = 0;
    if (const uint32_t status = pool.readNumber(count, amount))
        return status;
    const double seconds = amount / 100.0;
    // An infinity equals its own truncation, hence the separate test for it.
    if (std::trunc(seconds) != seconds || !std::isfinite(seconds))
        return pool.raise(FormulaError::NumericOverflow);
    if (time.kind != FLEvalKind::Time)
        return pool.raise(FormulaError::BadFormulaCode);
    if (!isNull(time.time)) {
        // Whole days are dropped from the count first, so the sum stays small enough for the cast
        // however large the count is. The time wraps at midnight with no day to carry into: 86390
        // plus 20 seconds gives 86410, which wraps to 10.
        const double moved = static_cast<double>(time.time) + sign * std::fmod(seconds, SecondsPerDay);
        time.time = static_cast<uint32_t>(wrapSeconds(static_cast<int64_t>(moved)));
    }
    stamp(pool, time, FLEvalKind::Time);
    return Status::Ok;
}

uint32_t moveDateTime(FLEvalValuePool& pool, FLEvalValue& dateTime, const FLEvalValue& count, int sign)
{
    double amount = 0;
    if (const uint32_t status = pool.readNumber(count, amount))
        return status;
    if (dateTime.kind != FLEvalKind::DateTime)
        return pool.raise(FormulaError::BadFormulaCode);
    const double days = sign * amount / 100.0;
    // A coarse bound that keeps the split below within integer range; inYearRange decides on the
    // exact day afterwards.
    if (!std::isfinite(days) || std::fabs(days) > MaxDayMove + 1)
        return pool.raise(FormulaError::YearOutOfRange);
    int32_t wholeDays = 0;
    int32_t seconds = 0;
    DaysToDateTime(days, wholeDays, seconds);
    // A null time counts as midnight, and the result then has a real time even when the date stays
    // null.
    const int64_t time = isNull(dateTime.time) ? 0 : static_cast<int64_t>(dateTime.time);
    const int64_t movedTime = time + seconds;
    int64_t carriedDays = movedTime / SecondsPerDay;
    // Division truncates towards zero, but the day carry has to round down. For -3600 seconds the
    // quotient is 0 and becomes -1, while wrapSeconds gives 82800: 23:00 on the day before.
    if (movedTime < 0 && movedTime % SecondsPerDay != 0)
        --carriedDays;
    if (!isNull(dateTime.date)) {
        const int64_t movedDate = static_cast<int64_t>(static_cast<int32_t>(dateTime.date)) + wholeDays + carriedDays;
        if (!inYearRange(movedDate))
            return pool.raise(FormulaError::YearOutOfRange);
        dateTime.date = static_cast<uint32_t>(movedDate);
    }
    dateTime.time = static_cast<uint32_t>(wrapSeconds(movedTime));
    stamp(pool, dateTime, FLEvalKind::DateTime);
    return Status::Ok;
}

uint32_t subtractDates(FLEvalValuePool& pool, FLEvalValue& left, const FLEvalValue& right)
{
    if (left.kind != FLEvalKind::Date || right.kind != FLEvalKind::Date)
        return pool.raise(FormulaError::BadFormulaCode);
    if (isNull(left.date) || isNull(right.date))
        return setDays(pool, left, 0);
    // Subtracting as doubles avoids the overflow that two 32-bit day numbers could cause.
    return setDays(pool, left,
                   static_cast<double>(static_cast<int32_t>(left.date)) - static_cast<int32_t>(right.date));
}

uint32_t subtractTimes(FLEvalValuePool& pool, FLEvalValue& left, const FLEvalValue& right)
{
    if (left.kind != FLEvalKind::Time || right.kind != FLEvalKind::Time)
        return pool.raise(FormulaError::BadFormulaCode);
    if (isNull(left.time) || isNull(right.time))
        return setDays(pool, left, 0);
    // The result is a number of seconds from 0 to 86399, which setDays merely scales. From 23:00
    // to 01:00 is 3600 - 82800 = -79200, wrapped to 7200.
    const int32_t seconds = wrapSeconds(static_cast<int64_t>(left.time) - static_cast<int64_t>(right.time));
    return setDays(pool, left, seconds);
}

uint32_t subtractDateTimes(FLEvalValuePool& pool, FLEvalValue& left, const FLEvalValue& right)
{
    if (left.kind != FLEvalKind::DateTime || right.kind != FLEvalKind::DateTime)
        return pool.raise(FormulaError::BadFormulaCode);
    // A part that is null on one side only makes the whole difference 0. Past this test, looking
    // at the left operand tells whether a part is null in both, and such a part adds nothing.
    if (isNull(left.date) != isNull(right.date) || isNull(left.time) != isNull(right.time))
        return setDays(pool, left, 0);
    const double days = isNull(left.date)
        ? 0.0
        : static_cast<double>(static_cast<int32_t>(left.date)) - static_cast<int32_t>(right.date);
    const double seconds = isNull(left.time)
        ? 0.0
        : static_cast<double>(static_cast<int32_t>(left.time)) - static_cast<int32_t>(right.time);
    // One day and six hours give 1 + 21600 / 86400 = 1.25, stored as 125.
    return setDays(pool, left, days + seconds / SecondsPerDay);
}

uint32_t joinDateAndTime(FLEvalValuePool& pool, FLEvalValue& date, const FLEvalValue& time)
{
    if (date.kind != FLEvalKind::Date || time.kind != FLEvalKind::Time)
        return pool.raise(FormulaError::BadFormulaCode);
    // The word is taken over even when null, so a date-time can have one null half; the date-time
    // helpers therefore test each half by itself.
    date.time = time.time;
    stamp(pool, date, FLEvalKind::DateTime);
    return Status::Ok;
}

} // namespace

bool IsDateTimeArithmeticOpcode(uint8_t opcode)
{
    // Two runs of opcode numbers, so the answer depends on the order in which the opcodes are
    // numbered.
    return (opcode >= opAddDateDays && opcode <= opAddDateTimeDays) ||
           (opcode >= opSubtractDates && opcode <= opSubtractDateTimeDays);
}

uint32_t ApplyDateTimeArithmetic(FLEvalValuePool& pool, uint8_t opcode, FLEvalValue& left, const FLEvalValue& right)
{
    // Adding and subtracting a count share one helper and differ only in the sign passed.
    switch (opcode) {
    case opAddDateDays:
        return moveDate(pool, left, right, 1);
    case opSubtractDateDays:
        return moveDate(pool, left, right, -1);
    case opAddDateTime:
        return joinDateAndTime(pool, left, right);
    case opAddTimeSeconds:
        return moveTime(pool, left, right, 1);
    case opSubtractTimeSeconds:
        return moveTime(pool, left, right, -1);
    case opAddDateTimeDays:
        return moveDateTime(pool, left, right, 1);
    case opSubtractDateTimeDays:
        return moveDateTime(pool, left, right, -1);
    case opSubtractDates:
        return subtractDates(pool, left, right);
    case opSubtractTimes:
        return subtractTimes(pool, left, right);
    case opSubtractDateTimes:
        return subtractDateTimes(pool, left, right);
    default:
        return pool.raise(FormulaError::BadFormulaCode);
    }
}
