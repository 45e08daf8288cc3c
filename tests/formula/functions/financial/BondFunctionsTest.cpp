// Price, Yield, Duration, MDuration and the odd-period functions: closed
// formulas where the Parts give them, the yield solved back to the price,
// and the argument checks in the order they are made.
#include "tests/formula/functions/financial/FinancialCallFixture.h"
#include "tests/formula/functions/financial/FinancialFunctionNumbers.h"

namespace {

using namespace financialtest;

// Tests bond pricing from three sides: fixed results, relations between functions, and errors. The
// first uses closed formulas or known decimals; the second feeds a computed price back into Yield
// and compares Duration with MDuration, so a fault in one function can show up as a mismatch with
// the other. Rates are fractions of 1, while prices and redemption are per 100 of face value. The
// error table depends on dates chosen so that a row breaks just the rule it is about, or breaks it
// first.
class BondFunctionsTest : public FinancialTableTest {};

TEST_F(BondFunctionsTest, EdgeCases)
{
    // With half-yearly coupons on 15 May and 15 November, settlement falls exactly midway through
    // a period when months count 30 days: 90 of 180 days. That keeps the expected formulas short.
    const Argument s = Day(2008, 2, 15), m = Day(2017, 11, 15);
    // A half-yearly coupon is 5.75 / 2 = 2.875. With one coupon left the discounting is simple,
    // not compound, and half a period's accrued interest of 1.4375 comes off the price. At yield 0
    // the 20 coupons and the redemption just add up. Duration then weighs payments at 0.5, 1.5 up
    // to 19.5 periods: 2.875 * 200 + 100 * 19.5 = 2525, over 157.5 paid and 2 periods a year,
    // gives 2525 / 315. MDuration is equal because its divisor is 1. The odd-period rows have six
    // decimals, hence 5e-7.
    checkValues({
        {"Price with one coupon left, on a coupon date", Price,
         {Day(2017, 5, 15), m, Num(0.0575), Num(0.065), Num(100), Num(2), Num(0)}, 102.875 / 1.0325},
        {"Price with one coupon left inside its period", Price,
         {Day(2017, 8, 15), m, Num(0.0575), Num(0.065), Num(100), Num(2), Num(0)},
         102.875 / (1 + 0.5 * 0.065 / 2) - 2.875 * 0.5},
        {"Price at yield 0", Price, {s, m, Num(0.0575), Num(0), Num(100), Num(2), Num(0)}, 20 * 2.875 + 100 - 1.4375},
        {"Yield with one coupon left", Yield, {Day(2017, 8, 15), m, Num(0.0575), Num(101), Num(100), Num(2), Num(0)},
         ((0.02875 + 1) - 1.01 - 0.5 * 0.02875) / (0.5 * 0.02875 + 1.01) * 2 / 0.5},
        {"Duration at yield 0", Duration, {s, m, Num(0.0575), Num(0), Num(2), Num(0)}, 2525.0 / 315},
        {"MDuration at yield 0", MDuration, {s, m, Num(0.0575), Num(0), Num(2), Num(0)}, 2525.0 / 315},
        {"OddFPrice", OddFPrice,
         {Day(2008, 11, 11), Day(2021, 3, 1), Day(2008, 10, 15), Day(2009, 3, 1), Num(0.0785), Num(0.0625), Num(100),
          Num(2), Num(1)},
         113.597717, 5e-7},
        {"OddLPrice", OddLPrice,
         {Day(2008, 2, 7), Day(2008, 6, 15), Day(2007, 10, 15), Num(0.0375), Num(0.0405), Num(100), Num(2),
          Num(0)},
         99.878286, 5e-7},
    });
}

TEST_F(BondFunctionsTest, YieldFindsThePriceBackAndMDurationDividesByTheGrowth)
{
    const Argument s = Day(2008, 2, 15), m = Day(2017, 11, 15);
    // Day-count bases 0 to 4 and the three accepted frequencies are all combined, since both
    // change the period lengths that Price and Yield have to agree on.
    for (int basis = 0; basis <= 4; ++basis) {
        for (int frequency : {1, 2, 4}) {
            const Outcome price = run(Price, {s, m, Num(0.0575), Num(0.065), Num(100), Num(frequency), Num(basis)});
            // An ASSERT, because the price becomes an input of the next call and a failed one
            // would make the yield check meaningless.
            ASSERT_TRUE(price.succeeded);
            const Outcome yield =
                run(Yield, {s, m, Num(0.0575), Num(price.value), Num(100), Num(frequency), Num(basis)});
            ASSERT_TRUE(yield.succeeded);
            // Yield is found by iteration, so it is held to a tolerance and not to an exact match
            // with the rate that made the price.
            EXPECT_NEAR(yield.value, 0.065, 1e-7) << "basis " << basis << " frequency " << frequency;

            const Outcome d = run(Duration, {s, m, Num(0.0575), Num(0.065), Num(frequency), Num(basis)});
            const Outcome md = run(MDuration, {s, m, Num(0.0575), Num(0.065), Num(frequency), Num(basis)});
            ASSERT_TRUE(d.succeeded && md.succeeded);
            // The divisor is the growth over one coupon period, not one year: at frequency 2 it is
            // 1.0325, at frequency 4 it is 1.01625.
            EXPECT_DOUBLE_EQ(md.value, d.value / (1 + 0.065 / frequency));
        }
    }
}

TEST_F(BondFunctionsTest, OddLastPeriodsCountTheActualBasesAsActualActual)
{
    const Argument s = Day(2008, 2, 7), m = Day(2008, 6, 15), last = Day(2007, 10, 15);
    const Outcome actual = run(OddLPrice, {s, m, last, Num(0.0375), Num(0.0405), Num(100), Num(2), Num(1)});
    ASSERT_TRUE(actual.succeeded);
    for (int basis : {2, 3}) {
        // The results must be identical, not merely close: for an odd last period bases 2 and 3
        // have to count days just as basis 1 does.
        EXPECT_EQ(run(OddLPrice, {s, m, last, Num(0.0375), Num(0.0405), Num(100), Num(2), Num(basis)}).value,
                  actual.value);
    }
    // Basis 0 is the counter-check that the basis matters at all: from settlement to maturity it
    // counts 128 days, the calendar 129.
    const Outcome thirty = run(OddLPrice, {s, m, last, Num(0.0375), Num(0.0405), Num(100), Num(2), Num(0)});
    EXPECT_NE(thirty.value, actual.value);
}

TEST_F(BondFunctionsTest, ArgumentErrors)
{
    // The pair early and late lies at the start of the calendar. With one coupon a year on 1 June,
    // the coupon before 2 January of year 1 would fall in a year 0 that doesn't exist.
    const Argument s = Day(2008, 2, 15), m = Day(2017, 11, 15), early = Day(1, 1, 2), late = Day(5, 6, 1);
    // The first coupon f lies on the half-yearly schedule counted back from m; moving it to 20 May
    // is what makes the off-schedule row fail on argument 4.
    const Argument i = Day(2008, 1, 10), f = Day(2008, 5, 15);
    const std::u16string price = u"Price", yield = u"Yield", oddF = u"OddFPrice", oddFY = u"OddFYield",
                         oddL = u"OddLPrice", oddLY = u"OddLYield";
    // Dates must be strictly in order, so equal dates fail too, and the one that should be earlier
    // is blamed: issue on settlement names argument 3, first coupon on settlement names argument
    // 1. A schedule that leaves the calendar is reported against the frequency, though that value
    // is valid by itself; after 15 January 9999 a yearly coupon would need year 10000. Frequencies
    // other than 1, 2 and 4 are refused, 3 and 12 among them. The basis is optional, so most rows
    // leave it out.
    checkErrors({
        {"Price order", Price, {m, s, Num(0.05), Num(0.05), Num(100), Num(2)}, ArgumentError,
         MustBeEarlier(price, 1, 2), 1},
        {"Price rate", Price, {s, m, Num(-0.05), Num(0.05), Num(100), Num(2)}, ArgumentError, OutOfRange(3, price), 3},
        {"Price yield", Price, {s, m, Num(0.05), Num(-0.05), Num(100), Num(2)}, ArgumentError, OutOfRange(4, price),
         4},
        {"Price redemption", Price, {s, m, Num(0.05), Num(0.05), Num(0), Num(2)}, ArgumentError,
         OutOfRange(5, price), 5},
        {"Price frequency", Price, {s, m, Num(0.05), Num(0.05), Num(100), Num(3)}, ArgumentError,
         OutOfRange(6, price), 6},
        {"Price basis", Price, {s, m, Num(0.05), Num(0.05), Num(100), Num(2), Num(5)}, ArgumentError,
         OutOfRange(7, price), 7},
        {"Price before the calendar", Price, {early, late, Num(0.05), Num(0.05), Num(100), Num(1)}, ArgumentError,
         OutOfRange(6, price), 6},
        {"Yield price", Yield, {s, m, Num(0.05), Num(0), Num(100), Num(2)}, ArgumentError, OutOfRange(4, yield), 4},
        {"Yield frequency", Yield, {s, m, Num(0.05), Num(95), Num(100), Num(0)}, ArgumentError,
         OutOfRange(6, yield), 6},
        {"Yield basis", Yield, {s, m, Num(0.05), Num(95), Num(100), Num(2), Num(-1)}, ArgumentError,
         OutOfRange(7, yield), 7},
        {"Yield without a root", Yield, {s, m, Num(0.05), Num(1e300), Num(100), Num(1)}, MethodFailed,
         u"The numeric method failed.  Try different parameter values."},
        {"Duration coupon", Duration, {s, m, Num(-0.05), Num(0.05), Num(2)}, ArgumentError,
         OutOfRange(3, u"Duration"), 3},
        {"MDuration yield", MDuration, {s, m, Num(0.05), Num(-0.05), Num(2)}, ArgumentError,
         OutOfRange(4, u"MDuration"), 4},
        {"MDuration frequency", MDuration, {s, m, Num(0.05), Num(0.05), Num(5)}, ArgumentError,
         OutOfRange(5, u"MDuration"), 5},
        {"Duration basis", Duration, {s, m, Num(0.05), Num(0.05), Num(2), Num(6)}, ArgumentError,
         OutOfRange(6, u"Duration"), 6},
        {"Duration before the calendar", Duration, {early, late, Num(0.05), Num(0.05), Num(1)}, ArgumentError,
         OutOfRange(5, u"Duration"), 5},
        {"OddFPrice issue on settlement", OddFPrice, {s, m, s, f, Num(0.05), Num(0.05), Num(100), Num(2)},
         ArgumentError, MustBeEarlier(oddF, 3, 1), 3},
        {"OddFPrice first coupon on settlement", OddFPrice, {s, m, i, s, Num(0.05), Num(0.05), Num(100), Num(2)},
         ArgumentError, MustBeEarlier(oddF, 1, 4), 1},
        {"OddFYield first coupon on maturity", OddFYield, {s, m, i, m, Num(0.05), Num(95), Num(100), Num(2)},
         ArgumentError, MustBeEarlier(oddFY, 4, 2), 4},
        {"OddFPrice rate", OddFPrice, {s, m, i, f, Num(-0.05), Num(0.05), Num(100), Num(2)}, ArgumentError,
         OutOfRange(5, oddF), 5},
        {"OddFYield price", OddFYield, {s, m, i, f, Num(0.05), Num(-95), Num(100), Num(2)}, ArgumentError,
         OutOfRange(6, oddFY), 6},
        {"OddFPrice redemption", OddFPrice, {s, m, i, f, Num(0.05), Num(0.05), Num(0), Num(2)}, ArgumentError,
         OutOfRange(7, oddF), 7},
        {"OddFPrice frequency", OddFPrice, {s, m, i, f, Num(0.05), Num(0.05), Num(100), Num(3)}, ArgumentError,
         OutOfRange(8, oddF), 8},
        {"OddFPrice basis", OddFPrice, {s, m, i, f, Num(0.05), Num(0.05), Num(100), Num(2), Num(5)},
         ArgumentError, OutOfRange(9, oddF), 9},
        {"OddFPrice first coupon off the schedule", OddFPrice,
         {s, m, i, Day(2008, 5, 20), Num(0.05), Num(0.05), Num(100), Num(2)}, ArgumentError, OutOfRange(4, oddF), 4},
        {"OddFPrice before the calendar", OddFPrice,
         {Day(1, 3, 1), Day(9, 6, 1), early, late, Num(0.05), Num(0.05), Num(100), Num(1)}, ArgumentError,
         OutOfRange(8, oddF), 8},
        {"OddLPrice last interest on settlement", OddLPrice, {s, m, s, Num(0.05), Num(0.05), Num(100), Num(2)},
         ArgumentError, MustBeEarlier(oddL, 3, 1), 3},
        {"OddLYield maturity on settlement", OddLYield, {s, s, i, Num(0.05), Num(95), Num(100), Num(2)},
         ArgumentError, MustBeEarlier(oddLY, 1, 2), 1},
        {"OddLPrice rate", OddLPrice, {s, m, i, Num(-0.05), Num(0.05), Num(100), Num(2)}, ArgumentError,
         OutOfRange(4, oddL), 4},
        {"OddLYield price", OddLYield, {s, m, i, Num(0.05), Num(-1), Num(100), Num(2)}, ArgumentError,
         OutOfRange(5, oddLY), 5},
        {"OddLPrice redemption", OddLPrice, {s, m, i, Num(0.05), Num(0.05), Num(-100), Num(2)}, ArgumentError,
         OutOfRange(6, oddL), 6},
        {"OddLPrice frequency", OddLPrice, {s, m, i, Num(0.05), Num(0.05), Num(100), Num(12)}, ArgumentError,
         OutOfRange(7, oddL), 7},
        {"OddLPrice basis", OddLPrice, {s, m, i, Num(0.05), Num(0.05), Num(100), Num(2), Num(5)}, ArgumentError,
         OutOfRange(8, oddL), 8},
        {"OddLPrice past the calendar", OddLPrice,
         {Day(9999, 3, 1), Day(9999, 6, 1), Day(9999, 1, 15), Num(0.05), Num(0.05), Num(100), Num(1)}, ArgumentError,
         OutOfRange(7, oddL), 7},
    });
}

} // namespace
