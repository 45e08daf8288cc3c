// Run-time arithmetic: integer division and remainder on rounded operands,
// percentages, division by zero, and the overflow that becomes an error
// instead of an infinity.
#include "formula/operators/FLArithmeticOperators.h"

#include "formula/code/FLOpcode.h"
#include "formula/errors/FormulaErrorIds.h"
#include "tests/formula/operators/OperatorTestSupport.h"

#include <cmath>

using operatortest::OperatorTest;

namespace {

// left, right and expected are in whole units, while the values under test hold hundredths. A
// status of 0 means success, and expected is compared only then, so the failing rows carry a
// placeholder 0.
struct ArithmeticCase {
    const char* what;
    uint8_t opcode;
    double left;
    double right;
    uint32_t status;
    double expected;
};

class FLArithmeticOperatorsTest : public OperatorTest {};

TEST_F(FLArithmeticOperatorsTest, ComputesInHundredthsAndRefusesWhatCannotBeHeld)
{
    const ArithmeticCase cases[] = {
        {"sum", opAddNumber, 1.25, 2.5, 0, 3.75},
        {"difference", opSubtractNumber, 1, 2.5, 0, -1.5},
        {"product", opMultiplyNumber, 1.5, 2.5, 0, 3.75},
        {"quotient", opDivideNumber, 1, 4, 0, 0.25},
        {"quotient, second row", static_cast<uint8_t>(opDivideNumber + 1), 9, 3, 0, 3},
        {"7 \\ 2", opIntDivideNumber, 7, 2, 0, 3},
        {"-7 \\ 2", opIntDivideNumber, -7, 2, 0, -3},
        {"7.5 \\ 2 rounds 7.5 to 8", opIntDivideNumber, 7.5, 2, 0, 4},
        {"-7 mod 3", opModNumber, -7, 3, 0, -1},
        {"7.5 mod 2", opModNumber, 7.5, 2, 0, 0},
        {"7 mod -2 keeps the sign of x", opModNumber, 7, -2, 0, 1},
        {"5 % 20", opPercent, 5, 20, 0, 25},
        {"2 ^ 10", opPower, 2, 10, 0, 1024},
        {"x / 0", opDivideNumber, 1, 0, FormulaError::DivisionByZero, 0},
        {"x \\ 0.4 (rounds to 0)", opIntDivideNumber, 5, 0.4, FormulaError::DivisionByZero, 0},
        {"x mod 0", opModNumber, 5, 0, FormulaError::DivisionByZero, 0},
        {"x % 0", opPercent, 5, 0, FormulaError::DivisionByZero, 0},
        {"overflowing sum", opAddNumber, 1.7e306, 1.7e306, FormulaError::NumericOverflow, 0},
        {"overflowing difference", opSubtractCurrency, -1.7e306, 1.7e306, FormulaError::NumericOverflow, 0},
        {"overflowing product", opMultiplyNumber, 1e200, 1e200, FormulaError::NumericOverflow, 0},
        {"overflowing power", opPower, 10, 400, FormulaError::NumericOverflow, 0},
        {"power without a real value", opPower, -8, 0.5, FormulaError::NumericOverflow, 0},
    };
    for (const ArithmeticCase& c : cases) {
        SCOPED_TRACE(c.what);
        FLEvalValue* left = number(c.left);
        // The result is written over the left operand, so its old amount has to be saved before
        // the call for the check on failing rows.
        const double before = left->amount;
        ASSERT_EQ(ApplyArithmetic(m_pool, c.opcode, *left, *number(c.right)), c.status);
        if (c.status != 0) {
            EXPECT_EQ(left->amount, before) << "a failed operation leaves its operand alone";
            continue;
        }
        EXPECT_TRUE(std::isfinite(left->amount));
        EXPECT_DOUBLE_EQ(left->amount / 100.0, c.expected);
    }
}

TEST_F(FLArithmeticOperatorsTest, TheResultTakesTheOpcodesKindAndTheCurrentSpan)
{
    m_pool.setCurrentSpan(3, 9);
    FLEvalValue* left = number(2);
    // Set beforehand so that the later check for 0 shows the operation clearing a stale mark; a
    // fresh value might hold 0 anyway.
    left->rounded = 1;
    FLEvalValue* integer = make(FLEvalKind::Integer);
    // An Integer holds its plain value, not hundredths, so 2.00 times 3 is 200 * 3 = 600, with no
    // division by 100 afterwards.
    integer->integer = 3;
    ASSERT_EQ(ApplyArithmetic(m_pool, opMultiplyCurrency, *left, *integer), 0u);
    EXPECT_EQ(left->kind, FLEvalKind::Currency);
    EXPECT_EQ(left->amount, 600);
    EXPECT_EQ(left->rounded, 0);
    EXPECT_EQ(left->start, 3u);
    EXPECT_EQ(left->end, 9u);

    FLEvalValue* amount = number(4, FLEvalKind::Currency);
    ASSERT_EQ(NegateAmount(m_pool, opNegateCurrency, *amount), 0u);
    EXPECT_EQ(amount->kind, FLEvalKind::Currency);
    EXPECT_EQ(amount->amount, -400);
}

TEST_F(FLArithmeticOperatorsTest, OperandsOfOtherKindsAreBadCode)
{
    EXPECT_EQ(ApplyArithmetic(m_pool, opAddNumber, *number(1), *string(u"1")), FormulaError::BadFormulaCode);
    // Both operands are fine here. The comparison opcode alone makes the arithmetic function
    // refuse.
    EXPECT_EQ(ApplyArithmetic(m_pool, opEqualNumber, *number(1), *number(1)), FormulaError::BadFormulaCode);
    // The failure is also recorded as the current error, not just returned as a status.
    EXPECT_EQ(reporttest::currentErrorCode(), FormulaError::BadFormulaCode);
}

} // namespace
