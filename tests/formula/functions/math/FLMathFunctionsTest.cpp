// The math and rounding functions: remainders with the sign of x, floor
// against truncation, the elementary functions and their errors, Roman
// numerals in all five forms, and decimal rounding with its bias and its
// 15-digit pre-rounding.
#include "tests/formula/functions/BuiltInCallFixture.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using builtintest::BuiltInCallTest;

// Calls the built-in math functions by numeric id through the fixture's run and checks value, kind
// and error of each result. A successful call returns a result object, while a failed one returns
// null and leaves its code, message and source range in the fixture, so each failure test looks at
// the null first and the error next. Most tests walk a small table of inputs. The last two check
// which ids the function lookup knows and how wrong argument counts are reported.
constexpr uint16_t Remainder = 13, Abs = 14, Int = 15, Sgn = 16, Sin = 18, Atn = 21, Sqr = 22, Exp = 23, Log = 24,
                   Roman = 26, Round = 86, Truncate = 87;

// The helpers are for calls expected to succeed and compare in ordinary units. The raw amount of a
// result is held in hundredths: rounding 1.005 to two places gives 1.01 here but an amount of 101.
class FLMathFunctionsTest : public BuiltInCallTest {
protected:
    // The result of f(x) or f(x, y) as a true value.
    double value1(uint16_t id, double x) { return trueValue(run(id, {number(x)})); }
    double value2(uint16_t id, double x, double y) { return trueValue(run(id, {number(x), number(y)})); }
};

// The remainder belongs to a quotient cut toward zero: 7 / -2 is cut to -3, and 7 - (-3 * -2)
// leaves 1. Int goes down and Truncate goes toward zero, so -2.7 becomes -3 with one and -2 with
// the other.
TEST_F(FLMathFunctionsTest, ArithmeticFollowsTheSignRules)
{
    struct Case {
        uint16_t id;
        double x, y;
        double expected;
    };
    const Case cases[] = {
        {Remainder, 7, -2, 1},  {Remainder, -7, 2, -1}, {Remainder, 7.5, 2, 1.5}, {Remainder, 6, 3, 0},
        {Abs, -2.5, 0, 2.5},    {Int, -1.5, 0, -2},     {Int, -2.7, 0, -3},       {Int, 2.7, 0, 2},
        {Sgn, -0.01, 0, -1},    {Sgn, 0, 0, 0},         {Sgn, 42, 0, 1},          {Truncate, -2.7, 0, -2},
    };
    for (const Case& item : cases) {
        // Only Remainder takes two arguments. The y of 0 in the other rows is a filler and is
        // never passed on, as a second argument would change the call.
        const double got = item.id == Remainder ? value2(item.id, item.x, item.y) : value1(item.id, item.x);
        EXPECT_DOUBLE_EQ(got, item.expected) << "function " << item.id << " of " << item.x;
    }
}

// Looks at the kind and the raw field, which the comparisons by true value would hide. Each result
// is checked for null first, since the lines after it read through the pointer.
TEST_F(FLMathFunctionsTest, ResultsKeepTheKindOfTheArgument)
{
    FLEvalValue* result = run(Abs, {currency(-3.25)});
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->kind, FLEvalKind::Currency);
    EXPECT_EQ(result->amount, 325);
    result = run(Remainder, {integer(-7), integer(2)});
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->kind, FLEvalKind::Integer);
    EXPECT_EQ(result->integer, -1);
    // Sgn is the exception: a currency argument gives a plain number. Its -1 is held as -100
    // hundredths.
    result = run(Sgn, {currency(-3)});
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->kind, FLEvalKind::Number);
    EXPECT_EQ(result->amount, -100);
}

// A division by zero concerns the call as a whole, so the error range runs from the start to the
// end of the call and does not point at the divisor.
TEST_F(FLMathFunctionsTest, RemainderByZeroFails)
{
    EXPECT_EQ(run(Remainder, {number(5), number(0)}), nullptr);
    EXPECT_EQ(errorCode(), 29314u);
    EXPECT_EQ(error()->getStart(), builtintest::CallStart);
    EXPECT_EQ(error()->getEnd(), builtintest::CallEnd);
}

