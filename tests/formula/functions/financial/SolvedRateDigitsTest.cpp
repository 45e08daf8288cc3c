// The rates that are solved for (IRR, Rate, XIRR, Yield, OddFYield) and
// the closed-form yields beside them, held to 1e-10 relative of an
// independent spreadsheet engine, so that every digit a report prints is
// right: a rate found only to the solver's step of 1e-7 shows wrong digits
// from about the seventh.
#include "tests/formula/functions/financial/FinancialCallFixture.h"
#include "tests/formula/functions/financial/FinancialFunctionNumbers.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

using namespace financialtest;

// Relative, so the room shrinks with the rate: a reference of 0.0866 allows about 8.7e-12. An
// error of 1e-7 there is about 1.2e-6 relative, more than ten thousand times too much. A reference
// of 0 would demand an exact match; none of the tables has one.
constexpr double RelativeAgreement = 1e-10;

// Unlike ValueCase it carries no tolerance, because the limit is worked out from the reference
// itself.
struct ReferenceCase {
    // Serves as a label in failure messages and is not parsed. What runs is the arguments below,
    // so the two have to be kept in step by hand.
    const char* formula; // the cell that computed the reference
    uint16_t id;
    std::vector<Argument> arguments;
    // Written with more digits than a double holds; the rounding to the nearest double is around
    // 1e-16 relative, far below the agreement asked for.
    double reference;
};

