// Building ranges and arrays, and the conversions between numbers and
// currency amounts and between dates and date-times.
#include "formula/operators/FLValueConversions.h"

#include "formula/code/FLOpcode.h"
#include "formula/errors/FormulaErrorIds.h"
#include "tests/formula/operators/OperatorTestSupport.h"

using operatortest::OperatorTest;

namespace {

class FLValueConversionsTest : public OperatorTest {
protected:
    // Adds a value built by the function under test to the fixture's m_made list and returns it.
    // It is called only after a successful call, when the output pointer holds a new value.
    FLEvalValue* keep(FLEvalValue* value)
    {
        m_made.push_back(value);
        return value;
    }
};

TEST_F(FLValueConversionsTest, RangesTakeTheirFlagsFromTheBoundsGiven)
{
    FLEvalValue* range = nullptr;
    FLEvalValue* upper = loose(FLEvalKind::Number);
    upper->amount = 500;
    ASSERT_EQ(MakeRange(m_pool, nullptr, upper, 10, range), 0u);
    keep(range);
    // The bit that marks the lower bound as included stays set although there is no lower bound,
    // so code reading the flags must look at NoLowerBound first.
    EXPECT_EQ(range->flags, FLRangeFlag::NoLowerBound | FLRangeFlag::LowerIncluded);
    EXPECT_EQ(range->lower->kind, FLEvalKind::Number) << "an absent bound holds the other's default";
    EXPECT_EQ(range->elementKind, FLEvalKind::Number);

    FLEvalValue* nullDate = loose(FLEvalKind::Date);
    nullDate->date = FLNullDateTimeWord;
    FLEvalValue* someDate = loose(FLEvalKind::Date);
    someDate->date = 10;
    // The flags passed in claim two real bounds. MakeRange looks at the values as well and adds
    // NoLowerBound itself when it meets the null date.
    ASSERT_EQ(MakeRange(m_pool, nullDate, someDate, FLRangeFlag::Closed, range), 0u);
    keep(range);
    EXPECT_EQ(range->flags, FLRangeFlag::NoLowerBound | FLRangeFlag::Closed) << "a null date counts as absent";

    // With neither bound given there is no value from which the kind of the range could be taken.
    EXPECT_EQ(MakeRange(m_pool, nullptr, nullptr, 12, range), FormulaError::BadFormulaCode);
    FLEvalValue* integer = loose(FLEvalKind::Integer);
    // Integer values work as arithmetic operands and array elements, but not as the bound of a
    // range.
    EXPECT_EQ(MakeRange(m_pool, integer, nullptr, 7, range), FormulaError::BadFormulaCode);
    FLEvalValue* text = loose(FLEvalKind::String);
    FLEvalValue* amount = loose(FLEvalKind::Number);
    // Both bounds must be of one kind; text and a number are not converted to fit.
    EXPECT_EQ(MakeRange(m_pool, text, amount, 3, range), FormulaError::BadFormulaCode);
}

TEST_F(FLValueConversionsTest, ArraysCheckEveryElement)
{
    FLEvalValue* values[2] = {loose(FLEvalKind::Integer), loose(FLEvalKind::Integer)};
    FLEvalValue* array = nullptr;
    ASSERT_EQ(MakeArray(m_pool, FLType::NumberArray, values, 2, array), 0u);
    keep(array);
    // The element kind follows the values, not the declared type: a NumberArray built from
    // Integers stays an array of Integers.
    EXPECT_EQ(array->elementKind, FLEvalKind::Integer);
    EXPECT_EQ(array->count, 2);

    FLEvalValue* mixed[2] = {loose(FLEvalKind::Number), loose(FLEvalKind::String)};
    // Read after both values are made, because making them can change the number of free ones. The
    // failing call must then give back exactly two, including the Number that was acceptable by
    // itself.
    const size_t freeBefore = m_pool.getFreeCount();
    EXPECT_EQ(MakeArray(m_pool, FLType::NumberArray, mixed, 2, array), FormulaError::BadFormulaCode);
    EXPECT_EQ(m_pool.getFreeCount(), freeBefore + 2) << "the elements are freed with the failure";
    FLEvalValue* one[1] = {loose(FLEvalKind::Number)};
    // The type passed in must be an array type; String is refused whatever the elements are.
    EXPECT_EQ(MakeArray(m_pool, FLType::String, one, 1, array), FormulaError::BadFormulaCode);
}

TEST_F(FLValueConversionsTest, DateRangesBecomeDateTimeRangesByWhetherTheirBoundsAreIncluded)
{
    struct Case {
        uint8_t flags;
        uint32_t lowerTime;
        uint32_t upperTime;
    };
    // Times are chosen so that a whole day is either in or out. An included lower day starts at
    // second 0 and an included upper day ends at 86399. For an excluded bound it is the other way
    // round: a range that excludes day 100 starts after its last second, and one that excludes day
    // 200 stops before its first. A missing lower bound keeps a null time.
    const Case cases[] = {
        {FLRangeFlag::Closed, 0, 86399},
        {0, 86399, 0},
        {FLRangeFlag::NoLowerBound | FLRangeFlag::UpperIncluded, FLNullDateTimeWord, 86399},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.flags));
        FLEvalValue* lower = loose(FLEvalKind::Date);
        FLEvalValue* upper = loose(FLEvalKind::Date);
        lower->date = (c.flags & FLRangeFlag::NoLowerBound) ? FLNullDateTimeWord : 100;
        upper->date = 200;
        // The local variable hides the fixture's range() method from its own initialiser on, so
        // this-> is needed to reach the method.
        FLEvalValue* range = this->range(lower, upper, c.flags);
        ASSERT_EQ(ConvertValue(m_pool, opDateRangeToDateTimeRange, *range), 0u);
        EXPECT_EQ(range->elementKind, FLEvalKind::DateTime);
        EXPECT_EQ(range->lower->time, c.lowerTime);
        EXPECT_EQ(range->upper->time, c.upperTime);
    }
    FLEvalValue* day = date(FLNullDateTimeWord);
    ASSERT_EQ(ConvertValue(m_pool, opDateToDateTimeEnd, *day), 0u);
    EXPECT_EQ(day->time, FLNullDateTimeWord) << "a null date gives a null date-time";
    FLEvalValue* amounts = numberArray({1, 2});
    ASSERT_EQ(ConvertValue(m_pool, opNumberArrayToCurrencyArray, *amounts), 0u);
    // The kind is kept twice, on the array and on its elements, and the conversion has to change
    // both or they would disagree.
    EXPECT_EQ(amounts->elementKind, FLEvalKind::Currency);
    EXPECT_EQ(amounts->elements[1]->kind, FLEvalKind::Currency);
    EXPECT_EQ(ConvertValue(m_pool, opNumberToCurrency, *string(u"1")), FormulaError::BadFormulaCode);
}

