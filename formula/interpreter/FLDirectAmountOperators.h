#pragma once
// The commonest operators on numbers and currency amounts, computed where
// the run loop dispatches them, without a call. They give what
// ApplyArithmetic and ApplyComparison give for these operands, and leave
// every other case (other kinds, a result that overflows) to them.
#include "formula/code/FLOpcode.h"
#include "formula/values/FLEvalValuePool.h"

#include <cmath>
#include <cstdint>

inline bool IsAmountKind(uint32_t kind)
{
    return kind == FLEvalKind::Number || kind == FLEvalKind::Currency;
}

// The sum, difference or product that `opcode` (opAddNumber, opAddCurrency,
// opSubtractNumber, opSubtractCurrency, opMultiplyNumber or
// opMultiplyCurrency) makes of two amounts in hundredths, and the kind of
// the result; false for other opcodes and for a result that is not finite.
inline bool ComputeAmountArithmetic(uint8_t opcode, double left, double right, double& amount, uint32_t& kind)
{
    kind = FLEvalKind::Number;
    switch (opcode) {
    case opAddCurrency:
        kind = FLEvalKind::Currency;
        [[fallthrough]];
    case opAddNumber:
        amount = left + right;
        break;
    case opSubtractCurrency:
        kind = FLEvalKind::Currency;
        [[fallthrough]];
    case opSubtractNumber:
        amount = left - right;
        break;
    case opMultiplyCurrency:
        kind = FLEvalKind::Currency;
        [[fallthrough]];
    case opMultiplyNumber:
        amount = left * right / 100.0;
        break;
    default:
        return false;
    }
    return std::isfinite(amount);
}

// That result in place of `left` with the pool's span; false, nothing
// changed, for other opcodes or operands and for a result that is not
// finite.
inline bool ApplyAmountArithmetic(const FLEvalValuePool& pool, uint8_t opcode, FLEvalValue& left,
                                  const FLEvalValue& right)
{
    if (!IsAmountKind(left.kind) || !IsAmountKind(right.kind))
        return false;
    double amount = 0;
    uint32_t kind = FLEvalKind::Number;
    if (!ComputeAmountArithmetic(opcode, left.amount, right.amount, amount, kind))
        return false;
    left.kind = kind;
    left.amount = amount;
    left.integer = 0;
    left.rounded = 0;
    left.start = pool.getSpanStart();
    left.end = pool.getSpanEnd();
    return true;
}

// Whether two amounts are equal, or the left one below or above the right
// one, as `opcode` (opEqualNumber, opEqualCurrency, opLessNumber,
// opLessCurrency, opGreaterNumber or opGreaterCurrency) asks, each rounded
// for comparison first; false, nothing changed, for other opcodes or
// operands.
inline bool CompareAmounts(uint8_t opcode, FLEvalValue& left, FLEvalValue& right, bool& result)
{
    if (!IsAmountKind(left.kind) || !IsAmountKind(right.kind))
        return false;
    if (opcode != opEqualNumber && opcode != opEqualCurrency && opcode != opLessNumber && opcode != opLessCurrency &&
        opcode != opGreaterNumber && opcode != opGreaterCurrency)
        return false;
    RoundForComparison(left);
    RoundForComparison(right);
    const double a = left.amount;
    const double b = right.amount;
    if (opcode == opEqualNumber || opcode == opEqualCurrency)
        result = !(a < b) && !(b < a);
    else if (opcode == opLessNumber || opcode == opLessCurrency)
        result = a < b;
    else
        result = b < a;
    return true;
}
