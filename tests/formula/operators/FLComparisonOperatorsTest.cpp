// Comparisons: rounding before numbers compare, strings by the locale
// without trailing spaces, like patterns, values and ranges with null
// dates, ranges with ranges, and membership in arrays.
#include "formula/operators/FLComparisonOperators.h"

#include "formula/operators/FLArithmeticOperators.h"
#include "formula/code/FLOpcode.h"
#include "formula/errors/FormulaErrorIds.h"
#include "tests/formula/operators/OperatorTestSupport.h"

using operatortest::OperatorTest;

namespace {

class FLComparisonOperatorsTest : public OperatorTest {
protected:
    // Returns the outcome of a comparison that is expected to succeed. The status is checked with
    // EXPECT_EQ because ASSERT_EQ cannot be used in a function that returns a value. Tests that
    // expect a refusal call ApplyComparison directly.
    bool relate(uint8_t opcode, FLEvalValue* left, FLEvalValue* right, bool caseSensitive = false)
    {
        bool result = false;
        EXPECT_EQ(ApplyComparison(m_pool, opcode, *left, *right, caseSensitive, result), 0u);
        return result;
    }
    // The bounds are stored exactly as passed, with no ordering or null handling, so a test can
    // build reversed ranges or ranges whose bounds are the null word.
    FLEvalValue* dateRange(uint32_t low, uint32_t high, uint8_t flags)
    {
        FLEvalValue* lower = loose(FLEvalKind::Date);
        FLEvalValue* upper = loose(FLEvalKind::Date);
        lower->date = low;
        upper->date = high;
        return range(lower, upper, flags);
    }
};

TEST_F(FLComparisonOperatorsTest, NumbersCompareAfterRoundingTo15Digits)
{
    // Dividing by 97 and multiplying back may leave the amount a few last bits away from 100, so
    // exact equality of doubles could fail where equality after rounding holds. Both steps write
    // into product, which carries the quotient into the multiplication.
    FLEvalValue* product = number(1);
    ASSERT_EQ(ApplyArithmetic(m_pool, opDivideNumber, *product, *number(97)), 0u);
    ASSERT_EQ(ApplyArithmetic(m_pool, opMultiplyNumber, *product, *number(97)), 0u);
    EXPECT_TRUE(relate(opEqualNumber, product, number(1)));
    EXPECT_TRUE(relate(opLessNumber, number(1), number(2)));
    EXPECT_FALSE(relate(opGreaterNumber, number(1), number(2)));
    // The Integer holds 3 while number(3) holds 300, so the comparison must bring both to one
    // scale before it can find them equal.
    FLEvalValue* three = make(FLEvalKind::Integer);
    three->integer = 3;
    EXPECT_TRUE(relate(opEqualNumber, three, number(3)));
}

TEST_F(FLComparisonOperatorsTest, StringRelations)
{
    struct Case {
        const char* what;
        uint8_t opcode;
        const char16_t* left;
        const char16_t* right;
        bool caseSensitive;
        bool expected;
    };
    // For "in" the left string is sought inside the right one; for "like" the pattern is on the
    // right. The C++ literal x\\* is the three characters x\*, which match a real star only. By
    // raw character codes "apple" would sort after "Banana", since 'a' is 97 and 'B' is 66, so
    // that row fails if the strings are compared by code. "aXbXc" against a*b*c needs both stars
    // to take in an X.
    const Case cases[] = {
        {"trailing spaces and case ignored", opEqualString, u"abc  ", u"ABC", false, true},
        {"case kept when sensitive", opEqualString, u"abc  ", u"ABC", true, false},
        {"less by the locale", opLessString, u"apple", u"Banana", false, true},
        {"in, exactly as written", opInString, u"ab", u"xaby", false, true},
        {"in keeps case", opInString, u"ab", u"xAby", false, false},
        {"like with a star", opLike, u"xyz", u"x*", false, true},
        {"like with an escaped star", opLike, u"x*", u"x\\*", false, true},
        {"escaped star is literal", opLike, u"xy", u"x\\*", false, false},
        {"like with question marks", opLike, u"abc", u"a?c", false, true},
        {"like matches the whole text", opLike, u"abcd", u"a?c", false, false},
        {"like ignores case", opLike, u"ABC", u"a*c", false, true},
        {"like keeps case when sensitive", opLike, u"ABC", u"a*c", true, false},
        {"star backtracks", opLike, u"aXbXc", u"a*b*c", false, true},
        {"starts with, ignoring case", opStartsWith, u"Hello", u"he", false, true},
        {"starts with, sensitive", opStartsWith, u"Hello", u"he", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(relate(c.opcode, string(c.left), string(c.right), c.caseSensitive), c.expected);
    }
}

TEST_F(FLComparisonOperatorsTest, ValuesAgainstRangesTreatNullDatesAsBelowEverything)
{
    const uint32_t first = 2451545; // a day number; the values only need to be ordered
    FLEvalValue* year = dateRange(first, first + 365, FLRangeFlag::Closed);
    EXPECT_TRUE(relate(opBelowDateRange, date(FLNullDateTimeWord), year));
    EXPECT_FALSE(relate(opInDateRange, date(FLNullDateTimeWord), year));
    EXPECT_FALSE(relate(opAboveDateRange, date(FLNullDateTimeWord), year));
    EXPECT_TRUE(relate(opInDateRange, date(first), year));
    // With just the upper bound included, the first day itself is outside the range.
    EXPECT_FALSE(relate(opInDateRange, date(first), dateRange(first, first + 365, FLRangeFlag::UpperIncluded)));
    // With the upper bound excluded, a value equal to it already counts as above the range.
    EXPECT_TRUE(relate(opAboveDateRange, date(first + 365), dateRange(first, first + 365, FLRangeFlag::LowerIncluded)));
    // The bounds are passed as first + 365 down to first. Without putting them in order, first + 3
    // would have to be at least the larger bound and could not match.
    EXPECT_TRUE(relate(opInDateRange, date(first + 3), dateRange(first + 365, first, FLRangeFlag::Closed)))
        << "a reversed range is normalised first";

    // A date range with neither bound holds just the null date. A real date is not inside it but
    // above it, so the three relations still give one clear answer for each value.
    FLEvalValue* unbounded = dateRange(FLNullDateTimeWord, FLNullDateTimeWord,
                                       FLRangeFlag::NoLowerBound | FLRangeFlag::NoUpperBound);
    EXPECT_TRUE(relate(opInDateRange, date(FLNullDateTimeWord), unbounded));
    EXPECT_FALSE(relate(opInDateRange, date(first), unbounded));
    EXPECT_TRUE(relate(opAboveDateRange, date(first), unbounded));
    EXPECT_FALSE(relate(opBelowDateRange, date(first), unbounded));

    // The stored upper amount of 0 has no meaning once the flag says there is no upper bound. If
    // it were read as a bound, 5 would fall outside.
    EXPECT_TRUE(relate(opInNumberRange, number(5), numberRange(5, 0, FLRangeFlag::NoUpperBound | FLRangeFlag::Closed)));
}

TEST_F(FLComparisonOperatorsTest, RangesCompareWithRanges)
{
    EXPECT_TRUE(relate(opEqualNumber, numberRange(1, 5, 3), numberRange(1, 5, 3)));
    // Equal bounds are not enough for equality: these two ranges differ in their flags alone.
    EXPECT_FALSE(relate(opEqualNumber, numberRange(1, 5, 3), numberRange(1, 5, 2)));
    EXPECT_TRUE(relate(opBelowNumberRange, numberRange(1, 5, 3), numberRange(1, 5, 1)))
        << "on equal lower bounds the one that includes its bound is lower";
    EXPECT_TRUE(relate(opBelowNumberRange, numberRange(0, 5, FLRangeFlag::NoLowerBound | 1), numberRange(1, 5, 3)));
    // Both ranges start at 1, so the upper end decides: a missing upper bound ranks above 9,
    // although the amount stored for it is 0.
    EXPECT_TRUE(relate(opAboveNumberRange, numberRange(1, 0, FLRangeFlag::NoUpperBound | 2), numberRange(1, 9, 3)));
    // relate() expects success, so the refusal is checked by a direct call. This opcode wants a
    // single value on the left, and a range there is bad code even when both ranges are the same.
    bool result = false;
    EXPECT_EQ(ApplyComparison(m_pool, opInNumberRange, *numberRange(1, 5, 3), *numberRange(1, 5, 3), false, result),
              FormulaError::BadFormulaCode);
}

TEST_F(FLComparisonOperatorsTest, MembershipTestsEveryElementUntilOneHolds)
{
    EXPECT_TRUE(relate(opInNumberArray, number(2), numberArray({1, 2, 3})));
    EXPECT_FALSE(relate(opInNumberArray, number(5), numberArray({1, 2, 3})));
    // An empty array is a valid operand: the answer is false with status 0, not an error.
    EXPECT_FALSE(relate(opInNumberArray, number(5), numberArray({})));

    // An array of ranges names two kinds: its elements are ranges, and the bounds of those ranges
    // are numbers. Both are set here by hand because the array is built without MakeArray.
    FLEvalValue* ranges = make(FLEvalKind::Array, 2);
    ranges->elementKind = FLEvalKind::Range;
    ranges->elementRangeKind = FLEvalKind::Number;
    for (uint16_t i = 0; i < 2; ++i) {
        FLEvalValue* lower = loose(FLEvalKind::Number);
        FLEvalValue* upper = loose(FLEvalKind::Number);
        // Amounts are hundredths, so the two elements cover 0 to 5 and 10 to 15. The value 12 is
        // found only in the second, which shows that the search goes on after a miss, and 7 falls
        // in the gap. Neither value touches a bound, so whether the bounds are included does not
        // matter.
        lower->amount = 1000.0 * i;
        upper->amount = 1000.0 * i + 500;
        FLEvalValue* element = loose(FLEvalKind::Range);
        element->elementKind = FLEvalKind::Number;
        element->lower = lower;
        element->upper = upper;
        ranges->elements[i] = element;
    }
    EXPECT_TRUE(relate(opInNumberRangeArray, number(12), ranges));
    EXPECT_FALSE(relate(opInNumberRangeArray, number(7), ranges));

    bool result = false;
    // A string is not converted to match number elements, even when its text reads as one of them.
    EXPECT_EQ(ApplyComparison(m_pool, opInNumberArray, *string(u"2"), *numberArray({2}), false, result),
              FormulaError::BadFormulaCode);
}

} // namespace
