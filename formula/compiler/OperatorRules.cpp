// The rules of the arithmetic, string and sign operators.
#include "formula/compiler/CompilerErrors.h"
#include "formula/compiler/FLTypeChecker.h"
#include "formula/tree/ParseTreeConstants.h"

namespace {

// Decides between two messages: with such an array a subscript would give a usable element, so the
// error can ask for the subscript instead of another type.
bool isNumberArray(FLValueType type)
{
    return type == FLType::NumberArray || type == FLType::CurrencyArray;
}

bool isDateOrTime(FLValueType type)
{
    return type == FLType::Date || type == FLType::Time || type == FLType::DateTime;
}

// Replaces the node in `slot` by its first child, which keeps the start of
// the node it replaces.
void replaceByOperand(NodeSlot slot)
{
    // The start is read and the operand taken out before put fills the slot, because the old node
    // gives up its place there. Callers return straight after this call and use no earlier
    // reference to the node. For a sign at 3 and an operand spanning 4 to 6, the operand ends up
    // spanning 3 to 6.
    FLParseTreeNode* node = slot.get();
    const uint32_t start = node->getStart();
    FLNodePtr operand = node->takeFirst();
    operand->setSpan(start, operand->getEnd());
    slot.put(std::move(operand));
}

// Negates a number, currency or whole-number constant in place; false for
// any other node.
bool negateConstant(FLParseTreeNode& node)
{
    switch (node.getKind()) {
    case NK_NumberConst:
    case NK_CurrencyConst:
        node.setNumber(-node.getNumber());
        return true;
    case NK_IntegerConst:
        // The word holds a signed 32-bit value: 5 becomes 0xFFFFFFFB, which reads back as -5.
        // Negating in 64 bits keeps the lowest 32-bit value from overflowing a signed integer.
        node.setWord(static_cast<uint32_t>(-static_cast<int64_t>(static_cast<int32_t>(node.getWord()))));
        return true;
    default:
        return false;
    }
}

} // namespace

// Converts both operands to currency when both are numeric and at least one is based on currency.
// A true result does not mean that the types now fit: it also comes back for a string beside a
// number, which is left untouched for the caller to refuse. False means that a conversion failed.
bool FLTypeChecker::promoteNumberOrCurrency(FLParseTreeNode& node)
{
    const FLValueType a = node.getFirst()->getValueType();
    const FLValueType b = node.getSecond()->getValueType();
    if (!IsNumberOrCurrencyValueType(a) || !IsNumberOrCurrencyValueType(b))
        return true;
    if (BaseValueType(a) != FLType::Currency && BaseValueType(b) != FLType::Currency)
        return true;
    return toCurrency(NodeSlot::first(node)) && toCurrency(NodeSlot::second(node));
}

// Follows the same contract as promoteNumberOrCurrency: a date beside a date-time makes both
// date-times, two plain dates stay dates, and true may simply mean that there was nothing to
// convert.
bool FLTypeChecker::promoteDateOrDateTime(FLParseTreeNode& node)
{
    const FLValueType a = node.getFirst()->getValueType();
    const FLValueType b = node.getSecond()->getValueType();
    if (!IsDateOrDateTimeValueType(a) || !IsDateOrDateTimeValueType(b))
        return true;
    if (BaseValueType(a) != FLType::DateTime && BaseValueType(b) != FLType::DateTime)
        return true;
    return toDateTime(NodeSlot::first(node), false) && toDateTime(NodeSlot::second(node), false);
}

