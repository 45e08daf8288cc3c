// The array and range functions: summaries with their size errors and a
// spread that survives a large common offset, extremes of arrays and
// ranges, counts of date and time ranges, and the bound tests.
#include "tests/formula/functions/BuiltInCallFixture.h"

#include "formula/functions/arrays/FLArraySummaries.h"
#include "report/formulas/FLFormulaInterface.h"

#include <cmath>

namespace {

using builtintest::BuiltInCallTest;

// Runs the array and range functions by id on values built by the fixture's helpers, and reads
// back either the result or the error code and message. Numbers and currency are held in
// hundredths, so most checks go through trueValue, while a direct look at amount sees 325 for
// 3.25. A range end given as null is missing, and the flags say which ends are included. String
// comparisons take their case rule from the environment passed to run.
constexpr uint16_t HasLowerBound = 88, HasUpperBound = 89, IncludesLowerBound = 90, IncludesUpperBound = 91,
                   Sum = 92, Average = 93, StdDev = 94, PopulationStdDev = 95, Variance = 96,
                   PopulationVariance = 97, Maximum = 98, Minimum = 99, Count = 100, DistinctCount = 101,
                   UBound = 176;

// An environment that only answers the case-sensitivity question.
class CaseEnvironment : public FLFormulaInterface {
public:
    explicit CaseEnvironment(bool caseSensitive) : m_caseSensitive(caseSensitive) {}
    bool isCaseSensitive() override { return m_caseSensitive; }

private:
    bool m_caseSensitive;
};

class FLArrayFunctionsTest : public BuiltInCallTest {
protected:
    double summary(uint16_t id, std::initializer_list<double> xs) { return trueValue(run(id, {numbers(xs)})); }
    // The ends are day numbers, so adding 1 to one moves it by a day.
    FLEvalValue* dateRange(uint32_t lower, uint32_t upper, uint8_t flags = FLRangeFlag::Closed)
    {
        return range(FLEvalKind::Date, date(lower), date(upper), flags);
    }
    FLEvalValue* numberRange(FLEvalValue* lower, FLEvalValue* upper, uint8_t flags = FLRangeFlag::Closed)
    {
        return range(FLEvalKind::Number, lower, upper, flags);
    }
    // A null or non-Boolean result also gives false, but the checks inside have then already
    // failed the test, so EXPECT_FALSE cannot pass on it unnoticed.
    bool booleanOf(FLEvalValue* result)
    {
        EXPECT_NE(result, nullptr);
        EXPECT_EQ(result ? result->kind : 0, FLEvalKind::Boolean);
        return result && result->boolean != 0;
    }
};

TEST_F(FLArrayFunctionsTest, SummariesOfNumbers)
{
    EXPECT_DOUBLE_EQ(summary(Sum, {1, 2, 3, 4}), 10);
    // An empty array has a sum, 0, unlike the other summaries, which need at least one element.
    EXPECT_DOUBLE_EQ(summary(Sum, {}), 0);
    EXPECT_DOUBLE_EQ(summary(Average, {1, 2, 3, 4}), 2.5);
    // The mean is 2.5 and the squared deviations 2.25, 0.25, 0.25 and 2.25 add up to 5; the sample
    // form divides by 3, the population form by 4, giving 1.25.
    EXPECT_NEAR(summary(Variance, {1, 2, 3, 4}), 5.0 / 3, 1e-12);
    EXPECT_DOUBLE_EQ(summary(PopulationVariance, {1, 2, 3, 4}), 1.25);
    EXPECT_NEAR(summary(StdDev, {1, 2, 3, 4}), std::sqrt(5.0 / 3), 1e-12);
    EXPECT_DOUBLE_EQ(summary(PopulationStdDev, {1, 2, 3, 4}), std::sqrt(1.25));
    // One element is enough for the population forms, as they divide by the count and not by the
    // count less one.
    EXPECT_DOUBLE_EQ(summary(PopulationVariance, {7}), 0);
    EXPECT_DOUBLE_EQ(summary(PopulationStdDev, {7}), 0);
    EXPECT_DOUBLE_EQ(summary(Variance, {5, 5, 5}), 0);
}

TEST_F(FLArrayFunctionsTest, SpreadSurvivesALargeCommonOffset)
{
    // 1e9 + {4, 7, 13, 16}: sample variance 30, population variance 22.5.
    const double offset = 1e9;
    struct Case {
        uint16_t id;
        double expected;
    };
    const Case cases[] = {{Variance, 30}, {PopulationVariance, 22.5}, {StdDev, std::sqrt(30.0)},
                          {PopulationStdDev, std::sqrt(22.5)}};
    for (const Case& item : cases) {
        // The mean is the offset plus 10, so the deviations are -6, -3, 3 and 6 and their squares
        // add up to 90: 30 over 3, 22.5 over 4. Subtracting sums of squares instead would work
        // with numbers near 4e18, where neighbouring doubles lie 512 apart, and the 90 would be
        // lost.
        const double got = summary(item.id, {offset + 4, offset + 7, offset + 13, offset + 16});
        EXPECT_NEAR(got, item.expected, 1e-6) << "function " << item.id;
    }
    // Nearly equal values never give a negative spread.
    const double same[] = {1e9 + 0.1, 1e9 + 0.1, 1e9 + 0.1};
    // Even a tiny negative variance would turn the standard deviation into NaN. Both settings of
    // the flag are tried.
    EXPECT_GE(VarianceOf(same, 3, false), 0);
    EXPECT_GE(VarianceOf(same, 3, true), 0);
}

TEST_F(FLArrayFunctionsTest, TooFewElementsNameTheLeastSize)
{
    struct Case {
        uint16_t id;
        bool oneElement;
        const char16_t* message;
    };
    // The sample forms divide by the count less one and so need two elements; Variance is tried
    // with one and with none to show that the message names the same limit for both.
    const Case cases[] = {
        {Average, false, u"The size of the array must be greater than 0"},
        {Maximum, false, u"The size of the array must be greater than 0"},
        {Minimum, false, u"The size of the array must be greater than 0"},
        {PopulationVariance, false, u"The size of the array must be greater than 0"},
        {PopulationStdDev, false, u"The size of the array must be greater than 0"},
        {Variance, true, u"The size of the array must be greater than 1"},
        {StdDev, true, u"The size of the array must be greater than 1"},
        {Variance, false, u"The size of the array must be greater than 1"},
    };
    for (const Case& item : cases) {
        EXPECT_EQ(run(item.id, {item.oneElement ? numbers({3}) : numbers({})}), nullptr);
        EXPECT_EQ(errorCode(), 29364u) << "function " << item.id;
        EXPECT_EQ(errorMessage(), CString(item.message)) << "function " << item.id;
    }
}

TEST_F(FLArrayFunctionsTest, SummariesKeepTheElementKind)
{
    // A sum has the kind of its elements: 1.25 and 2 in Currency give 325 hundredths, still
    // Currency.
    FLEvalValue* sum = run(Sum, {array(FLEvalKind::Currency, {currency(1.25), currency(2)})});
    ASSERT_NE(sum, nullptr);
    EXPECT_EQ(sum->kind, FLEvalKind::Currency);
    EXPECT_EQ(sum->amount, 325);
    // A variance is a plain Number even when the elements are Currency.
    FLEvalValue* variance = run(Variance, {array(FLEvalKind::Currency, {currency(1), currency(3)})});
    ASSERT_NE(variance, nullptr);
    EXPECT_EQ(variance->kind, FLEvalKind::Number);
    // An array of strings and a single number fail with the same code, so neither a wrong element
    // kind nor a value that is no array is summed.
    EXPECT_EQ(run(Sum, {strings({u"a"})}), nullptr);
    EXPECT_EQ(errorCode(), 29331u);
    EXPECT_EQ(run(Sum, {number(3)}), nullptr);
    EXPECT_EQ(errorCode(), 29331u);
}

TEST_F(FLArrayFunctionsTest, ExtremesOfArraysAndRanges)
{
    // The 9 occurs twice and the -2 checks that the search does not start from 0.
    EXPECT_DOUBLE_EQ(trueValue(run(Maximum, {numbers({3, 9, -2, 9})})), 9);
    EXPECT_DOUBLE_EQ(trueValue(run(Minimum, {numbers({3, 9, -2, 9})})), -2);
    EXPECT_DOUBLE_EQ(trueValue(run(Maximum, {numberRange(number(1), number(5))})), 5);
    EXPECT_DOUBLE_EQ(trueValue(run(Minimum, {numberRange(number(1), number(5))})), 1);
    // A reversed range is normalised first.
    EXPECT_DOUBLE_EQ(trueValue(run(Maximum, {numberRange(number(8), number(2))})), 8);
    // upFrom 1 has no upper end: the default of the kind stands in.
    EXPECT_DOUBLE_EQ(trueValue(run(Maximum, {numberRange(number(1), nullptr)})), 0);
    // The extreme of dates is a date again, read from the date member and not from amount.
    FLEvalValue* latest = run(Maximum, {array(FLEvalKind::Date, {date(10), date(30), date(20)})});
    ASSERT_NE(latest, nullptr);
    EXPECT_EQ(latest->kind, FLEvalKind::Date);
    EXPECT_EQ(latest->date, 30u);
    // For an array of ranges the answer is the highest upper end, a number, and not the range that
    // has it.
    FLEvalValue* widest = run(Maximum, {array(FLEvalKind::Range, {numberRange(number(1), number(4)),
                                                                  numberRange(number(2), number(9))})});
    EXPECT_DOUBLE_EQ(trueValue(widest), 9);
}

TEST_F(FLArrayFunctionsTest, TiesOfStringsKeepTheEarlierElement)
{
    CaseEnvironment caseless(false);
    // Without regard to case the two strings are equal, so only their order can decide; the
    // swapped array below must then give the other spelling.
    FLEvalValue* first = run(Maximum, {strings({u"b", u"B"})}, &caseless);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text, CString(u"b"));
    first = run(Maximum, {strings({u"B", u"b"})}, &caseless);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text, CString(u"B"));
    FLEvalValue* distinct = run(DistinctCount, {strings({u"b", u"B", u"a", u"b"})}, &caseless);
    // The strings b, B and b fall together, which leaves that one and a.
    EXPECT_DOUBLE_EQ(trueValue(distinct), 2);
    CaseEnvironment exact(true);
    distinct = run(DistinctCount, {strings({u"b", u"B", u"a", u"b"})}, &exact);
    // With case regarded, b, B and a are three values and only the second b is a repeat.
    EXPECT_DOUBLE_EQ(trueValue(distinct), 3);
}

