#pragma once
// A condition that is one comparison of a date part with a field's value:
// Year, Month or Day of a field, then a number comparison (equal, below,
// above) with another field (a parameter, say), and the end. A run of such
// code reads the two fields and compares amounts; computed from the two
// values here, it gives the same answer without the interpreter.
#include "formula/functions/datetime/DateTimeBuiltIns.h"
#include "formula/interpreter/FLDirectAmountOperators.h"
#include "formula/values/FLEvalValue.h"

#include <cstdint>

class RDFieldDefinition;

struct FLDatePartComparison {
    // The date part's function (its call id) and the comparison's opcode.
    uint16_t functionId = 0;
    uint8_t comparison = 0;
    // The field whose date part is taken, read from the current record,
    // and the field it is compared with; neither a field read as a list.
    RDFieldDefinition* dateField = nullptr;
    RDFieldDefinition* operandField = nullptr;
};

// What the run of `shape` gives for the present values `date` and
// `operand` of its fields, into `result`; false, nothing computed, where
// the run does more than compare two amounts (a date of another kind, an
// operand that is no amount): the code must run then.
inline bool ComputeDatePartComparison(const FLDatePartComparison& shape, const FLEvalValue& date,
    const FLEvalValue& operand, bool& result)
{
    double part = 0;
    if ((date.kind != FLEvalKind::Date && date.kind != FLEvalKind::DateTime)
        || !DateTimeBuiltIns::DatePartAmount(shape.functionId, date.date, part) || !IsAmountKind(operand.kind))
        return false;
    // Both as the comparison rounds them: the date part as a fresh number.
    const double left = IsWholeBelow1e15(part) ? part : RoundTo15Digits(part);
    const double right = AmountForComparison(operand);
    switch (shape.comparison) {
    case opEqualNumber:
    case opEqualCurrency:
        result = !(left < right) && !(right < left);
        return true;
    case opLessNumber:
    case opLessCurrency:
        result = left < right;
        return true;
    case opGreaterNumber:
    case opGreaterCurrency:
        result = right < left;
        return true;
    default:
        return false;
    }
}