// Results that are irrational or rest on a rounded constant are compared within 1e-12, while the
// root of 6.25 is exactly 2.5 and gets the stricter check.
TEST_F(FLMathFunctionsTest, ElementaryFunctionsAndTheirErrors)
{
    EXPECT_NEAR(value1(Sin, M_PI / 2), 1, 1e-12);
    EXPECT_NEAR(value1(Atn, 1), M_PI / 4, 1e-12);
    EXPECT_DOUBLE_EQ(value1(Sqr, 6.25), 2.5);
    EXPECT_NEAR(value1(Exp, 1), M_E, 1e-12);
    EXPECT_NEAR(value1(Log, M_E), 1, 1e-12);
    struct Case {
        uint16_t id;
        double x;
        uint32_t error;
    };
    // Zero and negative arguments of Log share one error. The exponential of 1000 overflows, as a
    // double ends near e to the power 709.78.
    const Case failures[] = {{Sqr, -1, 29350}, {Log, 0, 29349}, {Log, -3, 29349}, {Exp, 1000, 29313}};
    for (const Case& item : failures) {
        EXPECT_EQ(run(item.id, {number(item.x)}), nullptr);
        EXPECT_EQ(errorCode(), item.error) << "function " << item.id << " of " << item.x;
    }
    // Text is not converted to a number even when it reads as one. The code is the same as for a
    // wrong number of arguments.
    EXPECT_EQ(run(Sqr, {string(u"4")}), nullptr);
    EXPECT_EQ(errorCode(), 29331u);
}

// Higher forms allow wider subtractions and so shorter numerals. 1999 in form 1 is M LM VL IV, or
// 1000 + 950 + 45 + 4, and in form 4 it is M IM, or 1000 + 999.
TEST_F(FLMathFunctionsTest, RomanNumeralsInEveryForm)
{
    struct Case {
        double n;
        double form;
        const char16_t* expected;
    };
    // Zero gives an empty text, not an error. Fractions are cut off in both arguments: 12.9 is
    // written as 12, and form 2.7 acts as form 2, where 99 is IC.
    const Case cases[] = {
        {0, 0, u""},        {4, 0, u"IV"},       {1999, 0, u"MCMXCIX"}, {3999, 0, u"MMMCMXCIX"},
        {1999, 1, u"MLMVLIV"}, {1999, 2, u"MXMIX"}, {1999, 3, u"MVMIV"},  {1999, 4, u"MIM"},
        {499, 4, u"ID"},    {499, 0, u"CDXCIX"}, {45, 1, u"VL"},        {45, 0, u"XLV"},
        {12.9, 0, u"XII"},  {99, 2.7, u"IC"},
    };
    for (const Case& item : cases) {
        FLEvalValue* result = run(Roman, {number(item.n), number(item.form)});
        ASSERT_NE(result, nullptr) << item.n;
        EXPECT_EQ(result->text, CString(item.expected)) << item.n << " form " << item.form;
    }
    // The form may be left out. 1666 uses every symbol once, from M down to I, without any
    // subtraction.
    FLEvalValue* plain = run(Roman, {number(1666)});
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->text, CString(u"MDCLXVI"));
}

// The cases lie just outside the limits: numbers may run from 0 to 3999 and forms from 0 to 4.
TEST_F(FLMathFunctionsTest, RomanNamesTheArgumentOutOfRange)
{
    struct Case {
        double n, form;
        uint16_t argument;
    };
    const Case cases[] = {{4000, 0, 1}, {-1, 0, 1}, {10, 5, 2}, {10, -1, 2}};
    for (const Case& item : cases) {
        EXPECT_EQ(run(Roman, {number(item.n), number(item.form)}), nullptr);
        EXPECT_EQ(errorCode(), 29355u);
        const CString expected = CString(u"Argument #") + (item.argument == 1 ? u"1" : u"2") + u" of 'Roman' is out of range.";
        EXPECT_EQ(errorMessage(), expected);
        // Here the error points at the offending argument and not at the whole call: the first
        // argument starts at position 10, the second at 20.
        EXPECT_EQ(error()->getStart(), 10u * item.argument);
    }
}

