// DB, VDB, AmorLINC and AmorDEGRC: edge cases and argument checks.
#include "tests/formula/functions/financial/FinancialCallFixture.h"
#include "tests/formula/functions/financial/FinancialFunctionNumbers.h"

namespace {

using namespace financialtest;

// Checks four depreciation methods with tables of values and errors, plus direct runs where two
// results are compared or where only success matters. The value rows pin the choices that shape a
// schedule: a partial first or last year, rounding, the switch to straight line and the
// coefficient picked from the asset's life. The error rows pin the limits around those choices,
// including ones that differ between methods, so a changed limit usually touches both tables.
class DepreciationFunctionsTest : public FinancialTableTest {};

TEST_F(DepreciationFunctionsTest, EdgeCases)
{
    // Purchase on 1 January and a first period ending on 31 December make 364 actual days, so
    // under basis 1 the first period earns 364/365 of a year's depreciation, not a full year.
    const Argument bought = Day(2011, 1, 1), firstEnd = Day(2011, 12, 31);
    // With 7 months in the first year, DB takes 1000000 * 0.319 * 7/12 = 186083.33 and then 0.319
    // of the rest, 259639.42; period 7 covers the remaining 5 months. A zero cost returns 0 before
    // the negative arguments are looked at. VDB's yearly rate is 2/10, so period one is 480 and
    // its second half 240. Without the switch ten years leave 2400 * 0.8^10, about 257.70,
    // unclaimed. AmorDEGRC at life 4 gives 10000 * 0.25 * 1.5 * 364/365 = 3739.7, rounded to 3740.
    checkValues({
        {"DB's partial last year", DB, {Num(1000000), Num(100000), Num(6), Num(7), Num(7)}, 15845.098473848071, 1e-6},
        {"DB floors the period", DB, {Num(1000000), Num(100000), Num(6), Num(2.9), Num(7)}, 259639.41666666666, 1e-6},
        {"DB of nothing skips the checks", DB, {Num(0), Num(-1), Num(-1), Num(-1)}, 0},
        {"VDB over no span", VDB, {Num(2400), Num(300), Num(10), Num(3), Num(3)}, 0},
        {"VDB's first period", VDB, {Num(2400), Num(300), Num(10), Num(0), Num(1)}, 480},
        {"VDB counts the covered part of the start's period", VDB, {Num(2400), Num(300), Num(10), Num(0.5), Num(1)},
         240},
        {"VDB without the switch stays on the declining balance", VDB,
         {Num(2400), Num(0), Num(10), Num(0), Num(10), Num(2), Bool(true)}, 2142.3019622399997, 1e-9},
        {"VDB with the switch reaches the salvage", VDB, {Num(2400), Num(0), Num(10), Num(0), Num(10)}, 2400, 1e-9},
        {"VDB takes a boolean sixth as no_switch", VDB, {Num(2400), Num(0), Num(10), Num(0), Num(10), Bool(true)},
         2142.3019622399997, 1e-9},
        {"AmorDEGRC life 4: coefficient 1.5", AmorDEGRC,
         {Num(10000), bought, firstEnd, Num(0), Num(0), Num(0.25), Num(1)}, 3740},
        {"AmorDEGRC life 5: coefficient 2", AmorDEGRC,
         {Num(10000), bought, firstEnd, Num(0), Num(0), Num(0.2), Num(1)}, 3989},
        {"AmorDEGRC life 6: coefficient 2.5", AmorDEGRC,
         {Num(10000), bought, firstEnd, Num(0), Num(0), Num(1.0 / 6), Num(1)}, 4155},
        {"AmorDEGRC after the life", AmorDEGRC, {Num(10000), bought, firstEnd, Num(0), Num(4), Num(0.25), Num(1)}, 0},
        {"AmorLINC is not rounded", AmorLINC, {Num(10000), bought, firstEnd, Num(0), Num(0), Num(0.25), Num(1)},
         364 / 365.0 * 2500},
        {"AmorLINC on purchase day", AmorLINC, {Num(10000), bought, bought, Num(0), Num(1), Num(0.25), Num(1)}, 2500},
    });
}

// The unrounded rates differ: 1 - 0.1^(1/6) is about 0.31871 and 1 - 0.1001^(1/6) about 0.31859.
// Without the rounding the two results would part.
TEST_F(DepreciationFunctionsTest, DBRoundsItsRateToThreePlaces)
{
    // Both salvage values give a rate of 0.319.
    const Outcome one = run(DB, {Num(1000000), Num(100000), Num(6), Num(3)});
    const Outcome other = run(DB, {Num(1000000), Num(100100), Num(6), Num(3)});
    ASSERT_TRUE(one.succeeded && other.succeeded);
    // Exact equality is intended: it holds only while the salvage reaches the result through the
    // rounded rate alone.
    EXPECT_EQ(one.value, other.value);
}

TEST_F(DepreciationFunctionsTest, ArgumentErrors)
{
    // The row that swaps these two dates puts the first period's end before the purchase, which is
    // reported against argument 3.
    const Argument bought = Day(2011, 1, 1), firstEnd = Day(2011, 12, 31);
    // DB allows one period past the life only when the first year is partial: period 6 of a life
    // of 5 fails with the default twelve months, and period 7 fails even with 6 months. VDB with
    // start 3 and end 2 gets the MustBeSmaller message at position 4, unlike its plain range
    // errors. Both French methods refuse basis 2, though YearFrac and the coupon functions work
    // with bases 0 to 4. A rate of 0.5 means a life of 2, which AmorDEGRC refuses.
    checkErrors({
        {"DB cost", DB, {Num(-1), Num(0), Num(5), Num(1)}, ArgumentError, OutOfRange(1, u"DB"), 1},
        {"DB salvage", DB, {Num(100), Num(-1), Num(5), Num(1)}, ArgumentError, OutOfRange(2, u"DB"), 2},
        {"DB life", DB, {Num(100), Num(1), Num(0), Num(1)}, ArgumentError, OutOfRange(3, u"DB"), 3},
        {"DB period", DB, {Num(100), Num(1), Num(5), Num(0.5)}, ArgumentError, OutOfRange(4, u"DB"), 4},
        {"DB past the life", DB, {Num(100), Num(1), Num(5), Num(7), Num(6)}, ArgumentError, OutOfRange(4, u"DB"), 4},
        {"DB's year after the life with twelve months", DB, {Num(100), Num(1), Num(5), Num(6)}, ArgumentError,
         OutOfRange(4, u"DB"), 4},
        {"VDB cost", VDB, {Num(-1), Num(0), Num(5), Num(0), Num(1)}, ArgumentError, OutOfRange(1, u"VDB"), 1},
        {"VDB salvage", VDB, {Num(100), Num(-1), Num(5), Num(0), Num(1)}, ArgumentError, OutOfRange(2, u"VDB"), 2},
        {"VDB life", VDB, {Num(100), Num(1), Num(0), Num(0), Num(1)}, ArgumentError, OutOfRange(3, u"VDB"), 3},
        {"VDB start", VDB, {Num(100), Num(1), Num(5), Num(-1), Num(1)}, ArgumentError, OutOfRange(4, u"VDB"), 4},
        {"VDB start after end", VDB, {Num(100), Num(1), Num(5), Num(3), Num(2)}, ArgumentError,
         MustBeSmaller(u"VDB", 4, 5), 4},
        {"VDB end past the life", VDB, {Num(100), Num(1), Num(5), Num(0), Num(6)}, ArgumentError,
         OutOfRange(5, u"VDB"), 5},
        {"VDB factor", VDB, {Num(100), Num(1), Num(5), Num(0), Num(1), Num(-2)}, ArgumentError, OutOfRange(6, u"VDB"),
         6},
        {"AmorLINC cost", AmorLINC, {Num(0), bought, firstEnd, Num(0), Num(0), Num(0.25)}, ArgumentError,
         OutOfRange(1, u"AmorLINC"), 1},
        {"AmorDEGRC first period before purchase", AmorDEGRC,
         {Num(100), firstEnd, bought, Num(0), Num(0), Num(0.25)}, ArgumentError, OutOfRange(3, u"AmorDEGRC"), 3},
        {"AmorLINC salvage above cost", AmorLINC, {Num(100), bought, firstEnd, Num(101), Num(0), Num(0.25)},
         ArgumentError, OutOfRange(4, u"AmorLINC"), 4},
        {"AmorDEGRC period", AmorDEGRC, {Num(100), bought, firstEnd, Num(1), Num(-1), Num(0.25)}, ArgumentError,
         OutOfRange(5, u"AmorDEGRC"), 5},
        {"AmorLINC rate", AmorLINC, {Num(100), bought, firstEnd, Num(1), Num(1), Num(0)}, ArgumentError,
         OutOfRange(6, u"AmorLINC"), 6},
        {"AmorDEGRC rate of a half", AmorDEGRC, {Num(100), bought, firstEnd, Num(1), Num(1), Num(0.5)},
         ArgumentError, OutOfRange(6, u"AmorDEGRC"), 6},
        {"AmorLINC basis 2", AmorLINC, {Num(100), bought, firstEnd, Num(1), Num(1), Num(0.2), Num(2)},
         ArgumentError, OutOfRange(7, u"AmorLINC"), 7},
        {"AmorDEGRC basis 2", AmorDEGRC, {Num(100), bought, firstEnd, Num(1), Num(1), Num(0.2), Num(2)},
         ArgumentError, OutOfRange(7, u"AmorDEGRC"), 7},
        {"AmorDEGRC basis 5", AmorDEGRC, {Num(100), bought, firstEnd, Num(1), Num(1), Num(0.2), Num(5)},
         ArgumentError, OutOfRange(7, u"AmorDEGRC"), 7},
    });
    // A rate of a half is the French linear method's to take.
    EXPECT_TRUE(run(AmorLINC, {Num(100), bought, firstEnd, Num(1), Num(1), Num(0.5)}).succeeded);
}

} // namespace