TEST_F(FLArrayFunctionsTest, CountsOfArraysAndOfDateAndTimeRanges)
{
    constexpr uint32_t jan1 = 2451544; // 2000-01-01
    // The ends are 30 days apart and both count, which makes 31; each excluded end takes one away,
    // giving 30 and then 29 below.
    EXPECT_DOUBLE_EQ(trueValue(run(Count, {dateRange(jan1, jan1 + 30)})), 31);
    EXPECT_DOUBLE_EQ(trueValue(run(Count, {dateRange(jan1, jan1 + 30, FLRangeFlag::UpperIncluded)})), 30);
    EXPECT_DOUBLE_EQ(trueValue(run(Count, {dateRange(jan1, jan1 + 30, 0)})), 29);
    // Two equal ends, both excluded, would come to 0 + 1 - 2 = -1, which is held at 0.
    EXPECT_DOUBLE_EQ(trueValue(run(Count, {dateRange(jan1, jan1, 0)})), 0) << "never negative";
    EXPECT_DOUBLE_EQ(trueValue(run(DistinctCount, {dateRange(jan1, jan1 + 30)})), 31);
    // The range runs from 23:00 past midnight to 01:00: 3600 seconds on each side and one more for
    // the included end. It is not swapped as a reversed number range would be.
    EXPECT_DOUBLE_EQ(trueValue(run(Count, {range(FLEvalKind::Time, time(23 * 3600), time(3600), FLRangeFlag::Closed)})),
                     7201);
    // Times count in seconds: 59 apart with both ends included makes 60.
    EXPECT_DOUBLE_EQ(trueValue(run(Count, {range(FLEvalKind::Time, time(3600), time(3600 + 59), FLRangeFlag::Closed)})),
                     60);
    // A range with a missing end has no finite count and answers 0 without an error.
    EXPECT_DOUBLE_EQ(trueValue(run(Count, {range(FLEvalKind::Date, nullptr, date(jan1), FLRangeFlag::Closed)})), 0);
    // Only date and time ranges are counted here; a number range is an argument error.
    EXPECT_EQ(run(Count, {numberRange(number(1), number(5))}), nullptr);
    EXPECT_EQ(errorCode(), 29331u);
    EXPECT_DOUBLE_EQ(trueValue(run(Count, {numbers({1, 1, 2})})), 3);
    // The last number is the next double after 1 and must count as equal to it, leaving 1 and 2.
    EXPECT_DOUBLE_EQ(trueValue(run(DistinctCount, {numbers({1, 1, 2, 1.0000000000000002})})), 2);
    EXPECT_DOUBLE_EQ(trueValue(run(DistinctCount, {numbers({})})), 0);
    // The upper bound equals the number of elements, so indexes start at 1.
    EXPECT_DOUBLE_EQ(trueValue(run(UBound, {strings({u"a", u"b", u"c"})})), 3);
}

