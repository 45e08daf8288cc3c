// The rules of the range constructors and the comparisons.
#include "formula/compiler/CompilerErrors.h"
#include "formula/compiler/FLTypeChecker.h"

namespace {

// Scalars that make ranges: every one but the boolean.
bool isRangeableScalar(FLValueType type)
{
    // Because the boolean is out, a yes-or-no bound is refused where a range is built and also
    // where checkOrdering compares by size.
    return IsSimpleValueType(type) && type != FLType::Boolean;
}

// What a scalar of each type may be tested to lie in, and the error when
// the right operand is none of them.
struct InRule {
    FLValueType left;
    // Unused places hold 0, the value of FLType::None, and checkIn passes over them. String fills
    // all four, so a fifth allowed type means a longer array.
    FLValueType right[4];
    uint32_t error;
};

// checkIn stops at the first row whose left type matches and raises that row's error if no entry
// fits, so a second row for the same left type would have no effect.
constexpr InRule InRules[] = {
    {FLType::Number, {FLType::NumberRange, FLType::NumberArray, FLType::NumberRangeArray, 0},
        CompilerError::NumberRangeRequired},
    {FLType::Currency, {FLType::CurrencyRange, FLType::CurrencyArray, FLType::CurrencyRangeArray, 0},
        CompilerError::CurrencyRangeRequired},
    {FLType::Boolean, {FLType::BooleanArray, 0, 0, 0}, CompilerError::BooleanArrayRequired},
    {FLType::Date, {FLType::DateRange, FLType::DateArray, FLType::DateRangeArray, 0},
        CompilerError::DateRangeRequired},
    {FLType::Time, {FLType::TimeRange, FLType::TimeArray, FLType::TimeRangeArray, 0},
        CompilerError::TimeRangeRequired},
    {FLType::DateTime, {FLType::DateTimeRange, FLType::DateTimeArray, FLType::DateTimeRangeArray, 0},
        CompilerError::DateTimeRangeRequired},
    // A string lies in another string as a substring.
    {FLType::String, {FLType::String, FLType::StringRange, FLType::StringArray, FLType::StringRangeArray},
        CompilerError::StringRequired},
};

// Swaps the operands and mirrors the sign, which keeps the meaning: a < b becomes b > a. A kind
// other than NK_Less turns into NK_Less, so the node must be a less or a greater comparison.
void turnRound(FLParseTreeNode& node)
{
    node.swapChildren();
    node.setKind(node.getKind() == NK_Less ? NK_Greater : NK_Less);
}

} // namespace

// Types a range with two bounds. Both children must exist, since their types are read with no null
// test. The bounds are first brought to a common type, then checked from the low one to the high
// one, so the first bound sets the type that the second has to match.
bool FLTypeChecker::checkRange(FLParseTreeNode& node)
{
    if (!promoteNumberOrCurrency(node))
        return false;
    const FLValueType a = node.getFirst()->getValueType();
    const FLValueType b = node.getSecond()->getValueType();
    // A date-time range runs from the start of its first day to the end of
    // its last.
    if (IsDateOrDateTimeValueType(a) && IsDateOrDateTimeValueType(b)
        && (BaseValueType(a) == FLType::DateTime || BaseValueType(b) == FLType::DateTime)) {
        if (!toDateTime(NodeSlot::first(node), false) || !toDateTime(NodeSlot::second(node), true))
            return false;
    }
    // Read afresh, since toDateTime works on the slots and a and b may no longer be the types of
    // the bounds.
    const FLValueType low = node.getFirst()->getValueType();
    const FLValueType high = node.getSecond()->getValueType();
    // Tested before the scalar rule, so that an array used whole gets its own message instead of
    // the general one about ordered scalars.
    if (IsArrayValueType(low))
        return raise(CompilerError::ArrayNotSubscripted, node.getFirst());
    if (!isRangeableScalar(low))
        return raise(CompilerError::OrderedScalarRequired, node.getFirst());
    if (high != low)
        return raise(requiredTypeError(low, high), node.getSecond());
    if (low == FLType::String)
        m_flags.comparesStrings = 1;
    node.setValueType(ToRangeValueType(low));
    return true;
}

