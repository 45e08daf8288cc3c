// The run loop's own sums, differences, products and comparisons of
// amounts give exactly what the operator families give, and leave to them
// the operands and results they do not take.
#include "formula/interpreter/FLDirectAmountOperators.h"

#include "formula/operators/FLArithmeticOperators.h"
#include "formula/operators/FLComparisonOperators.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace {

// One side of a table pair. The last two members default to zero, so a row spells out integer or
// rounded just where the case turns on them, as {Number, 30, 0, 1} does for an amount already
// marked as rounded.
struct Operand {
    uint32_t kind;
    double amount;
    int32_t integer = 0;
    uint16_t rounded = 0;
};

// The span 1-2 is deliberately not the pool's span of 5-9, so a result that merely kept its left
// operand's span would be noticed.
FLEvalValue make(const Operand& operand)
{
    FLEvalValue value;
    value.kind = operand.kind;
    value.amount = operand.amount;
    value.integer = operand.integer;
    value.rounded = operand.rounded;
    value.start = 1;
    value.end = 2;
    return value;
}

// Compares the bytes because == is too lenient here: it holds 0.0 and -0.0 to be equal, and the
// table has a pair of just these two.
bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

constexpr uint32_t Number = FLEvalKind::Number;
constexpr uint32_t Currency = FLEvalKind::Currency;

// Pairs that differ in kind, sign and size, that need rounding for
// comparison (0.1 + 0.2 against 0.3), that overflow, and that the direct
// path refuses (integers, strings).
const std::pair<Operand, Operand> operandPairs[] = {
    {{Number, 150}, {Number, 250}},
    {{Number, -150}, {Currency, 250}},
    {{Currency, 1234}, {Currency, 1234}},
    {{Number, 10.0 + 20.0}, {Number, 30.000000000000004}},
    {{Number, 1e17 + 4}, {Number, 1e17}},
    {{Number, 30, 0, 1}, {Number, 30.0000000000001}},
    {{Number, 1e300}, {Number, 1e300}},
    {{Number, std::numeric_limits<double>::max()}, {Number, std::numeric_limits<double>::max()}},
    {{Number, 0}, {Number, -0.0}},
    {{FLEvalKind::Integer, 0, 3}, {Number, 300}},
    {{Number, 300}, {FLEvalKind::Integer, 0, 3}},
    {{FLEvalKind::Boolean, 0}, {Number, 0}},
};

TEST(FLDirectAmountOperatorsTest, ArithmeticGivesWhatTheOperatorFamilyGives)
{
    FLEvalValuePool pool;
    pool.setCurrentSpan(5, 9);
    // Division is listed as an opcode that may be refused whatever the operands. The other six may
    // refuse a pair of amounts solely for overflow, as with 1e300 times 1e300, which no double can
    // hold.
    for (const uint8_t opcode : {opAddNumber, opAddCurrency, opSubtractNumber, opSubtractCurrency, opMultiplyNumber,
                                 opMultiplyCurrency, opDivideNumber}) {
        for (const auto& [a, b] : operandPairs) {
            SCOPED_TRACE(testing::Message() << "opcode " << int(opcode) << ", " << a.amount << " and " << b.amount);
            // The left operand is also where the result is written, so every attempt starts from a
            // fresh copy.
            FLEvalValue direct = make(a);
            const FLEvalValue right = make(b);
            if (!ApplyAmountArithmetic(pool, opcode, direct, right)) {
                // A second copy of the left operand serves twice: to show that the refusal changed
                // nothing, and then as the input of the operator family.
                FLEvalValue untouched = make(a);
                EXPECT_EQ(direct.kind, untouched.kind);
                EXPECT_TRUE(sameBits(direct.amount, untouched.amount)) << "refused operands are left as they were";
                const bool amounts = IsAmountKind(a.kind) && IsAmountKind(b.kind);
                const bool directOpcode = opcode != opDivideNumber;
                if (amounts && directOpcode) {
                    EXPECT_EQ(ApplyArithmetic(pool, opcode, untouched, right), FormulaError::NumericOverflow)
                        << "only an overflow is refused among amounts";
                }
                continue;
            }
            FLEvalValue family = make(a);
            // The family has to succeed wherever the direct path did, so the direct path cannot
            // hide an error that the family would report.
            ASSERT_EQ(ApplyArithmetic(pool, opcode, family, right), 0u);
            EXPECT_EQ(direct.kind, family.kind);
            EXPECT_TRUE(sameBits(direct.amount, family.amount)) << direct.amount << " against " << family.amount;
            EXPECT_EQ(direct.integer, family.integer);
            EXPECT_EQ(direct.rounded, family.rounded);
            EXPECT_EQ(direct.start, 5u);
            EXPECT_EQ(direct.end, 9u);
        }
    }
}

TEST(FLDirectAmountOperatorsTest, ComparisonsGiveWhatTheOperatorFamilyGives)
{
    FLEvalValuePool pool;
    size_t taken = 0;
    for (const uint8_t opcode : {opEqualNumber, opEqualCurrency, opLessNumber, opLessCurrency, opGreaterNumber,
                                 opGreaterCurrency, opInNumberRange}) {
        for (const auto& [a, b] : operandPairs) {
            SCOPED_TRACE(testing::Message() << "opcode " << int(opcode) << ", " << a.amount << " and " << b.amount);
            // Both sides are modifiable because a comparison may round its operands in place. What
            // it leaves in them is checked below along with the answer.
            FLEvalValue left = make(a);
            FLEvalValue right = make(b);
            bool direct = false;
            if (!CompareAmounts(opcode, left, right, direct)) {
                // Catches a refusal too many: two amounts may be turned away under opInNumberRange
                // alone.
                EXPECT_FALSE(IsAmountKind(a.kind) && IsAmountKind(b.kind) && opcode != opInNumberRange);
                continue;
            }
            ++taken;
            FLEvalValue familyLeft = make(a);
            FLEvalValue familyRight = make(b);
            bool family = false;
            ASSERT_EQ(ApplyComparison(pool, opcode, familyLeft, familyRight, false, family), 0u);
            EXPECT_EQ(direct, family);
            EXPECT_TRUE(sameBits(left.amount, familyLeft.amount)) << "both round the operands alike";
            EXPECT_EQ(left.rounded, familyLeft.rounded);
            EXPECT_TRUE(sameBits(right.amount, familyRight.amount));
        }
    }
    // Catches a pair taken too many. Three of the twelve pairs hold an integer or a boolean, which
    // leaves nine, and six opcodes times nine pairs make 54. A pair added to the table changes the
    // nine if both its sides are amounts.
    EXPECT_EQ(taken, 6u * 9u) << "every pair of amounts under each of the six opcodes";
}

} // namespace
