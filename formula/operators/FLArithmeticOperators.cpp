/*
 * Computes one arithmetic opcode on operands read through the value pool and writes the result
 * over the left operand. Amounts are hundredths, so each operation rescales in its own way to keep
 * the result in hundredths. setResult is the common exit of successful operations and turns a
 * non-finite result into an error.
 */
#include "formula/operators/FLArithmeticOperators.h"

#include "formula/code/FLOpcode.h"
#include "formula/errors/FormulaErrorIds.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/strings/DecimalRounding.h"

#include <cmath>

namespace {

// Currency results are listed; other opcodes, power and percentage among them, give a plain
// number.
uint32_t resultKindOf(uint8_t opcode)
{
    switch (opcode) {
    case opNegateCurrency:
    case opAddCurrency:
    case opSubtractCurrency:
    case opMultiplyCurrency:
    case opDivideCurrency:
    case opIntDivideCurrency:
    case opModCurrency:
    case opModCurrency + 1:
        return FLEvalKind::Currency;
    default:
        return FLEvalKind::Number;
    }
}

uint32_t setResult(FLEvalValuePool& pool, uint8_t opcode, FLEvalValue& target, double amount)
{
    // Checked before any field is written, so the operand keeps its old value on overflow.
    if (!std::isfinite(amount))
        return pool.raise(FormulaError::NumericOverflow);
    target.kind = resultKindOf(opcode);
    target.amount = amount;
    target.integer = 0;
    target.rounded = 0;
    target.start = pool.getSpanStart();
    target.end = pool.getSpanEnd();
    return Status::Ok;
}

// x and y of integer division and remainder: each amount / 100 rounded to a
// whole number, halves away from zero.
double wholeUnits(double amount)
{
    return std::round(amount / 100.0);
}

} // namespace

bool IsArithmeticOpcode(uint8_t opcode)
{
    switch (opcode) {
    case opAddNumber:
    case opAddCurrency:
    case opSubtractNumber:
    case opSubtractCurrency:
    case opMultiplyNumber:
    case opMultiplyCurrency:
    case opDivideNumber:
    case opDivideNumber + 1:
    case opDivideCurrency:
    case opPower:
    case opIntDivideNumber:
    case opIntDivideNumber + 1:
    case opIntDivideCurrency:
    case opModNumber:
    case opModCurrency:
    case opModCurrency + 1:
    case opPercent:
    case opPercent + 1:
        return true;
    default:
        return false;
    }
}

uint32_t NegateAmount(FLEvalValuePool& pool, uint8_t opcode, FLEvalValue& operand)
{
    double amount = 0;
    if (const uint32_t status = pool.readNumber(operand, amount))
        return status;
    // Subtracting from 0 turns 0 into +0, where a unary minus would give -0.
    return setResult(pool, opcode, operand, 0 - amount);
}

uint32_t ApplyArithmetic(FLEvalValuePool& pool, uint8_t opcode, FLEvalValue& left, const FLEvalValue& right)
{
    // The default case below computes a remainder, so unknown opcodes have to stop here. An opcode
    // added to IsArithmeticOpcode without its own case would be treated as a remainder.
    if (!IsArithmeticOpcode(opcode))
        return pool.raise(FormulaError::BadFormulaCode);
    double a = 0;
    double b = 0;
    if (const uint32_t status = pool.readNumber(left, a))
        return status;
    if (const uint32_t status = pool.readNumber(right, b))
        return status;
    switch (opcode) {
    case opAddNumber:
    case opAddCurrency:
        return setResult(pool, opcode, left, a + b);
    case opSubtractNumber:
    case opSubtractCurrency:
        return setResult(pool, opcode, left, a - b);
    case opMultiplyNumber:
    case opMultiplyCurrency:
        // The product carries the factor 100 twice, so one is divided out: 2 * 3 is 200 * 300 /
        // 100 = 600.
        return setResult(pool, opcode, left, a * b / 100.0);
    case opDivideNumber:
    case opDivideNumber + 1:
    case opDivideCurrency:
        if (b == 0)
            return pool.raise(FormulaError::DivisionByZero);
        // Division cancels the factor, so it is put back: 6 / 2 is 100 * 600 / 200 = 300.
        return setResult(pool, opcode, left, 100.0 * a / b);
    case opPercent:
    case opPercent + 1:
        if (b == 0)
            return pool.raise(FormulaError::DivisionByZero);
        // One 100 makes the ratio a percentage, the other makes it hundredths: 50 of 200 is 5000 /
        // 20000 * 10000 = 2500, or 25 percent.
        return setResult(pool, opcode, left, a / b * 100.0 * 100.0);
    case opPower:
        // A negative base with a fractional exponent gives NaN, which setResult reports as an
        // overflow.
        return setResult(pool, opcode, left, std::pow(a / 100.0, b / 100.0) * 100.0);
    case opIntDivideNumber:
    case opIntDivideNumber + 1:
    case opIntDivideCurrency: {
        const double y = wholeUnits(b);
        // Zero is tested after rounding: a divisor of 0.40 is held as 40, rounds to 0 and raises
        // the error.
        if (y == 0)
            return pool.raise(FormulaError::DivisionByZero);
        const double quotient = std::trunc(RoundTo15Digits(wholeUnits(a) / y));
        return setResult(pool, opcode, left, quotient * 100.0);
    }
    default: {
        const double x = wholeUnits(a);
        const double y = wholeUnits(b);
        if (y == 0)
            return pool.raise(FormulaError::DivisionByZero);
        // Truncation gives the remainder the sign of x: for -7 and 3 the quotient is -2 and the
        // result -1, stored as -100.
        const double quotient = std::trunc(x / y);
        return setResult(pool, opcode, left, (x - y * quotient) * 100.0);
    }
    }
}