TEST_F(FLValueConversionsTest, OneValueRanges)
{
    FLEvalValue* slot = loose(FLEvalKind::String);
    slot->text = u"a";
    // The slot is passed by reference and points to the new range afterwards, so keep() must come
    // after this call to record the range and not the old string.
    ASSERT_EQ(MakeRangeFromValue(m_pool, slot), 0u);
    keep(slot);
    EXPECT_EQ(slot->kind, FLEvalKind::Range);
    EXPECT_EQ(slot->flags, FLRangeFlag::Closed);
    EXPECT_EQ(slot->upper->text, u"a");
    // The bounds must be two separate values. If both pointers led to one, changing or freeing one
    // bound would affect the other.
    EXPECT_NE(slot->lower, slot->upper);

    FLEvalValue* array = numberArray({1, 2});
    // The array is converted in place: it stays the same object while its elements become ranges,
    // so the second one, 2, now has a lower bound of 200 hundredths.
    ASSERT_EQ(MakeRangeArrayFromArray(m_pool, *array), 0u);
    EXPECT_EQ(array->elementKind, FLEvalKind::Range);
    EXPECT_EQ(array->elementRangeKind, FLEvalKind::Number);
    EXPECT_EQ(array->elements[1]->lower->amount, 200);
}

} // namespace