// Types a range with a single bound, which sits in the first child; the second child is not looked
// at. It tests for a missing bound and calls valueOf itself, which checkRange does not do.
bool FLTypeChecker::checkOpenRange(FLParseTreeNode& node)
{
    if (!node.getFirst())
        return raise(CompilerError::BadParseTree, &node);
    if (!valueOf(NodeSlot::first(node)))
        return false;
    const FLValueType bound = node.getFirst()->getValueType();
    if (IsArrayValueType(bound))
        return raise(CompilerError::ArrayNotSubscripted, node.getFirst());
    if (!isRangeableScalar(bound))
        return raise(CompilerError::OrderedScalarRequired, node.getFirst());
    if (bound == FLType::String)
        m_flags.comparesStrings = 1;
    node.setValueType(ToRangeValueType(bound));
    return true;
}

// Equality reads the same both ways, so operands are swapped freely to bring a range, an array or
// a date to the right, where checkIn expects it. For example, (1 To 5) = x becomes x in 1 To 5.
// With a range on both sides the swap still happens, and checkIn then reports the operand that was
// written on the right.
bool FLTypeChecker::checkEqual(FLParseTreeNode& node)
{
    auto rangeOrArray = [](FLValueType type) { return IsRangeValueType(type) || IsArrayValueType(type); };
    if (rangeOrArray(node.getFirst()->getValueType()))
        node.swapChildren();
    if (rangeOrArray(node.getSecond()->getValueType())) {
        node.setKind(NK_In);
        return checkIn(node);
    }
    // Only a pair of one date and one date-time is handled as membership; two dates, or two
    // date-times, go on to the plain comparison below.
    if (node.getFirst()->getValueType() == FLType::Date && node.getSecond()->getValueType() == FLType::DateTime)
        node.swapChildren();
    if (node.getFirst()->getValueType() == FLType::DateTime && node.getSecond()->getValueType() == FLType::Date) {
        // A date-time equals a date when it lies within that day.
        node.setKind(NK_In);
        return checkIn(node);
    }
    // One currency operand is enough to send both through toCurrency, so a number compared with a
    // currency ends with equal types on both sides.
    if (node.getFirst()->getValueType() == FLType::Currency || node.getSecond()->getValueType() == FLType::Currency) {
        if (!toCurrency(NodeSlot::first(node)) || !toCurrency(NodeSlot::second(node)))
            return false;
    }
    const FLValueType left = node.getFirst()->getValueType();
    const FLValueType right = node.getSecond()->getValueType();
    // Two strings reach this point and stay NK_Equal. Passing them to checkIn would make the test
    // one for a substring.
    if (!IsSimpleValueType(left))
        return raise(CompilerError::ScalarRequired, node.getFirst());
    if (right != left)
        return raise(requiredTypeError(left, right), node.getSecond());
    if (left == FLType::String)
        m_flags.comparesStrings = 1;
    node.setValueType(FLType::Boolean);
    return true;
}