// Seventeen significant digits tell any two doubles apart. The default stream output of six would
// print a result and a reference that differ in the ninth digit as the same number.
std::string AllDigits(double value)
{
    // The longest text has a sign, 17 digits, a point and an exponent such as e-308, 24 characters
    // and the terminator.
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// Takes year, month, day triples and keeps their order, since the date at a position belongs to
// the flow at the same position.
Argument datesArgument(std::initializer_list<std::array<int16_t, 3>> days)
{
    std::vector<int32_t> numbers;
    for (const auto& [year, month, day] : days)
        numbers.push_back(DateToDayNumber(year, static_cast<uint16_t>(month), static_cast<uint16_t>(day)));
    return Dates(std::move(numbers));
}

class SolvedRateDigitsTest : public FinancialCallTest {
protected:
    // Stops at the first row that raises an error, as its value would mean nothing; a row that
    // merely disagrees is reported and the rest still run.
    void checkAgainstReferences(const std::vector<ReferenceCase>& cases)
    {
        for (const ReferenceCase& c : cases) {
            const Outcome outcome = run(c.id, c.arguments);
            ASSERT_TRUE(outcome.succeeded) << c.formula << ": raised " << outcome.code;
            // The absolute value on the right keeps the limit positive for negative rates such as
            // -0.0212. A NaN result fails too, because comparing it gives false.
            EXPECT_LE(std::fabs(outcome.value - c.reference), RelativeAgreement * std::fabs(c.reference))
                << c.formula << ": ours " << AllDigits(outcome.value) << ", reference " << AllDigits(c.reference);
        }
    }
};

// Reference values computed by Gnumeric 1.12.55.

TEST_F(SolvedRateDigitsTest, InternalRatesOfPeriodicFlows)
{
    // Some rows can be checked by hand. {-100,300,50} leads to 2y² - 6y - 1 = 0 for y = 1 + rate,
    // so y = 3.158312 and the rate is 2.158312. The row with 2000 after ten periods gives 2^(1/10)
    // - 1 = 0.071773. Rows whose inflows fall short of the outlay have negative rates, and the row
    // starting with +1000 has the signs reversed.
    checkAgainstReferences({
        {"IRR({-70000,12000,15000,18000,21000,26000})", IRR,
         {Numbers({-70000, 12000, 15000, 18000, 21000, 26000})}, 0.08663094803653161433},
        {"IRR({-70000,12000,15000,18000,21000})", IRR, {Numbers({-70000, 12000, 15000, 18000, 21000})},
         -0.021244848273410990982},
        {"IRR({-70000,12000,15000},-0.1)", IRR, {Numbers({-70000, 12000, 15000}), Num(-0.1)},
         -0.44350694133474053948},
        {"IRR({-1000,300,400,500})", IRR, {Numbers({-1000, 300, 400, 500})}, 0.0889633946933499353},
        {"IRR({-1000,1001})", IRR, {Numbers({-1000, 1001})}, 0.0010000000000000000647},
        {"IRR({-100,300,50})", IRR, {Numbers({-100, 300, 50})}, 2.158312395177699925},
        {"IRR({-5000,800,800,800,800,800,800,800,800})", IRR,
         {Numbers({-5000, 800, 800, 800, 800, 800, 800, 800, 800})}, 0.058372131532938606663},
        {"IRR({1000,-300,-300,-300,-300})", IRR, {Numbers({1000, -300, -300, -300, -300})}, 0.07713847295208355118},
        {"IRR({-100,-50,60,70,80})", IRR, {Numbers({-100, -50, 60, 70, 80})}, 0.1309253145268823398},
        {"IRR({-100,110})", IRR, {Numbers({-100, 110})}, 0.09999999999999999999},
        {"IRR({-250000,30000 twelve times})", IRR,
         {Numbers({-250000, 30000, 30000, 30000, 30000, 30000, 30000, 30000, 30000, 30000, 30000, 30000, 30000})},
         0.061103989526473788067},
        {"IRR({-1000,0,0,0,0,0,0,0,0,0,2000})", IRR, {Numbers({-1000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2000})},
         0.07177346253629316424},
    });
}

TEST_F(SolvedRateDigitsTest, RatesOfAnnuities)
{
    // The arguments are periods, payment, present value, future value, payment timing and guess,
    // with trailing ones left out. With no payment the rate has a closed form: 1000 growing to
    // 1500 in 5 periods gives 1.5^(1/5) - 1 = 0.084472. Timing 1 puts payments at the start of the
    // period, which raises the rate of the 48-period loan from 0.00770 to 0.00805.
    checkAgainstReferences({
        {"RATE(10,-100,800)", Rate, {Num(10), Num(-100), Num(800)}, 0.042774978035111461596},
        {"RATE(48,-200,8000)", Rate, {Num(48), Num(-200), Num(8000)}, 0.007701472488202043822},
        {"RATE(48,-200,8000,0,1)", Rate, {Num(48), Num(-200), Num(8000), Num(0), Num(1)}, 0.008052981923906034244},
        {"RATE(360,-1000,150000,0,0,0.005)", Rate, {Num(360), Num(-1000), Num(150000), Num(0), Num(0), Num(0.005)},
         0.0058502533767596622612},
        {"RATE(5,0,-1000,1500)", Rate, {Num(5), Num(0), Num(-1000), Num(1500)}, 0.084471771197698613726},
        {"RATE(24,-250,5000,0,1)", Rate, {Num(24), Num(-250), Num(5000), Num(0), Num(1)}, 0.016550119066684198193},
        {"RATE(60,-300,15000,-1000)", Rate, {Num(60), Num(-300), Num(15000), Num(-1000)}, 0.0077054025345230704478},
        {"RATE(3,-400,1000)", Rate, {Num(3), Num(-400), Num(1000)}, 0.09701025740327292629},
        {"RATE(360,-599.55,100000)", Rate, {Num(360), Num(-599.55), Num(100000)}, 0.004999993193119217038},
        {"RATE(120,-1000,80000,0,0,0.01)", Rate, {Num(120), Num(-1000), Num(80000), Num(0), Num(0), Num(0.01)},
         0.00724102013522745852},
        {"RATE(2,-600,1000)", Rate, {Num(2), Num(-600), Num(1000)}, 0.13066238629180748527},
    });
}

TEST_F(SolvedRateDigitsTest, InternalRatesOfDatedFlows)
{
    // Used by two rows, one with a guess of 0.5 and one without. Both have the same reference, so
    // the digits must not depend on where the search starts.
    const Argument flows = Numbers({-10000, 2750, 4250, 3250, 2750});
    const Argument days = datesArgument({{2008, 1, 1}, {2008, 3, 1}, {2008, 10, 30}, {2009, 2, 15}, {2009, 4, 1}});
    // Time is counted in days over 365. From 2019-01-01 to 2020-01-01 is 365 days, so doubling the
    // money gives exactly 1. The flows of 100, 100 and 1100 would give 0.1 over equal years, but
    // the last date is 1096 days out, not 1095, because 2012 is a leap year, and the rate drops to
    // 0.099913.
    checkAgainstReferences({
        {"XIRR({-10000,2750,4250,3250,2750},{2008-01-01,2008-03-01,2008-10-30,2009-02-15,2009-04-01})", XIRR,
         {flows, days}, 0.3733625335188315103},
        {"XIRR(the same flows,0.5)", XIRR, {flows, days, Num(0.5)}, 0.3733625335188315103},
        {"XIRR({-1000,100,100,1100},{2010-01-01,2011-01-01,2012-01-01,2013-01-01})", XIRR,
         {Numbers({-1000, 100, 100, 1100}), datesArgument({{2010, 1, 1}, {2011, 1, 1}, {2012, 1, 1}, {2013, 1, 1}})},
         0.099913297514852879854},
        {"XIRR({-5000,1200,1800,2500},{2015-03-10,2015-09-01,2016-07-20,2017-12-31})", XIRR,
         {Numbers({-5000, 1200, 1800, 2500}), datesArgument({{2015, 3, 10}, {2015, 9, 1}, {2016, 7, 20}, {2017, 12, 31}})},
         0.054189954005077787546},
        {"XIRR({-100,200},{2019-01-01,2020-01-01})", XIRR, {Numbers({-100, 200}), datesArgument({{2019, 1, 1}, {2020, 1, 1}})},
         1},
        {"XIRR({-2000,-500,900,900,1200},{2020-02-29,2020-08-31,2021-06-30,2022-01-15,2023-05-05})", XIRR,
         {Numbers({-2000, -500, 900, 900, 1200}),
          datesArgument({{2020, 2, 29}, {2020, 8, 31}, {2021, 6, 30}, {2022, 1, 15}, {2023, 5, 5}})},
         0.09025637284750210183},
    });
}

TEST_F(SolvedRateDigitsTest, YieldsOfBondsWithRegularPeriods)
{
    // Holds what stays the same for one bond, so that a row varies just the frequency and the
    // basis.
    struct Bond {
        Argument settlement, maturity;
        double rate, price, redemption;
    };
    const Bond a{Day(2008, 2, 15), Day(2017, 11, 15), 0.0575, 95.04287, 100};
    // Settles on a coupon date, exactly eight years before maturity, so no interest has accrued at
    // any of the three frequencies.
    const Bond b{Day(2008, 1, 1), Day(2016, 1, 1), 0.08, 96.5, 100};
    // Matures on the 31st, so coupon dates stepped back from maturity have to fit June and
    // September, which have 30 days.
    const Bond c{Day(2012, 6, 30), Day(2013, 12, 31), 0.06, 99.8, 100};
    // Settles five days before the 15 March coupon when there are two or four a year; with one a
    // year the next coupon is in September.
    const Bond d{Day(2015, 3, 10), Day(2030, 9, 15), 0.03, 88.25, 100};
    // Redeemed above 100. Its yield is below the coupon rate although the price is below
    // redemption, since 7 a year on 104.5 is only about 6.7%.
    const Bond e{Day(2011, 3, 1), Day(2021, 8, 15), 0.07, 104.5, 105};
    // Frequency and basis go in as numbers like the rest, sixth and seventh in the argument list.
    const auto yield = [](const Bond& bond, int frequency, int basis) {
        return std::vector<Argument>{bond.settlement,      bond.maturity,  Num(bond.rate), Num(bond.price),
                                     Num(bond.redemption), Num(frequency), Num(basis)};
    };
    // Changing the basis of the first bond from 0 to 1 moves its yield by about 2.3e-5 relative,
    // far beyond the limit, so a row can't pass with the other row's day count.
    checkAgainstReferences({
        {"YIELD(DATE(2008,2,15),DATE(2017,11,15),0.0575,95.04287,100,2,0)", Yield, yield(a, 2, 0),
         0.06440961173159336377},
        {"YIELD(DATE(2008,2,15),DATE(2017,11,15),0.0575,95.04287,100,2,1)", Yield, yield(a, 2, 1),
         0.06441106460867714443},
        {"YIELD(DATE(2008,2,15),DATE(2017,11,15),0.0575,95.04287,100,1,4)", Yield, yield(a, 1, 4),
         0.064457861376977406245},
        {"YIELD(DATE(2008,2,15),DATE(2017,11,15),0.0575,95.04287,100,4,0)", Yield, yield(a, 4, 0),
         0.064385457343910184425},
        {"YIELD(DATE(2008,1,1),DATE(2016,1,1),0.08,96.5,100,1,0)", Yield, yield(b, 1, 0), 0.08623539852492709535},
        {"YIELD(DATE(2008,1,1),DATE(2016,1,1),0.08,96.5,100,2,4)", Yield, yield(b, 2, 4), 0.086144339387925187642},
        {"YIELD(DATE(2008,1,1),DATE(2016,1,1),0.08,96.5,100,4,1)", Yield, yield(b, 4, 1), 0.08609846444549148196},
        {"YIELD(DATE(2012,6,30),DATE(2013,12,31),0.06,99.8,100,2,0)", Yield, yield(c, 2, 0),
         0.061416046864524425213},
        {"YIELD(DATE(2012,6,30),DATE(2013,12,31),0.06,99.8,100,4,1)", Yield, yield(c, 4, 1),
         0.061405882921720070972},
        {"YIELD(DATE(2015,3,10),DATE(2030,9,15),0.03,88.25,100,1,1)", Yield, yield(d, 1, 1),
         0.040320040429444992884},
        {"YIELD(DATE(2015,3,10),DATE(2030,9,15),0.03,88.25,100,2,0)", Yield, yield(d, 2, 0), 0.04025675840081830391},
        {"YIELD(DATE(2015,3,10),DATE(2030,9,15),0.03,88.25,100,4,4)", Yield, yield(d, 4, 4),
         0.040217387096507445322},
        {"YIELD(DATE(2011,3,1),DATE(2021,8,15),0.07,104.5,105,1,0)", Yield, yield(e, 1, 0), 0.06724201388540031822},
        {"YIELD(DATE(2011,3,1),DATE(2021,8,15),0.07,104.5,105,2,1)", Yield, yield(e, 2, 1),
         0.067302790112312627736},
        {"YIELD(DATE(2011,3,1),DATE(2021,8,15),0.07,104.5,105,4,0)", Yield, yield(e, 4, 0), 0.0673019419684385982},
    });
}

TEST_F(SolvedRateDigitsTest, YieldsOfBondsWithAnOddFirstPeriod)
{
    // The four dates are settlement, maturity, issue and first coupon. With two coupons a year the
    // regular period before 1 March 2009 would begin on 1 September 2008; issue on 15 October
    // makes the first period short.
    const auto first = [](int basis) {
        return std::vector<Argument>{Day(2008, 11, 11), Day(2021, 3, 1), Day(2008, 10, 15), Day(2009, 3, 1),
                                     Num(0.0575),       Num(84.5),       Num(100),          Num(2),
                                     Num(basis)};
    };
    // On the other bases this bond's odd first period is counted by this
    // system's own rule and its yield differs from the reference.
    const std::vector<Argument> second = {Day(2010, 1, 15), Day(2015, 6, 30), Day(2009, 11, 1), Day(2010, 6, 30),
                                          Num(0.05),        Num(97),          Num(100),         Num(2),
                                          Num(4)};
    // Bases 0 and 4 are both 30/360 counts that differ in how they treat month ends. The first
    // bond has no date there, so its two references are equal. The second bond is issued about
    // eight months before its first coupon, which makes a long first period.
    checkAgainstReferences({
        {"ODDFYIELD(DATE(2008,11,11),DATE(2021,3,1),DATE(2008,10,15),DATE(2009,3,1),0.0575,84.5,100,2,0)",
         OddFYield, first(0), 0.07724554159781738775},
        {"ODDFYIELD(DATE(2008,11,11),DATE(2021,3,1),DATE(2008,10,15),DATE(2009,3,1),0.0575,84.5,100,2,1)",
         OddFYield, first(1), 0.077247062597923301715},
        {"ODDFYIELD(DATE(2008,11,11),DATE(2021,3,1),DATE(2008,10,15),DATE(2009,3,1),0.0575,84.5,100,2,2)",
         OddFYield, first(2), 0.077245021921174797006},
        {"ODDFYIELD(DATE(2008,11,11),DATE(2021,3,1),DATE(2008,10,15),DATE(2009,3,1),0.0575,84.5,100,2,4)",
         OddFYield, first(4), 0.07724554159781738775},
        {"ODDFYIELD(DATE(2010,1,15),DATE(2015,6,30),DATE(2009,11,1),DATE(2010,6,30),0.05,97,100,2,4)", OddFYield,
         second, 0.056412139958048758306},
    });
}

TEST_F(SolvedRateDigitsTest, ClosedFormYields)
{
    // On basis 0 the time is 1.5 years, so the yield is (105 / 91.2 - 1) / 1.5 = 0.100877. Basis 2
    // counts 547 actual days over 360 and gives 0.099586.
    const auto disc = [](int basis) {
        return std::vector<Argument>{Day(2007, 12, 31), Day(2009, 6, 30), Num(91.2), Num(105), Num(basis)};
    };
    // The dates are settlement, maturity and issue. On basis 2 there are 128 days from issue to
    // settlement and 233 more to maturity: (1 + 0.0625 × 361/360) / (1.000123 + 0.0625 × 128/360)
    // - 1 = 0.039447, and times 360/233 that is 0.060948.
    const auto mat = [](int basis) {
        return std::vector<Argument>{Day(2008, 3, 15), Day(2008, 11, 3), Day(2007, 11, 8), Num(0.0625),
                                     Num(100.0123),    Num(basis)};
    };
    // The third date is the last coupon before settlement. On basis 0 it lies 116 days before
    // settlement and 171 before maturity, in periods of 180 days with a coupon of 1.875: (100 +
    // 1.78125) / (99.875 + 1.20833) - 1 = 0.0069044, and times 360/55 that is 0.045192.
    const auto last = [](int basis) {
        return std::vector<Argument>{Day(2008, 4, 20), Day(2008, 6, 15), Day(2007, 12, 24), Num(0.0375),
                                     Num(99.875),      Num(100),         Num(2),            Num(basis)};
    };
    checkAgainstReferences({
        {"YIELDDISC(DATE(2007,12,31),DATE(2009,6,30),91.2,105,0)", YieldDisc, disc(0), 0.10087719298245614039},
        {"YIELDDISC(DATE(2007,12,31),DATE(2009,6,30),91.2,105,1)", YieldDisc, disc(1), 0.10106161198242406752},
        {"YIELDDISC(DATE(2007,12,31),DATE(2009,6,30),91.2,105,2)", YieldDisc, disc(2), 0.099586259982680650475},
        {"YIELDDISC(DATE(2007,12,31),DATE(2009,6,30),91.2,105,3)", YieldDisc, disc(3), 0.10096940248244010395},
        {"YIELDDISC(DATE(2007,12,31),DATE(2009,6,30),91.2,105,4)", YieldDisc, disc(4), 0.10087719298245614039},
        {"YIELDMAT(DATE(2008,3,15),DATE(2008,11,3),DATE(2007,11,8),0.0625,100.0123,2)", YieldMat, mat(2),
         0.06094805915569785029},
        {"YIELDMAT(DATE(2008,3,15),DATE(2008,11,3),DATE(2007,11,8),0.0625,100.0123,3)", YieldMat, mat(3),
         0.060963629921129951796},
        {"YIELDMAT(DATE(2008,3,15),DATE(2008,11,3),DATE(2007,11,8),0.0625,100.0123,4)", YieldMat, mat(4),
         0.060954333691538520882},
        {"ODDLYIELD(DATE(2008,4,20),DATE(2008,6,15),DATE(2007,12,24),0.0375,99.875,100,2,0)", OddLYield, last(0),
         0.045192235629168838417},
        {"ODDLYIELD(DATE(2008,4,20),DATE(2008,6,15),DATE(2007,12,24),0.0375,99.875,100,2,1)", OddLYield, last(1),
         0.04517988549187234191},
        {"ODDLYIELD(DATE(2008,4,20),DATE(2008,6,15),DATE(2007,12,24),0.0375,99.875,100,2,4)", OddLYield, last(4),
         0.045192235629168838417},
    });
}

} // namespace
