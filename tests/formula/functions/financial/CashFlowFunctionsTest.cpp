// Effect, Nominal, CumIPMT, CumPRINC, FVSchedule, ISPMT, DollarDE,
// DollarFR, XNPV and XIRR: edge cases and argument checks.
#include "tests/formula/functions/financial/FinancialCallFixture.h"
#include "tests/formula/functions/financial/FinancialFunctionNumbers.h"

namespace {

using namespace financialtest;

// Checks the cash-flow functions in two ways: tables that pair a call with its expected value or
// error, and direct runs whose results feed later calls. A value row may end with its own
// tolerance, while an error row gives the code, the message and, for a rejected argument, its
// position counted from 1. DaysOf turns plain years into the date arrays that the dated functions
// take. The tests pass nothing to one another, so their order does not matter.
class CashFlowFunctionsTest : public FinancialTableTest {};

// Maps years to the day numbers of their 1 January, keeping order and duplicates, so a caller can
// pass equal or backward dates on purpose. 2001 has 365 days, so DaysOf({2001, 2002}) spans
// exactly one 365-day year and expected values can be worked out by hand.
std::vector<int32_t> DaysOf(std::initializer_list<int32_t> years)
{
    std::vector<int32_t> days;
    for (int32_t year : years)
        days.push_back(DateToDayNumber(static_cast<int16_t>(year), 1, 1));
    return days;
}

TEST_F(CashFlowFunctionsTest, EdgeCases)
{
    // Effect's tolerance is 5e-7 because its expected value is rounded to six places. DollarDE
    // reads the .02 of 1.02 as 2 sixteenths, giving 1 + 2/16 = 1.125. The XNPV row discounts 110
    // over one whole year to 100, which cancels the -100, so XIRR on the same flows must find 0.1.
    // With both flows on one date no rate changes their sum of 10, and the expected answer is 0.
    checkValues({
        {"Effect(0.0525, 4)", Effect, {Num(0.0525), Num(4)}, 0.053543, 5e-7},
        {"Effect floors its periods", Effect, {Num(0.0525), Num(4.9)}, 0.053543, 5e-7},
        {"CumIPMT with payments at the start of the first period", CumIPMT,
         {Num(0.01), Num(12), Num(1000), Num(1), Num(1), Num(1)}, 0, 1e-9},
        {"FVSchedule", FVSchedule, {Num(1), Numbers({0.09, 0.11, 0.1})}, 1.09 * 1.11 * 1.1},
        {"FVSchedule of no rates", FVSchedule, {Num(250), Numbers({})}, 250},
        {"ISPMT", ISPMT, {Num(0.1), Num(1), Num(4), Num(1000)}, 1000 * 0.1 * (0.25 - 1)},
        {"DollarDE(1.02, 16)", DollarDE, {Num(1.02), Num(16)}, 1.125},
        {"DollarFR(1.125, 16)", DollarFR, {Num(1.125), Num(16)}, 1.02},
        {"DollarDE keeps the sign", DollarDE, {Num(-1.02), Num(16)}, -1.125},
        {"DollarFR of nothing", DollarFR, {Num(0), Num(3)}, 0},
        {"XNPV", XNPV, {Num(0.1), Numbers({-100, 110}), Dates(DaysOf({2001, 2002}))}, -100 + 110 / 1.1},
        {"XIRR on one date", XIRR, {Numbers({-100, 110}), Dates(DaysOf({2001, 2001}))}, 0},
        {"XIRR", XIRR, {Numbers({-100, 110}), Dates(DaysOf({2001, 2002}))}, 0.1, 1e-7},
    });
}

TEST_F(CashFlowFunctionsTest, NominalUndoesEffectAndTheLoanSplitsIntoInterestAndPrincipal)
{
    const Outcome effect = run(Effect, {Num(0.0525), Num(4)});
    // Takes the unrounded result of Effect, which is why the round trip can be held to 1e-12 where
    // the table above allows 5e-7.
    const Outcome nominal = run(Nominal, {Num(effect.value), Num(4)});
    EXPECT_NEAR(nominal.value, 0.0525, 1e-12);

    const double rate = 0.09 / 12, periods = 360, pv = 125000;
    // Pmt returns money paid out as a negative number for a positive loan, so the sign is turned
    // to get a payment of about 1005.78.
    const double payment = -run(Pmt, {Num(rate), Num(periods), Num(pv)}).value;
    const Outcome interest = run(CumIPMT, {Num(rate), Num(periods), Num(pv), Num(1), Num(periods), Num(0)});
    const Outcome principal = run(CumPRINC, {Num(rate), Num(periods), Num(pv), Num(1), Num(periods), Num(0)});
    ASSERT_TRUE(interest.succeeded && principal.succeeded);
    // Over the full term the payments repay the loan and its interest, so the interest is 360
    // payments less 125000. Both totals are negative because they are paid out.
    EXPECT_NEAR(interest.value, -(periods * payment - pv), 1e-6);
    EXPECT_NEAR(principal.value, -pv, 1e-6);
}

TEST_F(CashFlowFunctionsTest, ArgumentErrors)
{
    const Argument values = Numbers({-100, 60, 60});
    // CumPRINC with start 3 and end 2 blames the end, argument 5, not the start. A rate of 1e-17
    // is positive and passes the range check, but 1 + 1e-17 is exactly 1 in a double, so that row
    // ends in Overflow. An argument of the wrong kind gives BadCode with no position. In the last
    // XIRR row the flows balance only at 1 + rate = 0.000001, and the search is expected to give
    // up.
    checkErrors({
        {"Effect rate", Effect, {Num(0), Num(4)}, ArgumentError, OutOfRange(1, u"Effect"), 1},
        {"Nominal periods", Nominal, {Num(0.05), Num(0.5)}, ArgumentError, OutOfRange(2, u"Nominal"), 2},
        {"CumIPMT rate", CumIPMT, {Num(0), Num(12), Num(100), Num(1), Num(2), Num(0)}, ArgumentError,
         OutOfRange(1, u"CumIPMT"), 1},
        {"CumPRINC periods", CumPRINC, {Num(0.01), Num(0.9), Num(100), Num(1), Num(2), Num(0)}, ArgumentError,
         OutOfRange(2, u"CumPRINC"), 2},
        {"CumIPMT present value", CumIPMT, {Num(0.01), Num(12), Num(0), Num(1), Num(2), Num(0)}, ArgumentError,
         OutOfRange(3, u"CumIPMT"), 3},
        {"CumIPMT start", CumIPMT, {Num(0.01), Num(12), Num(100), Num(0), Num(2), Num(0)}, ArgumentError,
         OutOfRange(4, u"CumIPMT"), 4},
        {"CumPRINC start after end", CumPRINC, {Num(0.01), Num(12), Num(100), Num(3), Num(2), Num(0)}, ArgumentError,
         OutOfRange(5, u"CumPRINC"), 5},
        {"CumPRINC end past the periods", CumPRINC, {Num(0.01), Num(12), Num(100), Num(3), Num(13), Num(0)},
         ArgumentError, OutOfRange(5, u"CumPRINC"), 5},
        {"CumIPMT growth lost to rounding", CumIPMT, {Num(1e-17), Num(12), Num(100), Num(1), Num(2), Num(0)},
         Overflow, OverflowText},
        {"FVSchedule of a number", FVSchedule, {Num(1), Num(0.05)}, BadCode, BadCodeText},
        {"ISPMT periods", ISPMT, {Num(0.1), Num(1), Num(0), Num(1000)}, ArgumentError, OutOfRange(3, u"ISPMT"), 3},
        {"DollarDE fraction", DollarDE, {Num(0), Num(0.5)}, ArgumentError, OutOfRange(2, u"DollarDE"), 2},
        {"XNPV rate", XNPV, {Num(0), values, Dates(DaysOf({2001, 2002, 2003}))}, ArgumentError,
         OutOfRange(1, u"XNPV"), 1},
        {"XNPV dates of numbers", XNPV, {Num(0.1), values, values}, BadCode, BadCodeText},
        {"XNPV sizes", XNPV, {Num(0.1), values, Dates(DaysOf({2001, 2002}))}, SizesDiffer,
         u"The size of the arrays must be the same."},
        {"XNPV date before the first", XNPV, {Num(0.1), values, Dates(DaysOf({2001, 2000, 2003}))}, ArgumentError,
         OutOfRange(3, u"XNPV"), 3},
        {"XIRR values of a number", XIRR, {Num(1), Dates(DaysOf({2001}))}, BadCode, BadCodeText},
        {"XIRR sizes", XIRR, {values, Dates(DaysOf({2001}))}, SizesDiffer, u"The size of the arrays must be the same."},
        {"XIRR date before the first", XIRR, {values, Dates(DaysOf({2001, 2000, 2003}))}, ArgumentError,
         OutOfRange(2, u"XIRR"), 2},
        {"XIRR one sign", XIRR, {Numbers({100, 60}), Dates(DaysOf({2001, 2002}))}, BothSignsError,
         NeedsBothSigns(u"XIRR")},
        {"XIRR no values", XIRR, {Numbers({}), Dates({})}, BothSignsError, NeedsBothSigns(u"XIRR")},
        {"XIRR without a root", XIRR, {Numbers({-100, 0.0001}), Dates(DaysOf({2001, 2002}))}, NoConvergence,
         NoConvergenceText},
    });
}

} // namespace