// Types a membership test, whether written as one or made from an equality by checkEqual. The
// operands are converted first, then the pair is looked up in InRules.
bool FLTypeChecker::checkIn(FLParseTreeNode& node)
{
    {
        // The DateTime row of InRules has no scalar on its right side, so a lone date would find
        // no match unless it became a range first. The type is kept in its own block because the
        // conversions make it out of date.
        const FLValueType right = node.getSecond()->getValueType();
        if (node.getFirst()->getValueType() == FLType::DateTime && BaseValueType(right) == FLType::Date
            && !toRange(NodeSlot::second(node)))
            return false;
    }
    if (!promoteNumberOrCurrency(node) || !promoteDateOrDateTime(node))
        return false;
    const FLValueType left = node.getFirst()->getValueType();
    const FLValueType right = node.getSecond()->getValueType();
    for (const InRule& rule : InRules) {
        if (rule.left != left)
            continue;
        for (FLValueType allowed : rule.right) {
            // Without the test for None, a right operand that has no type would match the empty
            // places of a row.
            if (allowed != FLType::None && allowed == right) {
                if (left == FLType::String)
                    m_flags.comparesStrings = 1;
                node.setValueType(FLType::Boolean);
                return true;
            }
        }
        return raise(rule.error, node.getSecond());
    }
    // Relies on the array types lying together in FLType, from NumberArray to StringArray. What is
    // left after this, such as a range on the left, gets the general error.
    if (left >= FLType::NumberArray && left <= FLType::StringArray)
        return raise(CompilerError::ArrayNotSubscripted, node.getFirst());
    return raise(CompilerError::OrderedScalarRequired, node.getFirst());
}

// Types a less or greater comparison. The aim of the swaps is a scalar on the left with a scalar
// or range of the same type on the right.
bool FLTypeChecker::checkOrdering(FLParseTreeNode& node)
{
    if (IsArrayValueType(node.getFirst()->getValueType()))
        return raise(CompilerError::ArrayNotSubscripted, node.getFirst());
    if (IsArrayValueType(node.getSecond()->getValueType()))
        return raise(CompilerError::ArrayNotSubscripted, node.getSecond());
    // With a date d and a date-time t, d < t becomes t > d; the next step then turns d into a
    // range, so that t is compared with the day as a whole.
    if (node.getFirst()->getValueType() == FLType::Date && node.getSecond()->getValueType() == FLType::DateTime)
        turnRound(node);
    if (node.getFirst()->getValueType() == FLType::DateTime && node.getSecond()->getValueType() == FLType::Date
        && !toRange(NodeSlot::second(node)))
        return false;
    if (!promoteNumberOrCurrency(node) || !promoteDateOrDateTime(node))
        return false;
    // Comes after the promotions, so that the types compared are the final ones. (1 To 5) < x
    // becomes x > (1 To 5).
    if (IsRangeValueType(node.getFirst()->getValueType()) && IsSimpleValueType(node.getSecond()->getValueType()))
        turnRound(node);
    const FLValueType left = node.getFirst()->getValueType();
    const FLValueType right = node.getSecond()->getValueType();
    if (isRangeableScalar(left) && (right == left || right == ToRangeValueType(left))) {
        node.setValueType(FLType::Boolean);
        return true;
    }
    if (left == FLType::Boolean)
        return raise(CompilerError::OrderedScalarRequired, node.getFirst());
    // A number range still on the left had no scalar on the right to change places with, so the
    // right operand is the one reported, against the plain number type.
    if (isRangeableScalar(left) || left == FLType::NumberRange)
        return raise(requiredTypeError(BaseValueType(left), right), node.getSecond());
    return raise(CompilerError::OrderedScalarRequired, node.getFirst());
}

// The text on the left must be one string, while the pattern may be a string or an array of them.
// checkRule calls this directly, so missing operands are caught here.
bool FLTypeChecker::checkLike(FLParseTreeNode& node)
{
    if (!node.getFirst() || !node.getSecond())
        return raise(CompilerError::BadParseTree, &node);
    if (!valueOf(NodeSlot::first(node)) || !valueOf(NodeSlot::second(node)))
        return false;
    if (node.getFirst()->getValueType() != FLType::String)
        return raise(CompilerError::StringRequired, node.getFirst());
    const FLValueType pattern = node.getSecond()->getValueType();
    if (pattern != FLType::String && pattern != FLType::StringArray)
        return raise(CompilerError::StringRequired, node.getSecond());
    m_flags.comparesStrings = 1;
    node.setValueType(FLType::Boolean);
    return true;
}
