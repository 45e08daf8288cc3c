// Ranges of one field: normalisation, intersection and union written back
// as the plainest range, the conversion for date-time columns, and the
// engine operators and values of a range.
#include "data/ranges/FieldRange.h"

#include "data/ranges/FieldRangeTree.h"
#include "tests/data/ranges/RangeTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace Op = FieldRangeOperator;
using V = FieldRangeValue;

// Shorthand for a numeric bound. The flag says whether the bound itself belongs to the range: as a
// lower end num(5) is written "[5" and num(5, false) is written "(5".
V num(double value, bool inclusive = true)
{
    return V::ofNumber(value, inclusive);
}

// Two ranges of orders.a, each an operator with its values, and the texts expected from combining
// them. An empty result differs from no result: a = 1 and a = 2 intersect to "{orders.a} in {}",
// while null expects intersect or unite to return false.
struct CombineCase {
    int32_t firstOp;
    std::vector<V> firstValues;
    int32_t secondOp;
    std::vector<V> secondValues;
    // The result of each; none: the two do not combine; "always" for a
    // union holding for every value.
    const char* intersection;
    const char* unionOf;
    // Lists keep the order the two were combined in.
    bool ordered = false;
};

// The table is local to the function, so its values are built at the first call and not during
// static initialisation. Later calls return the same vector.
const std::vector<CombineCase>& combineCases()
{
    static const std::vector<CombineCase> cases = {
        {Op::EqualTo, {num(1)}, Op::EqualTo, {num(1)}, "{orders.a} = 1", "{orders.a} = 1"},
        {Op::EqualTo, {num(1)}, Op::EqualTo, {num(2)}, "{orders.a} in {}", "{orders.a} in {1, 2}"},
        {Op::GreaterThan, {num(5)}, Op::LessThan, {num(10)}, "{orders.a} in {(5 to 10)}", "{orders.a} is not null"},
        {Op::GreaterOrEqual, {num(5)}, Op::LessOrEqual, {num(5)}, "{orders.a} = 5", "{orders.a} is not null"},
        {Op::GreaterThan, {num(5)}, Op::LessThan, {num(5)}, "{orders.a} in {}", "{orders.a} <> 5"},
        {Op::Between, {num(1), num(5)}, Op::Between, {num(5, false), num(9)}, "{orders.a} in {}",
            "{orders.a} in {[1 to 9]}"},
        {Op::Between, {num(1), num(5, false)}, Op::Between, {num(5, false), num(9)}, "{orders.a} in {}",
            "{orders.a} in {[1 to 5), (5 to 9]}"},
        {Op::OneOf, {num(1), num(2), num(3)}, Op::NotEqualTo, {num(2)}, "{orders.a} in {1, 3}",
            "{orders.a} is not null"},
        {Op::NotEqualTo, {num(1)}, Op::NotEqualTo, {num(2)}, "{orders.a} not in {1, 2}", "{orders.a} is not null"},
        {Op::NotBetween, {num(1), num(5)}, Op::NotBetween, {num(3), num(8)}, "{orders.a} not in {[1 to 8]}",
            "{orders.a} not in {[3 to 5]}"},
        {Op::NotEqualTo, {num(1)}, Op::LessThan, {num(3)}, "{orders.a} in {(-inf to 1), (1 to 3)}",
            "{orders.a} is not null"},
        {Op::LessThan, {num(1)}, Op::GreaterThan, {num(1)}, "{orders.a} in {}", "{orders.a} <> 1"},
        {Op::IsNull, {}, Op::IsNotNull, {}, "{orders.a} in {}", "always"},
        {Op::IsNull, {}, Op::EqualTo, {num(4)}, "{orders.a} in {}", nullptr},
        {Op::IsNotNull, {}, Op::EqualTo, {num(4)}, "{orders.a} = 4", "{orders.a} is not null"},
        {Op::EqualTo, {V::ofString(u"x")}, Op::EqualTo, {num(4)}, nullptr, nullptr},
        {Op::OneOf, {V::ofString(u"x"), V::ofString(u"y")}, Op::NotEqualTo, {V::ofString(u"y")}, "{orders.a} = \"x\"",
            "{orders.a} is not null"},
        // Which text sorts first is the collation's: ranges of texts stay apart.
        {Op::GreaterThan, {V::ofString(u"a")}, Op::LessThan, {V::ofString(u"B")}, nullptr, nullptr},
        {Op::EqualTo, {V::ofString(u"m")}, Op::LessThan, {V::ofString(u"z")}, nullptr, nullptr},
        {Op::StartsWith, {V::ofString(u"ab"), V::ofString(u"ab")}, Op::StartsWith,
            {V::ofString(u"cd"), V::ofString(u"cd")}, nullptr, "{orders.a} starts with {\"ab\", \"cd\"}", true},
        {Op::NotLike, {V::ofString(u"a*"), V::ofString(u"a*")}, Op::NotLike, {V::ofString(u"b?"), V::ofString(u"b?")},
            "{orders.a} not like {\"a*\", \"b?\"}", nullptr, true},
    };
    return cases;
}

