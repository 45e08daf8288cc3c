// Date and time arithmetic: whole days on dates, days with fractions on
// date-times, wrapping times, null values, and the year range.
#include "formula/operators/FLDateTimeOperators.h"

#include "formula/code/FLOpcode.h"
#include "formula/errors/FormulaErrorIds.h"
#include "tests/formula/operators/OperatorTestSupport.h"
#include "tests/support/DateDayNumbers.h"

using operatortest::OperatorTest;

namespace {

class FLDateTimeOperatorsTest : public OperatorTest {};

TEST_F(FLDateTimeOperatorsTest, DatesMoveByWholeDaysWithinTheYearRange)
{
    FLEvalValue* moved = date(dateWordOf(2000, 1, 31));
    ASSERT_EQ(ApplyDateTimeArithmetic(m_pool, opAddDateDays, *moved, *number(1)), 0u);
    EXPECT_EQ(moved->date, dateWordOf(2000, 2, 1));
    // The previous step left 1 February 2000 in moved. Going back 365 days gives 1 February 1999,
    // because 29 February 2000 lies later, and the 366th day gives 31 January.
    ASSERT_EQ(ApplyDateTimeArithmetic(m_pool, opSubtractDateDays, *moved, *number(366)), 0u);
    EXPECT_EQ(moved->date, dateWordOf(1999, 1, 31));

    // A date has no time part to take half a day, so a fractional count is refused instead of
    // rounded.
    EXPECT_EQ(ApplyDateTimeArithmetic(m_pool, opAddDateDays, *date(dateWordOf(2000, 1, 31)), *number(1.5)),
              FormulaError::DayCountOutOfRange);
    // This count would also carry the date past year 9999, yet the error names the day count, so
    // the count is checked before the date is moved.
    EXPECT_EQ(ApplyDateTimeArithmetic(m_pool, opAddDateDays, *date(dateWordOf(2000, 1, 31)), *number(3659635)),
              FormulaError::DayCountOutOfRange);
    // One day past either end, after 31 December 9999 or before 1 January of year 1, is a year
    // error, even though the count itself is acceptable.
    EXPECT_EQ(ApplyDateTimeArithmetic(m_pool, opAddDateDays, *date(dateWordOf(9999, 12, 31)), *number(1)),
              FormulaError::YearOutOfRange);
    EXPECT_EQ(ApplyDateTimeArithmetic(m_pool, opSubtractDateDays, *date(dateWordOf(1, 1, 1)), *number(1)),
              FormulaError::YearOutOfRange);

    // Moving a null date succeeds and leaves it null; the null word must not be treated as a day
    // number and shifted by 10.
    FLEvalValue* null = date(FLNullDateTimeWord);
    ASSERT_EQ(ApplyDateTimeArithmetic(m_pool, opAddDateDays, *null, *number(10)), 0u);
    EXPECT_EQ(null->date, FLNullDateTimeWord);
}

TEST_F(FLDateTimeOperatorsTest, DateTimesMoveByDaysWithFractionsCarryingIntoTheDate)
{
    FLEvalValue* noon = dateTime(dateWordOf(2000, 1, 31), 12 * 3600);
    // 31 January at 12:00 plus one day and 12 hours is exactly midnight, so the time must become 0
    // and the date must carry on to 2 February, not stay at 1 February with 86400 seconds.
    ASSERT_EQ(ApplyDateTimeArithmetic(m_pool, opAddDateTimeDays, *noon, *number(1.5)), 0u);
    EXPECT_EQ(noon->kind, FLEvalKind::DateTime);
    EXPECT_EQ(noon->date, dateWordOf(2000, 2, 2));
    EXPECT_EQ(noon->time, 0u);

    FLEvalValue* early = dateTime(dateWordOf(2000, 3, 1), 3600);
    // Six hours before 01:00 on 1 March borrows a day: the time becomes 19:00, or 68400 seconds,
    // and the date 29 February, since 2000 is a leap year.
    ASSERT_EQ(ApplyDateTimeArithmetic(m_pool, opSubtractDateTimeDays, *early, *number(0.25)), 0u);
    EXPECT_EQ(early->date, dateWordOf(2000, 2, 29));
    EXPECT_EQ(early->time, 3600u + 18 * 3600);

    FLEvalValue* nullDate = dateTime(FLNullDateTimeWord, 23 * 3600);
    // 23:00 plus three hours is 02:00, or 7200 seconds. There is no date to carry the extra day
    // into, so the date part stays null.
    ASSERT_EQ(ApplyDateTimeArithmetic(m_pool, opAddDateTimeDays, *nullDate, *number(0.125)), 0u);
    EXPECT_EQ(nullDate->date, FLNullDateTimeWord);
    EXPECT_EQ(nullDate->time, 7200u) << "only the time wraps";

    EXPECT_EQ(ApplyDateTimeArithmetic(m_pool, opAddDateTimeDays, *dateTime(dateWordOf(9999, 12, 31), 0), *number(1)),
              FormulaError::YearOutOfRange);
}

TEST_F(FLDateTimeOperatorsTest, TimesWrapAroundMidnight)
{
    FLEvalValue* late = time(23 * 3600);
    ASSERT_EQ(ApplyDateTimeArithmetic(m_pool, opAddTimeSeconds, *late, *number(7200)), 0u);
    EXPECT_EQ(late->time, 3600u);

    FLEvalValue* one = time(3600);
    // 3600 - 7200 is -3600, which wraps to 82800 seconds, so the difference is not negative. The
    // left value turns into a Number, hence the factor of 100 in the next checks.
    ASSERT_EQ(ApplyDateTimeArithmetic(m_pool, opSubtractTimes, *one, *time(7200)), 0u);
    EXPECT_EQ(one->kind, FLEvalKind::Number);
    EXPECT_EQ(one->amount, 82800 * 100.0);

    // Seconds must be whole, and the refusal is reported as a numeric overflow, not as a day count
    // error.
    EXPECT_EQ(ApplyDateTimeArithmetic(m_pool, opAddTimeSeconds, *time(0), *number(0.5)),
              FormulaError::NumericOverflow);
    FLEvalValue* back = time(60);
    // 60 - 120 falls one minute before midnight, so the time wraps backwards to 86340.
    ASSERT_EQ(ApplyDateTimeArithmetic(m_pool, opSubtractTimeSeconds, *back, *number(120)), 0u);
    EXPECT_EQ(back->time, 86400u - 60);
}

// A null part in either operand makes the difference 0 with status 0, so callers get a plain
// number and no error.
TEST_F(FLDateTimeOperatorsTest, DifferencesAreZeroWhenAPartIsNull)
{
    struct Case {
        const char* what;
        uint8_t opcode;
        FLEvalValue* left;
        FLEvalValue* right;
        double expected;
    };
    // The left value is overwritten with the result, so the rows do not share operands. From 1
    // February to 1 March 2000 is 29 days because of the leap day. Midnight on 2 January less noon
    // on 1 January is 0.5 day. In the last row only the left time is null, yet the one-day gap
    // between the dates is ignored as well.
    const Case cases[] = {
        {"dates", opSubtractDates, date(dateWordOf(2000, 3, 1)), date(dateWordOf(2000, 2, 1)), 29},
        {"null date", opSubtractDates, date(FLNullDateTimeWord), date(dateWordOf(2000, 2, 1)), 0},
        {"null time", opSubtractTimes, time(FLNullDateTimeWord), time(10), 0},
        {"date-times", opSubtractDateTimes, dateTime(dateWordOf(2000, 1, 2), 0), dateTime(dateWordOf(2000, 1, 1), 43200), 0.5},
        {"date-times null apart", opSubtractDateTimes, dateTime(dateWordOf(2000, 1, 2), FLNullDateTimeWord),
         dateTime(dateWordOf(2000, 1, 1), 0), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(ApplyDateTimeArithmetic(m_pool, c.opcode, *c.left, *c.right), 0u);
        EXPECT_EQ(c.left->kind, FLEvalKind::Number);
        EXPECT_DOUBLE_EQ(c.left->amount / 100.0, c.expected);
    }
    // Joining a date with a time changes the left value in place from a Date to a DateTime and
    // takes over the seconds unchanged.
    FLEvalValue* joined = date(dateWordOf(2000, 1, 1));
    ASSERT_EQ(ApplyDateTimeArithmetic(m_pool, opAddDateTime, *joined, *time(99)), 0u);
    EXPECT_EQ(joined->kind, FLEvalKind::DateTime);
    EXPECT_EQ(joined->time, 99u);
}

} // namespace
