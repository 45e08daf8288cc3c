/*
 * Chooses instructions by searching constant tables, so that the encoder can ask for an opcode
 * without knowing the pairings of types itself. Operators and subscripts are looked up by node
 * kind or form and by the value types of their operands, and range operators by kind alone. Each
 * of the three lookups scans its table from the top, copies out the first matching row and returns
 * true, or returns false and leaves the caller's output variables untouched. No state is kept
 * between calls, so they may come in any sequence.
 */
#include "formula/encoder/EncoderOpcodes.h"

#include "formula/tree/FLNodeKind.h"

namespace {

// Type patterns of a row: a type code, or one of these.
constexpr FLValueType AnyOperandType = 0xFFFF;
// Stands for every type that IsArrayValueType accepts, so one row serves arrays of all element
// types. It has a meaning only inside a row; typeMatchesPattern compares real operand types
// against it.
constexpr FLValueType AnyArrayOperand = 0xFFFE;

// One operator choice: the node kind, a pattern for each operand and the opcode to write. Rows of
// unary kinds carry AnyOperandType on the right, because the encoder passes FLType::None for the
// operand that is not there.
struct OperatorRow {
    uint32_t kind;
    FLValueType left;
    FLValueType right;
    FLOpcode opcode;
};

using namespace FLType;

// The first row that matches wins. Comparisons with "<" and ">" choose by
// their right operand, "in" by both, arithmetic by the left and, where the
// left does not settle it, by the right.
constexpr OperatorRow operatorRows[] = {
    {NK_Negate, Number, AnyOperandType, opNegateNumber},
    {NK_Negate, Currency, AnyOperandType, opNegateCurrency},
    {NK_Not, AnyOperandType, AnyOperandType, opNot},

    {NK_ToRange, AnyOperandType, AnyOperandType, opMakeRangeFromValue},
    {NK_ToRangeArray, AnyOperandType, AnyOperandType, opMakeRangeArrayFromArray},
    {NK_ToCurrency, AnyOperandType, AnyOperandType, opNumberToCurrency},
    {NK_ToCurrencyRange, AnyOperandType, AnyOperandType, opNumberRangeToCurrencyRange},
    {NK_ToCurrencyArray, AnyOperandType, AnyOperandType, opNumberArrayToCurrencyArray},
    {NK_ToCurrencyRangeArray, AnyOperandType, AnyOperandType, opNumberRangeArrayToCurrencyRangeArray},
    {NK_ToDateTimeStart, AnyOperandType, AnyOperandType, opDateToDateTimeStart},
    {NK_ToDateTimeEnd, AnyOperandType, AnyOperandType, opDateToDateTimeEnd},
    {NK_ToDateTimeRange, AnyOperandType, AnyOperandType, opDateRangeToDateTimeRange},
    {NK_ToDateTimeArray, AnyOperandType, AnyOperandType, opDateArrayToDateTimeArray},
    {NK_ToDateTimeRangeArray, AnyOperandType, AnyOperandType, opDateRangeArrayToDateTimeRangeArray},

    {NK_Add, Number, AnyOperandType, opAddNumber},
    {NK_Add, Currency, AnyOperandType, opAddCurrency},
    {NK_Add, Date, Number, opAddDateDays},
    {NK_Add, Date, Time, opAddDateTime},
    {NK_Add, Time, AnyOperandType, opAddTimeSeconds},
    {NK_Add, DateTime, AnyOperandType, opAddDateTimeDays},
    {NK_Add, String, AnyOperandType, opConcatStrings},
    {NK_Add, AnyArrayOperand, AnyOperandType, opConcatArrays},

    {NK_Subtract, Number, AnyOperandType, opSubtractNumber},
    {NK_Subtract, Currency, AnyOperandType, opSubtractCurrency},
    {NK_Subtract, Date, Date, opSubtractDates},
    {NK_Subtract, Time, Time, opSubtractTimes},
    {NK_Subtract, DateTime, DateTime, opSubtractDateTimes},
    {NK_Subtract, Date, Number, opSubtractDateDays},
    {NK_Subtract, Time, Number, opSubtractTimeSeconds},
    {NK_Subtract, DateTime, Number, opSubtractDateTimeDays},

    {NK_Multiply, Number, AnyOperandType, opMultiplyNumber},
    {NK_Multiply, Currency, AnyOperandType, opMultiplyCurrency},
    {NK_Divide, Number, AnyOperandType, opDivideNumber},
    {NK_Divide, Currency, Currency, static_cast<FLOpcode>(63)},
    {NK_Divide, Currency, Number, opDivideCurrency},
    {NK_Power, AnyOperandType, AnyOperandType, opPower},
    {NK_IntDivide, Number, AnyOperandType, opIntDivideNumber},
    {NK_IntDivide, Currency, Currency, static_cast<FLOpcode>(67)},
    {NK_IntDivide, Currency, Number, opIntDivideCurrency},
    {NK_Mod, Number, AnyOperandType, opModNumber},
    {NK_Mod, Currency, Currency, opModCurrency},
    {NK_Mod, Currency, Number, static_cast<FLOpcode>(71)},
    {NK_Concat, AnyOperandType, AnyOperandType, opConcatAsText},
    {NK_Percent, Number, AnyOperandType, opPercent},
    {NK_Percent, Currency, AnyOperandType, static_cast<FLOpcode>(74)},

    {NK_Equal, Number, AnyOperandType, opEqualNumber},
    {NK_Equal, Currency, AnyOperandType, opEqualCurrency},
    {NK_Equal, Boolean, AnyOperandType, opEqualBoolean},
    {NK_Equal, Date, AnyOperandType, opEqualDate},
    {NK_Equal, Time, AnyOperandType, opEqualTime},
    {NK_Equal, DateTime, AnyOperandType, opEqualDateTime},
    {NK_Equal, String, AnyOperandType, opEqualString},
    {NK_Like, AnyOperandType, String, opLike},
    {NK_Like, AnyOperandType, StringArray, opLikeAny},
    {NK_StartsWith, AnyOperandType, String, opStartsWith},
    {NK_StartsWith, AnyOperandType, StringArray, opStartsWithAny},

    {NK_Less, AnyOperandType, Number, opLessNumber},
    {NK_Less, AnyOperandType, NumberRange, opBelowNumberRange},
    {NK_Less, AnyOperandType, Currency, opLessCurrency},
    {NK_Less, AnyOperandType, CurrencyRange, opBelowCurrencyRange},
    {NK_Less, AnyOperandType, Date, opLessDate},
    {NK_Less, AnyOperandType, Time, opLessTime},
    {NK_Less, AnyOperandType, DateTime, opLessDateTime},
    {NK_Less, AnyOperandType, DateRange, opBelowDateRange},
    {NK_Less, AnyOperandType, TimeRange, opBelowTimeRange},
    // A date-time below a range takes the date-range instruction: the
    // interpreter decides by the values, and 95 is never written.
    {NK_Less, AnyOperandType, DateTimeRange, opBelowDateRange},
    {NK_Less, AnyOperandType, String, opLessString},
    {NK_Less, AnyOperandType, StringRange, opBelowStringRange},

    {NK_Greater, AnyOperandType, Number, opGreaterNumber},
    {NK_Greater, AnyOperandType, NumberRange, opAboveNumberRange},
    {NK_Greater, AnyOperandType, Currency, opGreaterCurrency},
    {NK_Greater, AnyOperandType, CurrencyRange, opAboveCurrencyRange},
    {NK_Greater, AnyOperandType, Date, opGreaterDate},
    {NK_Greater, AnyOperandType, Time, opGreaterTime},
    {NK_Greater, AnyOperandType, DateTime, opGreaterDateTime},
    {NK_Greater, AnyOperandType, DateRange, opAboveDateRange},
    // Likewise a time above a range takes 105, and 106 is never written.
    {NK_Greater, AnyOperandType, TimeRange, opAboveDateRange},
    {NK_Greater, AnyOperandType, DateTimeRange, opAboveDateTimeRange},
    {NK_Greater, AnyOperandType, String, opGreaterString},
    {NK_Greater, AnyOperandType, StringRange, opAboveStringRange},

    {NK_In, Number, NumberRange, opInNumberRange},
    {NK_In, Number, NumberArray, opInNumberArray},
    {NK_In, Number, NumberRangeArray, opInNumberRangeArray},
    {NK_In, Currency, CurrencyRange, opInCurrencyRange},
    {NK_In, Currency, CurrencyArray, opInCurrencyArray},
    {NK_In, Currency, CurrencyRangeArray, opInCurrencyRangeArray},
    {NK_In, Boolean, BooleanArray, opInBooleanArray},
    {NK_In, Date, DateRange, opInDateRange},
    {NK_In, Date, DateArray, opInDateArray},
    {NK_In, Date, DateRangeArray, opInDateRangeArray},
    {NK_In, Time, TimeRange, opInTimeRange},
    {NK_In, Time, TimeArray, opInTimeArray},
    {NK_In, Time, TimeRangeArray, opInTimeRangeArray},
    {NK_In, DateTime, DateTimeRange, opInDateTimeRange},
    {NK_In, DateTime, DateTimeArray, opInDateTimeArray},
    {NK_In, DateTime, DateTimeRangeArray, opInDateTimeRangeArray},
    {NK_In, String, String, opInString},
    {NK_In, String, StringRange, opInStringRange},
    {NK_In, String, StringArray, opInStringArray},
    {NK_In, String, StringRangeArray, opInStringRangeArray},
};

// One subscript choice. `subscripted` may be a pattern, but `index` has to be a real type, since
// the lookup compares it directly and would not recognise a wildcard there.
struct SubscriptRow {
    bool variable;
    FLValueType subscripted;
    FLValueType index;
    FLOpcode opcode;
};

// The two halves mirror each other: the same four type pairs, first for a value computed on the
// stack, then for a variable the instruction refers to. A new subscriptable type normally needs a
// row in both.
constexpr SubscriptRow subscriptRows[] = {
    {false, String, Number, opStringCharacter},
    {false, String, NumberRange, opStringSubrange},
    {false, AnyArrayOperand, Number, opArrayElement},
    {false, AnyArrayOperand, NumberRange, opArraySubrange},
    {true, String, Number, opVariableCharacter},
    {true, String, NumberRange, opVariableSubrange},
    {true, AnyArrayOperand, Number, opVariableElement},
    {true, AnyArrayOperand, NumberRange, opVariableSubarray},
};

// `flags` is the byte the encoder writes after opMakeRange. For example NK_RangeTo_ExclLow has 1,
// binary 0001: both bounds exist, the lower is excluded and the upper included. On a side without
// a bound the "included" bit is set as well, as in 11 (1011) for NK_UpTo.
struct RangeRow {
    uint32_t kind;
    uint8_t flags;
};

// Bit 3 no lower bound, bit 2 no upper bound, bit 1 lower bound included,
// bit 0 upper bound included.
constexpr RangeRow rangeRows[] = {
    {NK_RangeTo, 3}, {NK_RangeTo_ExclLow, 1}, {NK_RangeTo_ExclHigh, 2}, {NK_RangeTo_ExclBoth, 0},
    {NK_UpTo, 11},   {NK_UpTo_Excl, 10},      {NK_UpFrom, 7},           {NK_UpFrom_Excl, 5},
};

// Compares one operand type with one column of a row. The two wildcards are tested before plain
// equality, because as type codes they would equal no real operand.
bool typeMatchesPattern(FLValueType pattern, FLValueType type)
{
    if (pattern == AnyOperandType)
        return true;
    if (pattern == AnyArrayOperand)
        return IsArrayValueType(type);
    return pattern == type;
}

} // namespace