// Settles the operands first and then picks the rule by node kind. Rules that may put another node
// in place of the operator get the slot; the others get the node, which stays where it is and
// receives its type.
bool FLTypeChecker::checkOperator(NodeSlot slot)
{
    FLParseTreeNode& node = *slot.get();
    const uint32_t kind = node.getKind();
    // These kinds leave before the check below, which demands two children. Their own rules look
    // at the operands.
    switch (kind) {
    case NK_ToCurrency:
        return checkToCurrency(slot);
    case NK_UnaryPlus:
    case NK_Negate:
        return checkSign(slot);
    case NK_Not:
        return checkNot(slot);
    case NK_UpTo:
    case NK_UpTo_Excl:
    case NK_UpFrom:
    case NK_UpFrom_Excl:
        return checkOpenRange(node);
    default:
        break;
    }
    if (!node.getFirst() || !node.getSecond())
        return raise(CompilerError::BadParseTree, &node);
    // The left operand goes first, so its error is the one reported when both are wrong. The calls
    // work on slots and may exchange the children, so the rules below fetch the children again
    // from the node.
    if (!valueOf(NodeSlot::first(node)) || !valueOf(NodeSlot::second(node)))
        return false;
    switch (kind) {
    case NK_Multiply:
        return checkMultiply(node);
    case NK_Divide:
    case NK_IntDivide:
        return checkDivide(node);
    case NK_Mod:
        return checkMod(node);
    case NK_Power:
        // Currency is refused on both sides, unlike in the multiply and divide rules.
        if (!require(Operand::Number, node.getFirst()) || !require(Operand::Number, node.getSecond()))
            return false;
        node.setValueType(FLType::Number);
        return true;
    case NK_Percent:
        return checkPercent(node);
    case NK_Concat:
        // The operands may differ in type, as in a number joined to a string; the result is a
        // string whatever they are.
        if (!require(Operand::AnyScalar, node.getFirst()) || !require(Operand::AnyScalar, node.getSecond()))
            return false;
        node.setValueType(FLType::String);
        return true;
    case NK_Add:
        return checkAdd(node);
    case NK_Subtract:
        return checkSubtract(node);
    case NK_RangeTo:
    case NK_RangeTo_ExclLow:
    case NK_RangeTo_ExclHigh:
    case NK_RangeTo_ExclBoth:
        return checkRange(node);
    case NK_Equal:
        return checkEqual(node);
    case NK_In:
        return checkIn(node);
    case NK_Less:
    case NK_Greater:
        return checkOrdering(node);
    default:
        return raise(CompilerError::BadParseTree, &node);
    }
}

// Number by number gives a number, and currency by number in either order gives currency. Currency
// by currency is refused. No promotion runs first, since it would turn the number beside a
// currency into a second currency and so into the refused case.
bool FLTypeChecker::checkMultiply(FLParseTreeNode& node)
{
    const FLValueType left = node.getFirst()->getValueType();
    const FLValueType right = node.getSecond()->getValueType();
    const FLParseTreeNode* rightNode = node.getSecond();
    if (left == FLType::Number) {
        if (right == FLType::Number) {
            node.setValueType(FLType::Number);
            return true;
        }
        if (right == FLType::Currency) {
            // The encoder multiplies a currency by a number, in that order.
            node.swapChildren();
            node.setValueType(FLType::Currency);
            return true;
        }
        return raise(isNumberArray(right) ? CompilerError::ArrayNotSubscripted
                                          : CompilerError::NumberOrCurrencyRequired,
            rightNode);
    }
    if (left == FLType::Currency) {
        if (right == FLType::Number) {
            node.setValueType(FLType::Currency);
            return true;
        }
        // Only a number array gets the subscript message here: an element of a currency array
        // would still be a currency, which this side cannot take.
        return raise(right == FLType::NumberArray ? CompilerError::ArrayNotSubscripted : CompilerError::NumberRequired,
            rightNode);
    }
    return raise(isNumberArray(left) ? CompilerError::ArrayNotSubscripted : CompilerError::NumberOrCurrencyRequired,
        node.getFirst());
}

// Serves both the plain and the integer division. A number over a currency is refused, so the
// operands are not promoted: 10 over a currency must fail instead of becoming a ratio of two
// currencies.
bool FLTypeChecker::checkDivide(FLParseTreeNode& node)
{
    const FLValueType left = node.getFirst()->getValueType();
    const FLValueType right = node.getSecond()->getValueType();
    const FLParseTreeNode* rightNode = node.getSecond();
    if (left == FLType::Number) {
        if (right == FLType::Number) {
            node.setValueType(FLType::Number);
            return true;
        }
        return raise(right == FLType::NumberArray ? CompilerError::ArrayNotSubscripted : CompilerError::NumberRequired,
            rightNode);
    }
    if (left == FLType::Currency) {
        if (right == FLType::Number || right == FLType::Currency) {
            // A currency over a currency is a plain ratio.
            node.setValueType(right == FLType::Number ? FLType::Currency : FLType::Number);
            return true;
        }
        return raise(isNumberArray(right) ? CompilerError::ArrayNotSubscripted
                                          : CompilerError::NumberOrCurrencyRequired,
            rightNode);
    }
    return raise(isNumberArray(left) ? CompilerError::ArrayNotSubscripted : CompilerError::NumberOrCurrencyRequired,
        node.getFirst());
}