class FieldRangeTest : public rangetest::RangeTest {
protected:
    // Open ends written as infinities, so that a case can say them.
    static std::string text(const FieldRange& range)
    {
        std::string written = DescribeFieldRange(range);
        // A range without a lower end is described as "( to 1)" and becomes "(-inf to 1)".
        // Searching again from the front ends, because the replacement no longer contains "( to".
        for (size_t at = written.find("( to"); at != std::string::npos; at = written.find("( to"))
            written.replace(at, 4, "(-inf to");
        return written;
    }
};

TEST_F(FieldRangeTest, RangesOfOneFieldIntersectAndUniteIntoThePlainestRange)
{
    for (const CombineCase& example : combineCases()) {
        const FieldRange first(a, example.firstOp, example.firstValues);
        const FieldRange second(a, example.secondOp, example.secondValues);
        const std::string name = text(first) + " / " + text(second);
        for (const bool swapped : {false, true}) {
            // Exchanging the operands of an ordered case would exchange the list as well: "ab"
            // with "cd" gives {"ab", "cd"}, the other way round {"cd", "ab"}, and the expected
            // text has only the first.
            if (swapped && example.ordered)
                continue;
            // intersect writes its result into the range it is called on, so it works on a copy
            // and the originals stay intact for the union and the swapped run.
            FieldRange both = swapped ? second : first;
            const bool combined = both.intersect(swapped ? first : second);
            EXPECT_EQ(combined, example.intersection != nullptr) << name;
            // Both conditions are needed: a null expectation must not reach a comparison with a
            // std::string, and after a refused intersection there is no result to read.
            if (example.intersection && combined) {
                EXPECT_EQ(text(both), example.intersection) << name << (swapped ? " swapped" : "");
            }
            // A refused intersection must leave its left operand alone. The ranges themselves are
            // compared here, not their texts.
            if (!combined) {
                EXPECT_EQ(both, swapped ? second : first) << "a range that does not combine is unchanged";
            }

            // A fresh copy, since the intersection above may have narrowed the first one.
            FieldRange either = swapped ? second : first;
            // Set by unite when even a null value passes, as for "is null" or "is not null". The
            // union of a > 5 and a < 10 takes in every number but no null, so it stays a range,
            // "is not null".
            bool always = false;
            const bool united = either.unite(swapped ? first : second, always);
            EXPECT_EQ(united, example.unionOf != nullptr) << name;
            if (example.unionOf && united) {
                EXPECT_EQ(always ? std::string("always") : text(either), example.unionOf)
                    << name << (swapped ? " swapped" : "");
            }
        }
    }
}

// Operator and value are the same on both sides, so the field alone is the reason for the refusal.
TEST_F(FieldRangeTest, RangesOfTwoFieldsNeverCombine)
{
    FieldRange first(a, Op::EqualTo, {num(1)});
    bool always = false;
    EXPECT_FALSE(first.intersect(FieldRange(b, Op::EqualTo, {num(1)})));
    EXPECT_FALSE(first.unite(FieldRange(b, Op::EqualTo, {num(1)}), always));
    // A comparison with another field is kept as it is.
    FieldRange withField(a, Op::LessThan, {V::ofField(b)});
    // The bound here is the field b, whose value differs from record to record, so it cannot be
    // ordered against the constant 3.
    EXPECT_FALSE(withField.intersect(FieldRange(a, Op::LessThan, {num(3)})));
}

TEST_F(FieldRangeTest, NormalisationOrdersPairsExceptOnTimeFields)
{
    // The values are read in pairs: 9 to an open 2, 1 to 3, and the first pair again. Exchanging
    // the ends takes each inclusive flag along, giving (2 to 9]. The pairs keep their order and
    // stay separate although they overlap.
    FieldRange backwards(a, Op::InRanges, {num(9), num(2, false), num(1), num(3), num(9), num(2, false)});
    backwards.normalise();
    EXPECT_EQ(text(backwards), "{orders.a} in {(2 to 9], [1 to 3]}") << "each pair in order, the repeated one gone";

    // From 22:00 to 02:00 the range runs past midnight. Exchanging its ends would turn the night
    // into the day between 02:00 and 22:00.
    FieldRange night(t, Op::Between, {V::ofTime(22 * 3600), V::ofTime(2 * 3600)});
    night.normalise();
    EXPECT_EQ(text(night), "{orders.t} in {[#22:00:00# to #02:00:00#]}");

    // Once the repeated 4 is dropped one value is left, and the list operator gives way to the one
    // for a single value.
    FieldRange one(a, Op::NoneOf, {num(4), num(4)});
    one.normalise();
    EXPECT_EQ(one.getOperator(), Op::NotEqualTo);
    // One pattern is given as two equal texts, as in the combine cases, so this list holds a
    // single pattern and its operator becomes Like.
    FieldRange pattern(s, Op::LikeOneOf, {V::ofString(u"a*"), V::ofString(u"a*")});
    pattern.normalise();
    EXPECT_EQ(pattern.getOperator(), Op::Like);
}