TEST_F(FLMathFunctionsTest, RoundingToDecimalPlaces)
{
    struct Case {
        uint16_t id;
        double x;
        double places;
        double expected;
    };
    const Case cases[] = {
        {Round, 1.005, 2, 1.01},     {Round, 2.5, 0, 3},        {Round, -2.5, 0, -3},
        {Round, 1234, -2, 1200},     {Round, 2.345, 10, 2.345}, {Round, 5e19, -20, 100000000000000000000.0},
        {Round, 0.125, 2, 0.13},     {Round, -0.125, 2, -0.13}, {Truncate, 0.29 * 100, 0, 29},
        {Truncate, 1.239, 2, 1.23},  {Truncate, -1.239, 2, -1.23}, {Truncate, 1299, -2, 1200},
    };
    for (const Case& item : cases)
        EXPECT_DOUBLE_EQ(value2(item.id, item.x, item.places), item.expected)
            << "function " << item.id << " of " << item.x << ", " << item.places;
    // Leaving out the places means zero places.
    EXPECT_DOUBLE_EQ(value1(Round, 2.5), 3);
    EXPECT_DOUBLE_EQ(value1(Truncate, 0.29 * 100), 29);
    EXPECT_EQ(run(Round, {number(1.005), number(2)})->amount, 101) << "held exactly in hundredths";
}

// The rounding cases above accept 10 and -20, so 11 and -21 are the first whole values beyond each
// end. A fractional count of 1.5 is refused, unlike the fractional form of Roman, which is cut
// off.
TEST_F(FLMathFunctionsTest, DecimalPlacesOutsideTheirRangeFail)
{
    for (uint16_t id : {Round, Truncate}) {
        for (double places : {11.0, -21.0, 1.5}) {
            EXPECT_EQ(run(id, {number(3), number(places)}), nullptr);
            EXPECT_EQ(errorCode(), 29324u) << "function " << id << " places " << places;
        }
    }
}

// Works in both directions: a listed id without an implementation fails, and so does an
// implemented id that is not listed. A function added to these families therefore needs its id
// here as well.
TEST_F(FLMathFunctionsTest, TheFamiliesImplementTheirIdsAndNoOthers)
{
    std::vector<uint16_t> expected = {9, 10, 11, 12, 13, 14, 15, 16, 26, 82, 83, 84, 86, 87, 176, 230, 321, 322, 323};
    for (uint16_t id = 18; id <= 24; ++id)
        expected.push_back(id);
    for (uint16_t id = 88; id <= 101; ++id)
        expected.push_back(id);
    for (uint16_t id : {152, 153, 154, 155, 156, 157, 164, 165, 166, 167, 168, 169, 170, 171, 172, 173, 174, 175,
                        177, 178, 180, 181, 182, 183})
        expected.push_back(id);
    // Ids from 400 upward are not looked at. Gaps inside the ranges, such as 17, 25, 85 and 179,
    // must yield null.
    for (uint16_t id = 0; id < 400; ++id) {
        const bool ours = std::find(expected.begin(), expected.end(), id) != expected.end();
        EXPECT_EQ(FindMathStringFunction(id) != nullptr, ours) << "function " << id;
    }
}

// Covers too few, too many and no arguments at all. Round accepts one or two, so it takes three to
// exceed its limit.
TEST_F(FLMathFunctionsTest, ACallWithTheWrongNumberOfArgumentsIsBadCode)
{
    EXPECT_EQ(run(Remainder, {number(5)}), nullptr);
    EXPECT_EQ(errorCode(), 29331u);
    EXPECT_EQ(run(Round, {number(5), number(1), number(1)}), nullptr);
    EXPECT_EQ(errorCode(), 29331u);
    EXPECT_EQ(run(Sgn, {}), nullptr);
    EXPECT_EQ(errorCode(), 29331u);
}

} // namespace