// The left operand decides the result type and what the right may be: a number takes only a
// number, while a currency takes a number or a currency and stays a currency.
bool FLTypeChecker::checkMod(FLParseTreeNode& node)
{
    const FLValueType left = node.getFirst()->getValueType();
    if (left == FLType::Number) {
        if (!require(Operand::Number, node.getSecond()))
            return false;
        node.setValueType(FLType::Number);
        return true;
    }
    if (left == FLType::Currency) {
        if (!require(Operand::NumberOrCurrency, node.getSecond()))
            return false;
        node.setValueType(FLType::Currency);
        return true;
    }
    return raise(isNumberArray(left) ? CompilerError::ArrayNotSubscripted : CompilerError::NumberOrCurrencyRequired,
        node.getFirst());
}

// Promotes first, so that a number and a currency meet as two currencies. The result is a plain
// number in both accepted cases, because it relates two amounts of the same kind.
bool FLTypeChecker::checkPercent(FLParseTreeNode& node)
{
    if (!promoteNumberOrCurrency(node))
        return false;
    // Read after the promotion, which may have changed both types.
    const FLValueType left = node.getFirst()->getValueType();
    const FLValueType right = node.getSecond()->getValueType();
    const FLParseTreeNode* rightNode = node.getSecond();
    if (left == FLType::Number || left == FLType::Currency) {
        if (right == left) {
            node.setValueType(FLType::Number);
            return true;
        }
        const bool number = left == FLType::Number;
        if (right == ToArrayValueType(left))
            return raise(CompilerError::ArrayNotSubscripted, rightNode);
        return raise(number ? CompilerError::NumberRequired : CompilerError::CurrencyRequired, rightNode);
    }
    return raise(isNumberArray(left) ? CompilerError::ArrayNotSubscripted : CompilerError::NumberOrCurrencyRequired,
        node.getFirst());
}