TEST_F(FieldRangeTest, WellFormedRangesHaveTheValuesOfTheirOperator)
{
    // InRanges needs whole pairs, so four values pass and three do not. The operators 0 and 28 are
    // refused with no values at all, though IsNull is well formed that way.
    const struct {
        int32_t op;
        size_t values;
        bool wellFormed;
    } cases[] = {{Op::EqualTo, 1, true}, {Op::EqualTo, 2, false}, {Op::Between, 2, true}, {Op::Between, 3, false},
        {Op::InRanges, 4, true}, {Op::InRanges, 3, false}, {Op::OneOf, 3, true}, {Op::IsNull, 0, true},
        {Op::IsNull, 1, false}, {0, 0, false}, {28, 0, false}};
    for (const auto& example : cases) {
        // The same number is repeated as often as the case asks, because only the count matters
        // here. The range is checked as constructed, without normalise.
        const FieldRange range(a, example.op, std::vector<V>(example.values, num(1)));
        EXPECT_EQ(range.isWellFormed(), example.wellFormed) << example.op << " with " << example.values;
    }
}

// A day covers its own midnight up to, but not including, the next one. Hence "<= day" becomes "<
// day + 1" and "> day" becomes ">= day + 1"; keeping the day itself as the bound would misplace
// the records within that day. A range of plain numbers comes back unchanged.
TEST_F(FieldRangeTest, DatesBecomeTheirDaysSpanOfDateTimes)
{
    const uint32_t day = 2459000;
    // Midnight at the start of day d, as a date-time bound.
    const auto at = [](uint32_t d, bool inclusive) { return V::ofDateTime(d, 0, inclusive); };
    const struct {
        FieldRange range;
        FieldRange converted;
    } cases[] = {
        {FieldRange(a, Op::EqualTo, {V::ofDate(day)}),
            FieldRange(a, Op::Between, {at(day, true), at(day + 1, false)})},
        {FieldRange(a, Op::OneOf, {V::ofDate(day), V::ofDate(day + 5)}),
            FieldRange(a, Op::InRanges, {at(day, true), at(day + 1, false), at(day + 5, true), at(day + 6, false)})},
        {FieldRange(a, Op::LessOrEqual, {V::ofDate(day)}), FieldRange(a, Op::LessThan, {at(day + 1, false)})},
        {FieldRange(a, Op::GreaterThan, {V::ofDate(day)}), FieldRange(a, Op::GreaterOrEqual, {at(day + 1, true)})},
        {FieldRange(a, Op::Between, {V::ofDate(day), V::ofDate(day + 2)}),
            FieldRange(a, Op::Between, {at(day, true), at(day + 3, false)})},
        {FieldRange(a, Op::EqualTo, {num(3)}), FieldRange(a, Op::EqualTo, {num(3)})},
    };
    for (const auto& example : cases)
        EXPECT_EQ(text(example.range.convertedForDateTime()), text(example.converted)) << text(example.range);
}

TEST_F(FieldRangeTest, EachRangeOperatorHasItsEngineOperatorAndValueShape)
{
    using Shape = EngineValueShape;
    // Both columns are literal numbers, so a renumbering on either side fails here. The two
    // numberings differ: range operators 4 and 5 are engine operators 5 and 4. Several range
    // operators share an engine operator, such as 1, 7, 9 and 11, so the value shape has to be
    // consulted as well.
    const struct {
        int32_t rangeOp;
        int32_t engineOp;
        Shape shape;
    } table[] = {{1, 1, Shape::Singles}, {2, 2, Shape::Singles}, {3, 3, Shape::Singles}, {4, 5, Shape::Singles},
        {5, 4, Shape::Singles}, {6, 6, Shape::Singles}, {7, 1, Shape::Ranges}, {8, 2, Shape::Ranges},
        {9, 1, Shape::Singles}, {10, 2, Shape::Singles}, {11, 1, Shape::Ranges}, {12, 2, Shape::Ranges},
        {21, 7, Shape::Ranges}, {23, 7, Shape::Ranges}, {22, 8, Shape::Ranges}, {24, 8, Shape::Ranges},
        {17, 9, Shape::Ranges}, {19, 9, Shape::Ranges}, {18, 10, Shape::Ranges}, {20, 10, Shape::Ranges},
        {26, 11, Shape::None}, {27, 12, Shape::None}, {13, 1, Shape::None}, {25, 1, Shape::None}};
    for (const auto& row : table) {
        EXPECT_EQ(EngineOperatorOf(row.rangeOp), row.engineOp) << row.rangeOp;
        EXPECT_EQ(EngineValueShapeOf(row.rangeOp), row.shape) << row.rangeOp;
    }
}

} // namespace