// A row whose right pattern is AnyOperandType is taken whatever the right operand is, so a true
// result does not prove that the two types go together; that has to be settled before encoding.
// For NK_Add with Date and Number, the Number and Currency rows fail on the left operand and the
// row Date, Number gives opAddDateDays.
bool SelectOperatorOpcode(uint32_t kind, FLValueType left, FLValueType right, FLOpcode& opcode)
{
    for (const OperatorRow& row : operatorRows) {
        if (row.kind == kind && typeMatchesPattern(row.left, left) && typeMatchesPattern(row.right, right)) {
            opcode = row.opcode;
            return true;
        }
    }
    // Reached for a kind without rows and for types outside its rows, such as NK_Subtract with
    // Date and String. The encoder turns this into an EncodingFailed error.
    return false;
}

// The form of the subscript matters as much as the types: a String with a Number index gives
// opVariableCharacter when `variable` is true and opStringCharacter when it is false. The two
// opcodes expect different things on the stack, so the flag must agree with what the caller emits.
bool SelectSubscriptOpcode(bool variable, FLValueType subscripted, FLValueType index, FLOpcode& opcode)
{
    for (const SubscriptRow& row : subscriptRows) {
        // The index type must match exactly, so a Currency index, for instance, finds no row.
        if (row.variable == variable && typeMatchesPattern(row.subscripted, subscripted) && row.index == index) {
            opcode = row.opcode;
            return true;
        }
    }
    return false;
}

// Serves as a test as well as a lookup: the encoder calls it for nodes of many kinds and takes a
// false result to mean that the node is not a range operator and must be handled elsewhere.
bool RangeOperatorFlags(uint32_t kind, uint8_t& flags, bool& hasLowerBound, bool& hasUpperBound)
{
    for (const RangeRow& row : rangeRows) {
        if (row.kind == kind) {
            flags = row.flags;
            // Bits 3 and 2 mark a missing bound, so a clear bit means the bound is there. For
            // NK_UpFrom, 7 is binary 0111: 7 & 8 is 0, giving a lower bound, and 7 & 4 is 4,
            // giving no upper one.
            hasLowerBound = (row.flags & 8) == 0;
            hasUpperBound = (row.flags & 4) == 0;
            return true;
        }
    }
    return false;
}