TEST_F(FLArrayFunctionsTest, BoundTestsOfRangesAndArraysOfRanges)
{
    // A null end is what makes a bound missing; the flags stay Closed in both of these calls.
    EXPECT_FALSE(booleanOf(run(HasLowerBound, {numberRange(nullptr, number(5))})));
    EXPECT_TRUE(booleanOf(run(HasUpperBound, {numberRange(nullptr, number(5))})));
    EXPECT_FALSE(booleanOf(run(IncludesUpperBound, {numberRange(number(1), number(5), FLRangeFlag::LowerIncluded)})));
    EXPECT_TRUE(booleanOf(run(IncludesLowerBound, {numberRange(number(1), number(5), FLRangeFlag::LowerIncluded)})));
    // Reversed: the included upper end 5 becomes the lower one, the included 9 the upper one.
    EXPECT_TRUE(booleanOf(run(IncludesLowerBound, {numberRange(number(9), number(5), FLRangeFlag::UpperIncluded)})));
    // The same reversed range with the other flag: the included 9 becomes the upper end, so the
    // lower end 5 is excluded.
    EXPECT_FALSE(booleanOf(run(IncludesLowerBound, {numberRange(number(9), number(5), FLRangeFlag::LowerIncluded)})));
    // An empty array of ranges answers true to both questions, as it holds no range that could say
    // otherwise.
    EXPECT_TRUE(booleanOf(run(IncludesLowerBound, {array(FLEvalKind::Range, {})})));
    EXPECT_TRUE(booleanOf(run(HasLowerBound, {array(FLEvalKind::Range, {})})));
    // One range without a lower end is enough to leave the whole array without one.
    EXPECT_FALSE(booleanOf(run(HasLowerBound, {array(FLEvalKind::Range, {numberRange(number(1), number(2)),
                                                                         numberRange(nullptr, number(2))})})));
    // The lowest lower end decides: 1 (excluded) beats 3 (included).
    EXPECT_FALSE(booleanOf(run(IncludesLowerBound,
                               {array(FLEvalKind::Range, {numberRange(number(3), number(4)),
                                                          numberRange(number(1), number(2), FLRangeFlag::UpperIncluded)})})));
    // The highest upper end decides, a missing one highest of all.
    EXPECT_FALSE(booleanOf(run(IncludesUpperBound,
                               {array(FLEvalKind::Range, {numberRange(number(3), number(4)),
                                                          numberRange(number(1), nullptr)})})));
    // An array must hold ranges, and a single value must be a range; a number fails either way.
    EXPECT_EQ(run(HasLowerBound, {numbers({1})}), nullptr);
    EXPECT_EQ(errorCode(), 29331u);
    EXPECT_EQ(run(IncludesUpperBound, {number(1)}), nullptr);
    EXPECT_EQ(errorCode(), 29331u);
}

} // namespace