// Works in two stages: related operands are first brought to a common type, then the switch
// decides on the exact types that remain. Unrelated pairs, such as a number and a date, skip the
// first stage and are either paired by the switch or refused there.
bool FLTypeChecker::checkAdd(FLParseTreeNode& node)
{
    NodeSlot first = NodeSlot::first(node);
    NodeSlot second = NodeSlot::second(node);
    {
        const FLValueType a = node.getFirst()->getValueType();
        const FLValueType b = node.getSecond()->getValueType();
        const bool related = BaseValueType(a) == BaseValueType(b)
            || (IsNumberOrCurrencyValueType(a) && IsNumberOrCurrencyValueType(b))
            || (IsDateOrDateTimeValueType(a) && IsDateOrDateTimeValueType(b));
        if (related) {
            // Adding ranges makes a list of ranges.
            if (IsRangeValueType(a) || IsRangeValueType(b)) {
                // Both become ranges before both become arrays, so that the two sides end with the
                // same shape: a number plus a number range turns into two arrays of number ranges.
                if (!toRange(first) || !toRange(second) || !toArray(first) || !toArray(second))
                    return false;
            }
            // The types are read again because the range step may have replaced both operands. The
            // base type is compared, so an array or range of currency also pulls the other side to
            // currency.
            const FLValueType c = node.getFirst()->getValueType();
            const FLValueType d = node.getSecond()->getValueType();
            const bool currency = BaseValueType(c) == FLType::Currency || BaseValueType(d) == FLType::Currency;
            const bool dateTime = BaseValueType(c) == FLType::DateTime || BaseValueType(d) == FLType::DateTime;
            if (!currency && dateTime) {
                if (!toDateTime(first, false) || !toDateTime(second, false))
                    return false;
            } else if (currency) {
                if (!toCurrency(first) || !toCurrency(second))
                    return false;
            }
            // Runs last, on the types the earlier steps left. A number plus a currency array first
            // becomes currency beside currency array, and here the single value becomes an array
            // too, so that the switch finds two equal types.
            if (IsArrayValueType(node.getFirst()->getValueType()) || IsArrayValueType(node.getSecond()->getValueType())) {
                if (!toArray(first) || !toArray(second))
                    return false;
            }
        }
    }
    const FLValueType left = node.getFirst()->getValueType();
    const FLValueType right = node.getSecond()->getValueType();
    FLParseTreeNode* rightNode = node.getSecond();
    // Sees the types after promotion. A number still on the left therefore has no currency on the
    // right, and a scalar on the left has no array of its own base type on the right.
    switch (left) {
    case FLType::Number:
        if (right == FLType::Number) {
            node.setValueType(FLType::Number);
            return true;
        }
        if (isDateOrTime(right)) {
            // Days or seconds are added to the date or time, in that order.
            ConvertToIntegerConstant(*node.getFirst());
            // Puts the date or time first, the same shape that date plus number has from the
            // start. The type can still be taken from the local copy, which the swap does not
            // touch.
            node.swapChildren();
            node.setValueType(right);
            return true;
        }
        if (right >= FLType::DateArray && right <= FLType::DateTimeArray)
            return raise(CompilerError::ArrayNotSubscripted, rightNode);
        return raise(CompilerError::RangeableScalarRequired, rightNode);
    case FLType::Currency:
        if (right == FLType::Currency) {
            node.setValueType(FLType::Currency);
            return true;
        }
        return raise(CompilerError::CurrencyRequired, rightNode);
    // Two single Booleans cannot be added. A Boolean beside a Boolean array does not get here,
    // since the first stage has made an array of it, hence the message that asks for an array on
    // the right.
    case FLType::Boolean:
        return raise(CompilerError::BooleanArrayRequired, rightNode);
    case FLType::Date:
    case FLType::Time:
    case FLType::DateTime:
        if (right == FLType::Number) {
            ConvertToIntegerConstant(*rightNode);
            node.setValueType(left);
            return true;
        }
        // Order matters: a date plus a time gives a date-time, while a time plus a date falls
        // through to the error. Two dates are refused as well.
        if (left == FLType::Date && right == FLType::Time) {
            node.setValueType(FLType::DateTime);
            return true;
        }
        return raise(right == FLType::NumberArray ? CompilerError::ArrayNotSubscripted : CompilerError::NumberRequired,
            rightNode);
    case FLType::String:
        if (right == FLType::String) {
            node.setValueType(FLType::String);
            return true;
        }
        return raise(CompilerError::StringRequired, rightNode);
    default:
        // Two arrays must match exactly by now, and the sum keeps their type. What is left below
        // this range of types, such as an operand without a known type, is refused at the left
        // operand.
        if (left >= FLType::NumberArray && left <= FLType::StringRangeArray) {
            if (right == left) {
                node.setValueType(left);
                return true;
            }
            return raise(CompilerError::OrderedScalarRequired, rightNode);
        }
        return raise(CompilerError::OrderedScalarRequired, node.getFirst());
    }
}

// Both promotions run first; each leaves alone the operands it does not concern. A date minus a
// date-time thus becomes a difference of two date-times and gives a number. Ranges and arrays have
// no rule here and end in the default branch.
bool FLTypeChecker::checkSubtract(FLParseTreeNode& node)
{
    if (!promoteNumberOrCurrency(node) || !promoteDateOrDateTime(node))
        return false;
    const FLValueType left = node.getFirst()->getValueType();
    const FLValueType right = node.getSecond()->getValueType();
    FLParseTreeNode* rightNode = node.getSecond();
    switch (left) {
    case FLType::Number:
    case FLType::Currency:
        if (right == left) {
            node.setValueType(left);
            return true;
        }
        if (right == ToArrayValueType(left))
            return raise(CompilerError::ArrayNotSubscripted, rightNode);
        return raise(left == FLType::Number ? CompilerError::NumberRequired : CompilerError::CurrencyRequired,
            rightNode);
    case FLType::Date:
    case FLType::Time:
    case FLType::DateTime:
        if (right == FLType::Number) {
            ConvertToIntegerConstant(*rightNode);
            node.setValueType(left);
            return true;
        }
        if (right == left) {
            // The distance in days (seconds for times).
            node.setValueType(FLType::Number);
            return true;
        }
        // An element of either array would have been accepted above, so the message asks for a
        // subscript.
        if (right == FLType::NumberArray || right == ToArrayValueType(left))
            return raise(CompilerError::ArrayNotSubscripted, rightNode);
        return raise(CompilerError::NumberRequired, rightNode);
    default:
        if (left >= FLType::NumberArray && left <= FLType::DateTimeArray)
            return raise(CompilerError::ArrayNotSubscripted, node.getFirst());
        return raise(CompilerError::RangeableScalarRequired, node.getFirst());
    }
}

