/*
 * Builds the constant subtree for one evaluated value. MakeConstantNode guards the work: it
 * empties the output, hands the value to a dispatch on its kind and clears the output again on
 * failure. Scalars are made directly, a range copies both bounds into a single node, and an array
 * calls MakeConstantNode again for each element before linking the results under an array node.
 * Every node made for a value, cells and elements included, gets the same source span.
 */
#include "formula/simplifier/ConstantFromValue.h"

#include "formula/values/FLEvalValue.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <new>
#include <vector>

namespace {

// The range constant kind and type of ranges whose bounds are of `kind`.
bool rangeConstantOf(uint32_t kind, uint32_t& nodeKind, FLValueType& type)
{
    switch (kind) {
    case FLEvalKind::Number:
        nodeKind = NK_NumberRangeConst;
        type = FLType::NumberRange;
        return true;
    case FLEvalKind::Currency:
        nodeKind = NK_CurrencyRangeConst;
        type = FLType::CurrencyRange;
        return true;
    // Whole-number bounds have their own node kind, because makeRangeConstant stores them as words
    // instead of amounts, but they share the NumberRange type with number bounds.
    case FLEvalKind::Integer:
        nodeKind = NK_IntegerRangeConst;
        type = FLType::NumberRange;
        return true;
    case FLEvalKind::Date:
        nodeKind = NK_DateRangeConst;
        type = FLType::DateRange;
        return true;
    case FLEvalKind::Time:
        nodeKind = NK_TimeRangeConst;
        type = FLType::TimeRange;
        return true;
    case FLEvalKind::DateTime:
        nodeKind = NK_DateTimeRangeConst;
        type = FLType::DateTimeRange;
        return true;
    case FLEvalKind::String:
        nodeKind = NK_StringRangeConst;
        type = FLType::StringRange;
        return true;
    default:
        return false;
    }
}

// The type of an array's elements: a scalar, or the range type of an
// array of ranges; 0 for elements no constant can hold.
FLValueType elementTypeOf(const FLEvalValue& array)
{
    switch (array.elementKind) {
    case FLEvalKind::Number:
    case FLEvalKind::Integer:
        return FLType::Number;
    case FLEvalKind::Currency:
        return FLType::Currency;
    case FLEvalKind::Boolean:
        return FLType::Boolean;
    case FLEvalKind::Date:
        return FLType::Date;
    case FLEvalKind::Time:
        return FLType::Time;
    case FLEvalKind::DateTime:
        return FLType::DateTime;
    case FLEvalKind::String:
        return FLType::String;
    case FLEvalKind::Range: {
        uint32_t kind = 0;
        FLValueType type = FLType::None;
        // Only the type is wanted here; the node kind is chosen again for each element when
        // makeRangeConstant builds it.
        return rangeConstantOf(array.elementRangeKind, kind, type) ? type : FLType::None;
    }
    default:
        return FLType::None;
    }
}

// In a range value elementKind is the kind of the bounds. Both bounds must be present, or the
// range is refused before a node is made.
uint32_t makeRangeConstant(const FLEvalValue& value, uint32_t start, uint32_t end, FLNodePtr& node)
{
    uint32_t kind = 0;
    FLValueType type = FLType::None;
    if (!rangeConstantOf(value.elementKind, kind, type) || !value.lower || !value.upper)
        return Status::NotSupported;
    if (const uint32_t status = FLParseTreeNode::makeEmpty(start, end, node))
        return status;
    node->becomeConstant(kind, type);
    const FLEvalValue& low = *value.lower;
    const FLEvalValue& high = *value.upper;
    switch (value.elementKind) {
    case FLEvalKind::Number:
    case FLEvalKind::Currency:
        node->setNumber(low.amount, 0);
        node->setNumber(high.amount, 1);
        break;
    case FLEvalKind::Integer:
        // The cast keeps a negative bound modulo 2^32: -5 is stored as 4294967291.
        node->setWord(static_cast<uint32_t>(low.integer), 0);
        node->setWord(static_cast<uint32_t>(high.integer), 1);
        break;
    case FLEvalKind::Date:
        node->setWord(low.date, 0);
        node->setWord(high.date, 1);
        break;
    case FLEvalKind::Time:
        node->setWord(low.time, 0);
        node->setWord(high.time, 1);
        break;
    case FLEvalKind::DateTime:
        // Each bound takes two words here: the low date and time go to 0 and 1, the high ones to 2
        // and 3.
        node->setWord(low.date, 0);
        node->setWord(low.time, 1);
        node->setWord(high.date, 2);
        node->setWord(high.time, 3);
        break;
    // Only strings arrive here, since rangeConstantOf has already refused the kinds without a case
    // above.
    default:
        node->setStringRange(low.text, high.text, value.flags);
        break;
    }
    node->setBoundByte(value.flags);
    return Status::Ok;
}

uint32_t makeArrayLiteral(const FLEvalValue& value, uint32_t start, uint32_t end, FLNodePtr& node)
{
    const FLValueType elementType = elementTypeOf(value);
    // An empty array may come without an element table, but it still needs an element kind that a
    // constant can hold, because the literal's type is derived from it.
    if (elementType == FLType::None || (value.count > 0 && !value.elements))
        return Status::NotSupported;
    std::vector<FLNodePtr> items(value.count);
    for (uint16_t i = 0; i < value.count; ++i) {
        const FLEvalValue* element = value.elements[i];
        // Refusing nested arrays also bounds the recursion: an element can only be a scalar or a
        // range, so MakeConstantNode is re-entered one level deep.
        if (!element || element->kind == FLEvalKind::Array)
            return Status::NotSupported;
        if (const uint32_t status = MakeConstantNode(*element, start, end, items[i]))
            return status;
    }
    // The cells nest to the right, the last one holding the last two items.
    FLNodePtr list = value.count > 0 ? std::move(items.back()) : nullptr;
    // For items a, b, c the list starts as c; i = 1 makes (b, c) and i = 0 makes (a, (b, c)). A
    // single item gets no cell and hangs directly under the array node. The test on the count
    // keeps count - 1 from wrapping for an empty array, whose node has no child.
    for (size_t i = value.count > 1 ? value.count - 1 : 0; i-- > 0;) {
        FLNodePtr cell;
        if (const uint32_t status =
                FLParseTreeNode::makeInner(NK_List, start, end, std::move(items[i]), std::move(list), cell))
            return status;
        cell->setValueType(elementType);
        list = std::move(cell);
    }
    if (const uint32_t status = FLParseTreeNode::makeInner(NK_Array, start, end, std::move(list), nullptr, node))
        return status;
    node->setValueType(ToArrayValueType(elementType));
    return Status::Ok;
}

uint32_t makeConstantOfKind(const FLEvalValue& value, uint32_t start, uint32_t end, FLNodePtr& node)
{
    switch (value.kind) {
    case FLEvalKind::Number:
    case FLEvalKind::Currency:
        return FLParseTreeNode::makeNumber(value.amount, value.kind == FLEvalKind::Currency, start, end, node);
    case FLEvalKind::Integer:
        if (const uint32_t status = FLParseTreeNode::makeEmpty(start, end, node))
            return status;
        node->becomeConstant(NK_IntegerConst, FLType::Number);
        node->setWord(static_cast<uint32_t>(value.integer));
        return Status::Ok;
    case FLEvalKind::Boolean:
        // Any non-zero value is stored as 1.
        return FLParseTreeNode::makeBoolean(value.boolean != 0 ? 1 : 0, start, end, node);
    case FLEvalKind::Date:
        return FLParseTreeNode::makeDateOrTime(value.date, true, start, end, node);
    case FLEvalKind::Time:
        return FLParseTreeNode::makeDateOrTime(value.time, false, start, end, node);
    case FLEvalKind::DateTime:
        return FLParseTreeNode::makeDateTime(value.date, value.time, start, end, node);
    case FLEvalKind::String:
        return FLParseTreeNode::makeString(value.text, start, end, node);
    case FLEvalKind::Range:
        return makeRangeConstant(value, start, end, node);
    case FLEvalKind::Array:
        return makeArrayLiteral(value, start, end, node);
    default:
        return Status::NotSupported;
    }
}

} // namespace

uint32_t MakeConstantNode(const FLEvalValue& value, uint32_t start, uint32_t end, FLNodePtr& node)
{
    node.reset();
    uint32_t status = Status::Ok;
    try {
        status = makeConstantOfKind(value, start, end, node);
    } catch (const std::bad_alloc&) {
        status = ReportError(Status::MemoryFull);
    }
    // An exception can come after makeEmpty has already set the node, so a half-filled constant is
    // dropped here and callers see either a complete node or none.
    if (status)
        node.reset();
    return status;
}
