// DAYS360, YearFrac, the six coupon functions, the discount and
// interest-at-maturity securities, accrued interest and treasury bills:
// their edge cases and their argument checks in the order they are made.
#include "tests/formula/functions/financial/FinancialCallFixture.h"
#include "tests/formula/functions/financial/FinancialFunctionNumbers.h"

namespace {

using namespace financialtest;

// Checks day counts, coupon schedules and single-payment securities against values that can mostly
// be redone by hand, then checks which argument is blamed when a call is refused. Both tests are
// tables handed to the fixture, and most rows share one settlement and one maturity so that a row
// shows just what it varies. Neighbouring rows often sit on the two sides of a limit, and some
// limits have their accepted side in the value table and their refused side in the error table.
// Change such rows together.
class CouponAndSecurityFunctionsTest : public FinancialTableTest {};

// The 30/360 rows depend on how month ends are adjusted. From 31 March back to 29 February 2008
// the start becomes 30, giving -30 + (29 - 30) = -31. The European count from 28 February to 31
// March turns the 31 into 30 and leaves the 28, giving 30 + 2 = 32. YearFrac gives the same
// positive fraction in both directions: 745 days over the mean length of 2007, 2008 and 2009.
TEST_F(CouponAndSecurityFunctionsTest, EdgeCases)
{
    // With two coupons a year this maturity puts coupons on 15 May and 15 November, so the
    // settlement lies between 15 November 2007 and 15 May 2008, a period of 182 actual days.
    const Argument s = Day(2008, 2, 15), m = Day(2017, 11, 15);
    // CoupDaysNC on 30/360 is the period less the days already run: 90 - 1 = 89, where a direct
    // count from 1 January to 31 March would give 90. The TBillEq rows straddle half a year: 182
    // days fits the simple formula 365 * 0.0914 / (360 - 0.0914 * 182), but at 183 days that
    // formula would give about 0.097185, not the expected 0.097172. In the DISC row 2.025 is 100 -
    // 97.975 and 141 is the actual number of days.
    checkValues({
        {"DAYS360 backwards is negative", DAYS360, {Day(2008, 3, 31), Day(2008, 2, 29)}, -31},
        {"DAYS360 European", DAYS360, {Day(2007, 2, 28), Day(2007, 3, 31), Bool(true)}, 32},
        {"YearFrac forwards", YearFrac, {Day(2007, 6, 1), Day(2009, 6, 15), Num(1)}, 745 / (1096 / 3.0)},
        {"YearFrac backwards", YearFrac, {Day(2009, 6, 15), Day(2007, 6, 1), Num(1)}, 745 / (1096 / 3.0)},
        {"YearFrac without a basis is 30/360", YearFrac, {Day(2007, 1, 31), Day(2007, 2, 28)}, 28 / 360.0},
        {"CoupDayBS", CoupDayBS, {s, m, Num(2), Num(0)}, 90},
        {"CoupDaysNC on 30/360 completes the period", CoupDaysNC,
         {Day(2011, 1, 1), Day(2012, 6, 30), Num(4), Num(0)}, 89},
        {"CoupDaysNC actual", CoupDaysNC, {s, m, Num(2), Num(1)}, 90},
        {"CoupDays actual/actual", CoupDays, {s, m, Num(2), Num(1)}, 182},
        {"CoupDays actual/365", CoupDays, {s, m, Num(2), Num(3)}, 182.5},
        {"CoupDays without a basis", CoupDays, {s, m, Num(4)}, 90},
        {"CoupNCD", CoupNCD, {s, m, Num(2)}, static_cast<double>(DateToDayNumber(2008, 5, 15))},
        {"CoupPCD after a month-end maturity", CoupPCD, {Day(2010, 8, 30), Day(2012, 2, 29), Num(2)},
         static_cast<double>(DateToDayNumber(2010, 2, 28))},
        {"CoupNum one day before maturity", CoupNum, {Day(2017, 11, 14), m, Num(2)}, 1},
        {"CoupNum", CoupNum, {s, m, Num(2)}, 20},
        {"ACCRINTM on the issue date", ACCRINTM, {Day(2008, 4, 1), Day(2008, 4, 1), Num(0.1), Num(1000)}, 0},
        {"ACCRINTM", ACCRINTM, {Day(2008, 4, 1), Day(2008, 6, 15), Num(0.1), Num(1000), Num(3)}, 75 / 3.65},
        {"TBillEq at 182 days", TBillEq, {Day(2008, 1, 1), Day(2008, 7, 1), Num(0.0914)}, 0.09715894330584461},
        {"TBillEq at 183 days", TBillEq, {Day(2008, 1, 1), Day(2008, 7, 2), Num(0.0914)}, 0.09717191339563704},
        {"TBillPrice a year out", TBillPrice, {Day(2008, 2, 29), Day(2009, 2, 28), Num(0.09)}, 100 * (1 - 0.09 * 365 / 360)},
        {"TBillYield", TBillYield, {Day(2008, 3, 31), Day(2008, 6, 1), Num(98.45)}, 1.55 / 98.45 * 360 / 62},
        {"DISC", DISC, {Day(2007, 1, 25), Day(2007, 6, 15), Num(97.975), Num(100), Num(1)},
         2.025 / 100 * 365 / 141},
    });
}

// A row should break one rule and keep its other arguments valid, or an earlier check could answer
// in its place. That is why the TBillPrice discount row has its own maturity in June 2008: the
// shared one lies more than nine years out, past the one-year limit.
TEST_F(CouponAndSecurityFunctionsTest, ArgumentErrors)
{
    // The early settlement is 2 January of year 1 and the late maturity falls on 1 June, so the
    // annual coupon before settlement would lie in June of the year before year 1, which the
    // calendar cannot hold. The functions report this against the frequency: argument 3 for the
    // coupon functions, 6 for ACCRINT.
    const Argument s = Day(2008, 2, 15), m = Day(2017, 11, 15), early = Day(1, 1, 2), late = Day(5, 6, 1);
    // MustBeEarlier takes the position that must come first and then the one it is compared with,
    // and the first is the position reported; PriceMat's issue date is therefore 3 against 1.
    // Equal dates are refused by CoupDaysNC and ACCRINT, while ACCRINTM on its issue date yields 0
    // in the value table. Received with a discount of 4 over 90/360 of a year leaves 1 - 4 * 0.25
    // = 0 to divide by, hence Overflow. From 29 February 2008 a bill may run to 28 February 2009
    // but not to 1 March.
    checkErrors({
        {"YearFrac basis 5", YearFrac, {s, m, Num(5)}, ArgumentError, OutOfRange(3, u"YearFrac"), 3},
        {"YearFrac basis -1", YearFrac, {s, m, Num(-1)}, ArgumentError, OutOfRange(3, u"YearFrac"), 3},
        {"CoupDayBS order", CoupDayBS, {m, s, Num(2)}, ArgumentError, MustBeEarlier(u"CoupDayBS", 1, 2), 1},
        {"CoupDaysNC equal dates", CoupDaysNC, {m, m, Num(2)}, ArgumentError, MustBeEarlier(u"CoupDaysNC", 1, 2),
         1},
        {"CoupDays frequency", CoupDays, {s, m, Num(3)}, ArgumentError, OutOfRange(3, u"CoupDays"), 3},
        {"CoupDays basis", CoupDays, {s, m, Num(2), Num(5)}, ArgumentError, OutOfRange(4, u"CoupDays"), 4},
        {"CoupDayBS before the calendar", CoupDayBS, {early, late, Num(1)}, ArgumentError,
         OutOfRange(3, u"CoupDayBS"), 3},
        {"CoupNCD order", CoupNCD, {m, s, Num(2)}, ArgumentError, MustBeEarlier(u"CoupNCD", 1, 2), 1},
        {"CoupNum frequency", CoupNum, {s, m, Num(12)}, ArgumentError, OutOfRange(3, u"CoupNum"), 3},
        {"CoupPCD before the calendar", CoupPCD, {early, late, Num(1)}, ArgumentError, OutOfRange(3, u"CoupPCD"),
         3},
        {"DISC order", DISC, {m, s, Num(97), Num(100)}, ArgumentError, MustBeEarlier(u"DISC", 1, 2), 1},
        {"DISC price", DISC, {s, m, Num(0), Num(100)}, ArgumentError, OutOfRange(3, u"DISC"), 3},
        {"DISC redemption", DISC, {s, m, Num(97), Num(-1)}, ArgumentError, OutOfRange(4, u"DISC"), 4},
        {"DISC basis", DISC, {s, m, Num(97), Num(100), Num(7)}, ArgumentError, OutOfRange(5, u"DISC"), 5},
        {"YieldDisc price", YieldDisc, {s, m, Num(-3), Num(100)}, ArgumentError, OutOfRange(3, u"YieldDisc"), 3},
        {"IntRate investment", IntRate, {s, m, Num(0), Num(100)}, ArgumentError, OutOfRange(3, u"IntRate"), 3},
        {"IntRate redemption", IntRate, {s, m, Num(95), Num(0)}, ArgumentError, OutOfRange(4, u"IntRate"), 4},
        {"Received discount", Received, {s, m, Num(95), Num(0)}, ArgumentError, OutOfRange(4, u"Received"), 4},
        {"Received discount eats everything", Received,
         {Day(2008, 2, 15), Day(2008, 5, 15), Num(1000), Num(4), Num(0)}, Overflow, OverflowText},
        {"PriceDisc discount", PriceDisc, {s, m, Num(0), Num(100)}, ArgumentError, OutOfRange(3, u"PriceDisc"), 3},
        {"PriceDisc basis", PriceDisc, {s, m, Num(0.05), Num(100), Num(-1)}, ArgumentError,
         OutOfRange(5, u"PriceDisc"), 5},
        {"PriceMat order", PriceMat, {m, s, Day(2007, 1, 1), Num(0.05), Num(0.05)}, ArgumentError,
         MustBeEarlier(u"PriceMat", 1, 2), 1},
        {"PriceMat issue on settlement", PriceMat, {s, m, s, Num(0.05), Num(0.05)}, ArgumentError,
         MustBeEarlier(u"PriceMat", 3, 1), 3},
        {"PriceMat rate", PriceMat, {s, m, Day(2007, 1, 1), Num(-0.05), Num(0.05)}, ArgumentError,
         OutOfRange(4, u"PriceMat"), 4},
        {"PriceMat yield", PriceMat, {s, m, Day(2007, 1, 1), Num(0.05), Num(-0.05)}, ArgumentError,
         OutOfRange(5, u"PriceMat"), 5},
        {"PriceMat basis", PriceMat, {s, m, Day(2007, 1, 1), Num(0.05), Num(0.05), Num(9)}, ArgumentError,
         OutOfRange(6, u"PriceMat"), 6},
        {"YieldMat price 0", YieldMat, {s, m, Day(2007, 1, 1), Num(0.05), Num(0)}, ArgumentError,
         OutOfRange(5, u"YieldMat"), 5},
        {"ACCRINTM settlement before issue", ACCRINTM, {m, s, Num(0.1), Num(1000)}, ArgumentError,
         MustBeEarlier(u"ACCRINTM", 1, 2), 1},
        {"ACCRINTM rate", ACCRINTM, {s, m, Num(0), Num(1000)}, ArgumentError, OutOfRange(3, u"ACCRINTM"), 3},
        {"ACCRINTM par", ACCRINTM, {s, m, Num(0.1), Num(0)}, ArgumentError, OutOfRange(4, u"ACCRINTM"), 4},
        {"ACCRINTM basis", ACCRINTM, {s, m, Num(0.1), Num(10), Num(5)}, ArgumentError, OutOfRange(5, u"ACCRINTM"),
         5},
        {"ACCRINT on the issue date", ACCRINT, {s, m, s, Num(0.1), Num(1000), Num(2)}, ArgumentError,
         MustBeEarlier(u"ACCRINT", 1, 3), 1},
        {"ACCRINT rate", ACCRINT, {s, m, Day(2009, 1, 1), Num(0), Num(1000), Num(2)}, ArgumentError,
         OutOfRange(4, u"ACCRINT"), 4},
        {"ACCRINT par", ACCRINT, {s, m, Day(2009, 1, 1), Num(0.1), Num(0), Num(2)}, ArgumentError,
         OutOfRange(5, u"ACCRINT"), 5},
        {"ACCRINT frequency", ACCRINT, {s, m, Day(2009, 1, 1), Num(0.1), Num(10), Num(6)}, ArgumentError,
         OutOfRange(6, u"ACCRINT"), 6},
        {"ACCRINT basis", ACCRINT, {s, m, Day(2009, 1, 1), Num(0.1), Num(10), Num(2), Num(5)}, ArgumentError,
         OutOfRange(7, u"ACCRINT"), 7},
        {"ACCRINT before the calendar", ACCRINT, {early, late, Day(2, 1, 1), Num(0.1), Num(10), Num(1)},
         ArgumentError, OutOfRange(6, u"ACCRINT"), 6},
        {"TBillEq order", TBillEq, {m, s, Num(0.05)}, ArgumentError, MustBeEarlier(u"TBillEq", 1, 2), 1},
        {"TBillPrice discount", TBillPrice, {s, Day(2008, 6, 1), Num(0)}, ArgumentError,
         OutOfRange(3, u"TBillPrice"), 3},
        {"TBillYield a day past a year", TBillYield, {Day(2008, 2, 29), Day(2009, 3, 1), Num(98)}, ArgumentError,
         OutOfRange(2, u"TBillYield"), 2},
        {"CoupDays of a number", CoupDays, {Num(3), m, Num(2)}, BadCode, BadCodeText},
    });
}

} // namespace
