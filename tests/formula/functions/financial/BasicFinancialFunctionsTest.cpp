// DDB, FV, IPmt, IRR, MIRR, NPer, NPV, Pmt, PPmt, PV, Rate, SLN and SYD:
// their edge cases and argument checks, in the order the checks are made.
#include "tests/formula/functions/financial/FinancialCallFixture.h"
#include "tests/formula/functions/financial/FinancialFunctionNumbers.h"

namespace {

using namespace financialtest;

// Drives the basic financial functions from two tables, one of results and one of errors, which
// the fixture's checkValues and checkErrors work through. A row carries a label for the case, the
// function, its arguments in call order and what is expected. Trailing optional arguments are
// simply left out of a row. Where two arguments are wrong at once, the expected error settles
// which check comes first, so changing the order of checks in a function changes these results.
class BasicFinancialFunctionsTest : public FinancialTableTest {};

TEST_F(BasicFinancialFunctionsTest, EdgeCases)
{
    // At rate 0 the annuity formulas would divide by zero, so plain sums apply: FV is 100 + 12 *
    // 50 = 700, and PPmt is the whole payment of -100 because IPmt is 0. A payment at the start of
    // the first period carries no interest yet. DDB takes 1000 * 2 / 5 = 400 in period 1; with
    // salvage 900 that is cut to 100, leaving nothing for period 2. SYD gives 900 * 5 / 15 = 300.
    // NPV divides even the first value, so 110 / 1.1 is 100.
    checkValues({
        {"Pmt(0.01, 12, 1000)", Pmt, {Num(0.01), Num(12), Num(1000)}, -88.85, 0.005},
        {"Pmt at rate 0", Pmt, {Num(0), Num(10), Num(1000)}, -100},
        {"IPmt on a first payment made at the start", IPmt, {Num(0.1), Num(1), Num(10), Num(1000), Num(0), Num(1)}, 0},
        {"IPmt at rate 0", IPmt, {Num(0), Num(3), Num(10), Num(1000)}, 0},
        {"NPV discounts the first value", NPV, {Num(0.1), Numbers({110})}, 100},
        {"NPV of no values", NPV, {Num(0.1), Numbers({})}, 0},
        {"IRR([-100, 110])", IRR, {Numbers({-100, 110})}, 0.1, 1e-7},
        {"MIRR", MIRR, {Numbers({-1000, 300, 400, 500}), Num(0.1), Num(0.12)}, 0.0982, 5e-5},
        {"Rate(10, -100, 800)", Rate, {Num(10), Num(-100), Num(800)}, 0.0428, 5e-5},
        {"DDB(1000, 100, 5, 1)", DDB, {Num(1000), Num(100), Num(5), Num(1)}, 400},
        {"DDB with a factor of the whole life", DDB, {Num(1000), Num(0), Num(2), Num(2), Num(2)}, 0},
        {"DDB never goes below salvage", DDB, {Num(1000), Num(900), Num(5), Num(2)}, 0},
        {"SYD(1000, 100, 5, 1)", SYD, {Num(1000), Num(100), Num(5), Num(1)}, 300},
        {"SLN", SLN, {Num(1000), Num(100), Num(5)}, 180},
        {"FV at rate 0", FV, {Num(0), Num(12), Num(-50), Num(-100)}, 700},
        {"PV at rate 0", PV, {Num(0), Num(5), Num(-10), Num(-2)}, 52},
        {"NPer at rate 0", NPer, {Num(0), Num(-50), Num(1000)}, 20},
        {"PPmt at rate 0", PPmt, {Num(0), Num(3), Num(10), Num(1000)}, -100},
    });
}

// An out-of-range error names one argument, and its number appears both in the text and at the end
// of the row. Errors about a combination of arguments, convergence or overflow blame no single
// argument, so those rows end with the text.
TEST_F(BasicFinancialFunctionsTest, ArgumentErrors)
{
    // The order of checks differs between functions. FV with nper 0 and type 2 blames argument 5,
    // but PV with both wrong blames argument 2. IPmt looks at type first, whereas PPmt checks per,
    // then per against nper, and type last. NPer overflows when payments can't cover interest:
    // 10000 at 0.1 costs 1000 a period against 100 paid, so the logarithm gets a negative number.
    // Rate finds no root when all amounts have the same sign, and IRR and MIRR demand both signs
    // beforehand.
    checkErrors({
        {"FV nper 0", FV, {Num(0.05), Num(0), Num(100)}, ArgumentError, OutOfRange(2, u"FV"), 2},
        {"FV type before nper", FV, {Num(0.05), Num(0), Num(100), Num(0), Num(2)}, ArgumentError,
         OutOfRange(5, u"FV"), 5},
        {"Pmt fractional type", Pmt, {Num(0.05), Num(10), Num(100), Num(0), Num(0.5)}, ArgumentError,
         OutOfRange(5, u"Pmt"), 5},
        {"Pmt nper 0", Pmt, {Num(0.05), Num(0), Num(100)}, ArgumentError, OutOfRange(2, u"Pmt"), 2},
        {"PV nper before type", PV, {Num(0.05), Num(-1), Num(100), Num(0), Num(7)}, ArgumentError,
         OutOfRange(2, u"PV"), 2},
        {"PV type", PV, {Num(0.05), Num(3), Num(100), Num(0), Num(-1)}, ArgumentError, OutOfRange(5, u"PV"), 5},
        {"IPmt type first", IPmt, {Num(0.1), Num(0), Num(10), Num(1000), Num(0), Num(3)}, ArgumentError,
         OutOfRange(6, u"IPmt"), 6},
        {"IPmt per 0", IPmt, {Num(0.1), Num(0), Num(10), Num(1000)}, ArgumentError, OutOfRange(2, u"IPmt"), 2},
        {"IPmt nper 0", IPmt, {Num(0.1), Num(1), Num(0), Num(1000)}, ArgumentError, OutOfRange(3, u"IPmt"), 3},
        {"IPmt per after nper", IPmt, {Num(0.1), Num(11), Num(10), Num(1000)}, CombinationError,
         Combination(u"IPmt")},
        {"PPmt per before type", PPmt, {Num(0.1), Num(0), Num(10), Num(1000), Num(0), Num(3)}, ArgumentError,
         OutOfRange(2, u"PPmt"), 2},
        {"PPmt combination before type", PPmt, {Num(0.1), Num(12), Num(10), Num(1000), Num(0), Num(3)},
         CombinationError, Combination(u"PPmt")},
        {"PPmt type", PPmt, {Num(0.1), Num(2), Num(10), Num(1000), Num(0), Num(3)}, ArgumentError,
         OutOfRange(6, u"PPmt"), 6},
        {"NPer rate and pmt 0", NPer, {Num(0), Num(0), Num(1000)}, CombinationError, Combination(u"NPer")},
        {"NPer pmt and pv 0", NPer, {Num(0.1), Num(0), Num(0), Num(100)}, CombinationError, Combination(u"NPer")},
        {"NPer type", NPer, {Num(0.1), Num(-10), Num(100), Num(0), Num(2)}, ArgumentError, OutOfRange(5, u"NPer"),
         5},
        {"NPer logarithm of a negative", NPer, {Num(0.1), Num(-100), Num(10000)}, Overflow, OverflowText},
        {"Rate nper 0", Rate, {Num(0), Num(-100), Num(800)}, ArgumentError, OutOfRange(1, u"Rate"), 1},
        {"Rate type", Rate, {Num(10), Num(-100), Num(800), Num(0), Num(4)}, ArgumentError, OutOfRange(5, u"Rate"), 5},
        {"Rate without a root", Rate, {Num(10), Num(100), Num(800)}, NoConvergence, NoConvergenceText},
        {"IRR one sign", IRR, {Numbers({100, 200})}, BothSignsError, NeedsBothSigns(u"IRR")},
        {"IRR no values", IRR, {Numbers({})}, BothSignsError, NeedsBothSigns(u"IRR")},
        {"IRR of a number", IRR, {Num(100)}, BadCode, BadCodeText},
        {"MIRR one sign", MIRR, {Numbers({-1, -2}), Num(0.1), Num(0.1)}, BothSignsError, NeedsBothSigns(u"MIRR")},
        {"NPV of a date", NPV, {Num(0.1), Day(2001, 1, 1)}, BadCode, BadCodeText},
        {"DDB cost", DDB, {Num(-1), Num(0), Num(5), Num(1)}, ArgumentError, OutOfRange(1, u"DDB"), 1},
        {"DDB salvage", DDB, {Num(1000), Num(-1), Num(5), Num(1)}, ArgumentError, OutOfRange(2, u"DDB"), 2},
        {"DDB life", DDB, {Num(1000), Num(100), Num(0), Num(1)}, ArgumentError, OutOfRange(3, u"DDB"), 3},
        {"DDB period", DDB, {Num(1000), Num(100), Num(5), Num(0)}, ArgumentError, OutOfRange(4, u"DDB"), 4},
        {"DDB factor", DDB, {Num(1000), Num(100), Num(5), Num(1), Num(0)}, ArgumentError, OutOfRange(5, u"DDB"), 5},
        {"DDB period past the life", DDB, {Num(1000), Num(100), Num(5), Num(6)}, CombinationError,
         Combination(u"DDB")},
        {"DDB salvage above cost", DDB, {Num(100), Num(1000), Num(5), Num(1)}, CombinationError,
         Combination(u"DDB")},
        {"SLN life 0", SLN, {Num(1000), Num(100), Num(0)}, ArgumentError, OutOfRange(3, u"SLN"), 3},
        {"SYD life", SYD, {Num(1000), Num(100), Num(0), Num(1)}, ArgumentError, OutOfRange(3, u"SYD"), 3},
        {"SYD period", SYD, {Num(1000), Num(100), Num(5), Num(0)}, ArgumentError, OutOfRange(4, u"SYD"), 4},
        {"SYD period past the life", SYD, {Num(1000), Num(100), Num(5), Num(6)}, CombinationError,
         Combination(u"SYD")},
        {"FV overflow", FV, {Num(1e10), Num(1e10), Num(-100)}, Overflow, OverflowText},
    });
}

} // namespace
