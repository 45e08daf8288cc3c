// Negation, intersection and union of conditions on one field: the codes
// and bounds that "not", "and" and "or" give.
#include "data/ranges/FieldRange.h"

#include "tests/data/ranges/RangeTestSupport.h"

#include <gtest/gtest.h>

namespace {

namespace Op = FieldRangeOperator;
using V = FieldRangeValue;

V algebraNumber(double n, bool inclusive = true)
{
    return V::ofNumber(n, inclusive);
}

class FieldRangeAlgebraTest : public rangetest::RangeTest {
protected:
    FieldRange on(int32_t code, FieldValueList values, RDFieldDefinitionInterface* field = nullptr)
    {
        return FieldRange(field ? field : a, code, std::move(values));
    }
    // Both conditions are taken by value, so the shared examples stay intact although andWith and
    // orWith can write to both sides. Tests that need other flags, or need to look at the operands
    // afterwards, call those methods directly.
    static FieldRange joined(FieldRange x, FieldRange y, bool isAnd, bool& ok)
    {
        if (isAnd)
            x.andWith(y, false, false, ok);
        else
            x.orWith(y, false, ok);
        return x;
    }
};

// For an ordering code the bound's inclusive flag must flip together with the code: not (x < 5) is
// x >= 5, and negating again must restore the exclusive 5.
TEST_F(FieldRangeAlgebraTest, NegationSwapsEachCodeWithItsPartner)
{
    FieldRange less = on(Op::LessThan, {algebraNumber(5, false)});
    less.negate();
    EXPECT_EQ(less.getOperator(), Op::GreaterOrEqual);
    EXPECT_TRUE(less.getValues()[0].inclusive);
    less.negate();
    EXPECT_EQ(less.getOperator(), Op::LessThan);
    EXPECT_FALSE(less.getValues()[0].inclusive);
    FieldRange greater = on(Op::GreaterThan, {algebraNumber(5, false)});
    greater.negate();
    EXPECT_EQ(greater.getOperator(), Op::LessOrEqual);
    // Codes 3 to 6 are missing here because their partners are not neighbours: 3 pairs with 6 and
    // 4 with 5. The conditions carry no values, so negation must also work on an empty list. Only
    // the first element names std::pair, and the type of the others is deduced from it.
    for (const auto& [code, partner] : {std::pair{1, 2}, {7, 8}, {9, 10}, {11, 12}, {13, 14}, {15, 16}, {17, 18},
             {19, 20}, {21, 22}, {23, 24}}) {
        FieldRange range = on(code, {});
        range.negate();
        EXPECT_EQ(range.getOperator(), partner) << code;
        range.negate();
        EXPECT_EQ(range.getOperator(), code) << code;
    }
    // The negation of IsNull has no range code of its own and ends as Formula.
    FieldRange null = on(Op::IsNull, {});
    null.negate();
    EXPECT_EQ(null.getOperator(), Op::Formula);
}

TEST_F(FieldRangeAlgebraTest, AndAndOrGiveTheExactCondition)
{
    // A NotBetween result stores the gap that is left out, so its bounds have the opposite
    // inclusiveness: x < 1 or x > 9 excludes 1 to 9 with both ends, while x >= 9 or x <= 1
    // excludes only what lies strictly between. Cutting 3 to 4 out of 1 to 5 leaves two pairs, 1
    // up to but not including 3, and above 4 up to 5. A list cut down to one value becomes a pair:
    // 1 or 4, with x > 2, gives Between 4 and 4.
    const struct {
        const char* name;
        FieldRange x;
        FieldRange y;
        bool isAnd;
        int32_t code;
        FieldValueList values;
    } cases[] = {
        {"x >= 1 and x <= 9", on(6, {algebraNumber(1)}), on(5, {algebraNumber(9)}), true, Op::Between,
            {algebraNumber(1), algebraNumber(9)}},
        {"x > 1 and x < 9", on(4, {algebraNumber(1, false)}), on(3, {algebraNumber(9, false)}), true, Op::Between,
            {algebraNumber(1, false), algebraNumber(9, false)}},
        {"x = 1 or x = 2", on(1, {algebraNumber(1)}), on(1, {algebraNumber(2)}), false, Op::OneOf,
            {algebraNumber(1), algebraNumber(2)}},
        {"x = 1 or x in 5 to 7", on(1, {algebraNumber(1)}), on(7, {algebraNumber(5), algebraNumber(7)}), false,
            Op::InRanges, {algebraNumber(1), algebraNumber(1), algebraNumber(5), algebraNumber(7)}},
        {"x < 1 or x > 9", on(3, {algebraNumber(1, false)}), on(4, {algebraNumber(9, false)}), false, Op::NotBetween,
            {algebraNumber(1), algebraNumber(9)}},
        {"x >= 9 or x <= 1", on(6, {algebraNumber(9)}), on(5, {algebraNumber(1)}), false, Op::NotBetween,
            {algebraNumber(1, false), algebraNumber(9, false)}},
        {"x < 9 or x > 1: everything", on(3, {algebraNumber(9, false)}), on(4, {algebraNumber(1, false)}), false,
            Op::Formula, {}},
        {"x in 1 to 5 and not (x in 3 to 4)", on(7, {algebraNumber(1), algebraNumber(5)}),
            on(8, {algebraNumber(3), algebraNumber(4)}), true, Op::InRanges,
            {algebraNumber(1), algebraNumber(3, false), algebraNumber(4, false), algebraNumber(5)}},
        {"not (x in 3 to 4) and x in 1 to 5", on(8, {algebraNumber(3), algebraNumber(4)}),
            on(7, {algebraNumber(1), algebraNumber(5)}), true, Op::InRanges,
            {algebraNumber(1), algebraNumber(3, false), algebraNumber(4, false), algebraNumber(5)}},
        {"x <> 2 and x <> 5", on(2, {algebraNumber(2)}), on(2, {algebraNumber(5)}), true, Op::NotInRanges,
            {algebraNumber(2), algebraNumber(2), algebraNumber(5), algebraNumber(5)}},
        {"x = 5 and x = 6", on(1, {algebraNumber(5)}), on(1, {algebraNumber(6)}), true, Op::Formula, {}},
        {"x in [1, 4] and x > 2", on(9, {algebraNumber(1), algebraNumber(4)}), on(4, {algebraNumber(2, false)}), true,
            Op::Between, {algebraNumber(4), algebraNumber(4)}},
        {"any value and x = 3", on(0, {}), on(1, {algebraNumber(3)}), true, Op::EqualTo, {algebraNumber(3)}},
    };
    for (const auto& example : cases) {
        bool ok = true;
        const FieldRange result = joined(example.x, example.y, example.isAnd, ok);
        EXPECT_EQ(result.getOperator(), example.code) << example.name;
        EXPECT_EQ(result.getValues(), example.values) << example.name;
        // Formula stands both for a union that covers everything and for an intersection that is
        // empty, and in both cases ok must come back false. It starts as true, so the call has to
        // clear it.
        EXPECT_EQ(ok, example.code != Op::Formula) << example.name;
    }
}

// Each pattern fills two equal values, and joining keeps both copies, so two patterns give a list
// of four. Likes join under "or". Negated patterns join under "and", since starting with neither
// of two patterns is the same as starting with none of the list. Two different kinds of pattern
// have no common list code and end as Formula.
TEST_F(FieldRangeAlgebraTest, PatternsCombineOnlyAsListsOfPatterns)
{
    const V star = V::ofString(u"a*");
    const V question = V::ofString(u"?b");
    bool ok = false;
    FieldRange likes = joined(on(Op::Like, {star, star}, s), on(Op::Like, {question, question}, s), false, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(likes.getOperator(), Op::LikeOneOf);
    EXPECT_EQ(likes.getValues(), (FieldValueList{star, star, question, question}));
    FieldRange notStarts = joined(on(Op::NotStartsWith, {star, star}, s),
        on(Op::NotStartsWith, {question, question}, s), true, ok);
    EXPECT_EQ(notStarts.getOperator(), Op::StartsWithNoneOf);
    FieldRange mixed = joined(on(Op::Like, {star, star}, s), on(Op::StartsWith, {star, star}, s), false, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(mixed.getOperator(), Op::Formula);
}

// The two conditions would meet as 10:00 to 11:00 (36000 and 39600 seconds), yet andWith must
// refuse. After the refusal x still has its own operator and value.
TEST_F(FieldRangeAlgebraTest, ATimeFieldIsNeverIntersected)
{
    const V ten = V::ofTime(36000, true);
    const V eleven = V::ofTime(39600, true);
    bool ok = true;
    FieldRange x = on(Op::GreaterOrEqual, {ten}, t);
    FieldRange y = on(Op::LessOrEqual, {eleven}, t);
    x.andWith(y, false, true, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(x.getOperator(), Op::GreaterOrEqual);
    EXPECT_EQ(x.getValues(), (FieldValueList{ten}));
}

// With the second argument true, andWith does not compute the exact intersection: 1 to 9 and 20
// share nothing, yet the call succeeds and keeps the equality. The second half has the equality on
// the receiving side, so the choice follows the condition and not its position.
TEST_F(FieldRangeAlgebraTest, TheCheckKeepsTheMoreSelectivePositiveSide)
{
    bool ok = false;
    FieldRange between = on(Op::Between, {algebraNumber(1), algebraNumber(9)});
    FieldRange equal = on(Op::EqualTo, {algebraNumber(20)});
    between.andWith(equal, true, false, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(between.getOperator(), Op::EqualTo);
    EXPECT_EQ(between.getValues(), (FieldValueList{algebraNumber(20)}));
    FieldRange kept = on(Op::EqualTo, {algebraNumber(3)});
    FieldRange less = on(Op::LessThan, {algebraNumber(2, false)});
    kept.andWith(less, true, false, ok);
    EXPECT_EQ(kept.getOperator(), Op::EqualTo);
}

TEST_F(FieldRangeAlgebraTest, ConditionsOfTwoFieldsDoNotMeet)
{
    bool ok = true;
    FieldRange x = on(Op::EqualTo, {algebraNumber(1)});
    FieldRange y = on(Op::EqualTo, {algebraNumber(2)}, b);
    x.orWith(y, false, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(x.getOperator(), Op::EqualTo);
    // A condition without a field takes over the field of the other one. The other side is left as
    // AnyValue, so andWith also writes to its argument, and a caller that still needs it must keep
    // a copy.
    FieldRange unset(nullptr, Op::AnyValue);
    FieldRange z = on(Op::LessThan, {algebraNumber(4, false)});
    unset.andWith(z, false, false, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(unset.getField(), a);
    EXPECT_EQ(z.getOperator(), Op::AnyValue);
}

TEST_F(FieldRangeAlgebraTest, IntervalsAndSortingFollowTheCode)
{
    FieldRange pairs = on(Op::InRanges, {algebraNumber(5), algebraNumber(7), V::open(), algebraNumber(2)});
    // Sorting must move pairs as wholes and put an open lower end first, so the interval up to 2
    // comes before 5 to 7.
    pairs.sortValues();
    V lower;
    V upper;
    ASSERT_TRUE(pairs.getInterval(0, lower, upper));
    EXPECT_TRUE(lower.isOpen());
    EXPECT_EQ(upper, algebraNumber(2));
    FieldRange greater = on(Op::GreaterThan, {algebraNumber(3, false)});
    // A code with a single value still yields a full interval, here above 3 with an open upper
    // end. The result is asserted first because lower and upper still hold the previous interval.
    ASSERT_TRUE(greater.getInterval(0, lower, upper));
    EXPECT_EQ(lower, algebraNumber(3, false));
    EXPECT_TRUE(upper.isOpen());
    FieldRange reversed = on(Op::Between, {algebraNumber(9), algebraNumber(1)});
    reversed.fixReversedPairs();
    EXPECT_EQ(reversed.getValues(), (FieldValueList{algebraNumber(1), algebraNumber(9)}));
    // On a time field a reversed pair is meaningful: 80000 to 3600 seconds runs from 22:13:20 past
    // midnight to 01:00, so swapping the ends would select the rest of the day instead.
    FieldRange overnight = on(Op::Between, {V::ofTime(80000), V::ofTime(3600)}, t);
    overnight.fixReversedPairs();
    EXPECT_EQ(overnight.getValues()[0], V::ofTime(80000));
    // IsTrue stores no values, so getInterval has to supply the boolean bound from the code alone.
    FieldRange isTrue = on(Op::IsTrue, {});
    ASSERT_TRUE(isTrue.getInterval(0, lower, upper));
    EXPECT_EQ(lower, V::ofBoolean(true));
}

} // namespace