// Removes the conversion where it can be settled now, and otherwise keeps the node and types it as
// currency.
bool FLTypeChecker::checkToCurrency(NodeSlot slot)
{
    FLParseTreeNode& node = *slot.get();
    if (!node.getFirst())
        return raise(CompilerError::BadParseTree, &node);
    if (!valueOf(NodeSlot::first(node)) || !require(Operand::NumberOrCurrency, node.getFirst()))
        return false;
    FLParseTreeNode& operand = *node.getFirst();
    if (operand.getKind() == NK_NumberConst || operand.getKind() == NK_IntegerConst) {
        // Number and currency constants hold hundredths, whole-number constants hold units. A
        // whole 5 becomes 500, while a number constant already stored as 500 is copied as it is.
        // The value is read before becomeConstant changes the kind of the node.
        const double hundredths = operand.getKind() == NK_IntegerConst
            ? static_cast<double>(static_cast<int32_t>(operand.getWord())) * 100.0
            : operand.getNumber();
        operand.becomeConstant(NK_CurrencyConst, FLType::Currency);
        operand.setNumber(hundredths);
    }
    // A constant has just been turned into currency, and a currency operand needs no conversion,
    // so the operand takes the place of this node.
    if (IsConstantNode(&operand) || operand.getValueType() == FLType::Currency) {
        replaceByOperand(slot);
        return true;
    }
    node.setValueType(FLType::Currency);
    return true;
}

// The operand is checked before its sign is applied, so nested signs are resolved from the inside
// out. With three minus signs before 5, the constant becomes -5, then 5, then -5, and no sign node
// remains.
bool FLTypeChecker::checkSign(NodeSlot slot)
{
    FLParseTreeNode& node = *slot.get();
    if (!node.getFirst())
        return raise(CompilerError::BadParseTree, &node);
    if (!valueOf(NodeSlot::first(node)) || !require(Operand::NumberOrCurrency, node.getFirst()))
        return false;
    if (node.getKind() == NK_UnaryPlus) {
        // A plus sign changes nothing, but its operand still had to pass the numeric check above.
        replaceByOperand(slot);
        return true;
    }
    FLParseTreeNode& operand = *node.getFirst();
    // Reached only for an inner operand that is not a constant, since a negated constant has
    // already been folded into the constant itself.
    if (operand.getKind() == NK_Negate) {
        // Two minus signs cancel: the inner operand takes their place.
        FLNodePtr inner = operand.takeFirst();
        const uint32_t start = node.getStart();
        // The span is set before the put, while this node still holds the slot. The inner operand
        // keeps the type it got when it was checked.
        inner->setSpan(start, inner->getEnd());
        slot.put(std::move(inner));
        return true;
    }
    if (negateConstant(operand)) {
        replaceByOperand(slot);
        return true;
    }
    node.setValueType(operand.getValueType());
    return true;
}

// Accepts a Boolean operand only. Two nested negations cancel as in checkSign, but a Boolean
// constant is not folded here and keeps its Not node.
bool FLTypeChecker::checkNot(NodeSlot slot)
{
    FLParseTreeNode& node = *slot.get();
    if (!node.getFirst())
        return raise(CompilerError::BadParseTree, &node);
    if (!valueOf(NodeSlot::first(node)) || !require(Operand::Boolean, node.getFirst()))
        return false;
    FLParseTreeNode& operand = *node.getFirst();
    if (operand.getKind() == NK_Not && operand.getFirst()) {
        FLNodePtr inner = operand.takeFirst();
        inner->setSpan(node.getStart(), inner->getEnd());
        slot.put(std::move(inner));
        return true;
    }
    node.setValueType(FLType::Boolean);
    return true;
}
