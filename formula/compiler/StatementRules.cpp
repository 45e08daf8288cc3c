// The rules of assignments, branches, loops, subscripts and array literals.
#include "formula/compiler/CompilerErrors.h"
#include "formula/compiler/FLTypeChecker.h"
#include "formula/tree/ParseTreeConstants.h"
#include "foundation/errors/StatusCodes.h"

#include <vector>

namespace {

// An array literal may hold exactly this many items; the next one raises the error.
constexpr uint32_t MaxArrayItems = 1000;
// Stands for no date and for no time alike; an absent date-time carries it in both halves.
constexpr uint32_t NullDateOrTime = 0xFFFFFFFF;

// Also true for two types with the same base, so a string and a string range pass as well. The
// callers' range and base conversions depend on that.
bool bothNumbersOrBothDates(FLValueType a, FLValueType b)
{
    return BaseValueType(a) == BaseValueType(b)
        || (IsNumberOrCurrencyValueType(a) && IsNumberOrCurrencyValueType(b))
        || (IsDateOrDateTimeValueType(a) && IsDateOrDateTimeValueType(b));
}

// The constant a missing else branch stands for: the "nothing" of the
// then-branch's type.
uint32_t makeDefaultConstant(FLValueType type, uint32_t at, FLNodePtr& node)
{
    // The node gets an empty span at the given position, as there is no source text for it. Types
    // without a case of their own get an empty string. The result is a status, 0 on success.
    switch (type) {
    case FLType::Number:
        return FLParseTreeNode::makeNumber(0, false, at, at, node);
    case FLType::Currency:
        return FLParseTreeNode::makeNumber(0, true, at, at, node);
    case FLType::Boolean:
        return FLParseTreeNode::makeBoolean(0, at, at, node);
    case FLType::Date:
        return FLParseTreeNode::makeDateOrTime(NullDateOrTime, true, at, at, node);
    case FLType::Time:
        return FLParseTreeNode::makeDateOrTime(NullDateOrTime, false, at, at, node);
    case FLType::DateTime:
        return FLParseTreeNode::makeDateTime(NullDateOrTime, NullDateOrTime, at, at, node);
    default:
        return FLParseTreeNode::makeString(CString(), at, at, node);
    }
}

// The item slots of a list of right-nested cells (a single item is a list
// of one).
std::vector<NodeSlot> listItemSlots(FLParseTreeNode& owner)
{
    // Returns slots instead of nodes, so that a caller can replace an item where it hangs. Cells
    // shaped (a, (b, c)) give a, b, c in source order, and an owner without a first child gives an
    // empty list. The slots refer to the cells, which must stay in place while the list is in use.
    std::vector<NodeSlot> items;
    FLParseTreeNode* cell = owner.getFirst();
    if (!cell)
        return items;
    if (cell->getKind() != NK_List) {
        items.push_back(NodeSlot::first(owner));
        return items;
    }
    while (true) {
        items.push_back(NodeSlot::first(*cell));
        FLParseTreeNode* rest = cell->getSecond();
        if (rest && rest->getKind() == NK_List) {
            cell = rest;
            continue;
        }
        if (rest)
            items.push_back(NodeSlot::second(*cell));
        break;
    }
    return items;
}

} // namespace

// The flags are only ever raised here. A shared variable raises both, since it is not local
// either.
void FLTypeChecker::noteAssignmentScope(uint32_t scope)
{
    if (scope != FLScope::Local)
        m_assignsNonLocal = 1;
    if (scope == FLScope::Shared)
        m_assignsShared = 1;
}

// Walks the whole tree from the root, so that uses of the variable before and after the assignment
// get the same type. Names match without regard to case. The walk keeps its own stack, so deep
// nesting does not use up the call stack.
void FLTypeChecker::spreadVariableType(const CString& name, FLValueType type)
{
    std::vector<FLParseTreeNode*> pending{m_root.get()};
    while (!pending.empty()) {
        FLParseTreeNode* node = pending.back();
        pending.pop_back();
        if (!node)
            continue;
        switch (node->getKind()) {
        case NK_Variable:
            if (node->getText().CompareNoCase(name) == 0)
                node->setValueType(type);
            continue;
        case NK_VariableValue:
            // A value made before the type was known reads the same variable.
            if (node->getFirst() && node->getFirst()->getText().CompareNoCase(name) == 0)
                node->setValueType(type);
            // Unlike the plain variable above, the walk goes on to the children here, so the
            // variable node under the value gets the type too.
            break;
        case NK_Field:
        case NK_FunctionName:
        case NK_Identifier:
        case NK_AlertRef:
            continue;
        default:
            break;
        }
        if (!NodeKindOwnsChildren(node->getKind()))
            continue;
        // Null children may be pushed, as the loop skips them. The first child goes on last and is
        // therefore visited first.
        pending.push_back(node->getSecond());
        pending.push_back(node->getFirst());
    }
}

// The value is checked before the target's type is settled, because an undeclared target takes its
// type from the value. With x undeclared, assigning 5 makes each x in the tree a number, and a
// later assignment to x must convert to number.
bool FLTypeChecker::checkAssignment(FLParseTreeNode& node)
{
    FLParseTreeNode* target = lastStatement(node.getFirst());
    if (!target || target->getKind() != NK_Variable)
        return raise(CompilerError::VariableRequired, target ? target : &node);
    // Noted before the value is checked, so the flags are set even when the value turns out wrong.
    noteAssignmentScope(target->getScope());
    if (!valueOf(NodeSlot::second(node)))
        return false;
    const FLParseTreeNode* value = node.getSecond();
    if (!value)
        return raise(CompilerError::BadParseTree, &node);
    const FLValueType declared = target->getValueType();
    if (declared == FLType::Unknown || declared == FLType::UnknownArray) {
        const FLValueType deduced
            = declared == FLType::Unknown ? value->getValueType() : ToArrayValueType(value->getValueType());
        // Assigning to the formula's own name sets its result, which may be neither an array nor a
        // range. The test must come before the type is spread through the tree.
        const bool isResult = !m_request.customFunction && !m_formulaName.IsEmpty()
            && target->getText().CompareNoCase(m_formulaName) == 0;
        if (isResult && IsArrayValueType(deduced))
            return raise(CompilerError::ResultIsArray, &node);
        if (isResult && IsRangeValueType(deduced))
            return raise(CompilerError::ResultIsRange, &node);
        // A value without a type tells nothing about the variable, which then keeps its undeclared
        // type.
        if (deduced != FLType::None)
            spreadVariableType(target->getText(), deduced);
    }
    // The target's type is read again, since the spreading may just have changed it.
    if (!convertTo(target->getValueType(), NodeSlot::second(node)))
        return false;
    node.setValueType(target->getValueType());
    return true;
}

// Expects a list cell with the variable and the index as first child and the new value as second.
// The index and the value are evaluated, but the variable is not, as it is written to and must
// remain a variable node.
bool FLTypeChecker::checkElementAssignment(FLParseTreeNode& node)
{
    FLParseTreeNode* cell = node.getFirst();
    if (!cell || cell->getKind() != NK_List || !cell->getFirst() || !cell->getSecond() || !node.getSecond())
        return raise(CompilerError::BadParseTree, &node);
    FLParseTreeNode* variable = cell->getFirst();
    if (variable->getKind() != NK_Variable)
        return raise(CompilerError::VariableRequired, variable);
    if (!valueOf(NodeSlot::second(*cell)) || !valueOf(NodeSlot::second(node)))
        return false;
    noteAssignmentScope(variable->getScope());
    if (!IsArrayValueType(variable->getValueType()))
        return raise(CompilerError::ArrayVariableRequired, variable);
    if (!require(Operand::Number, cell->getSecond()))
        return false;
    // The value is converted to the type of one element, which also becomes the type of the whole
    // assignment.
    const FLValueType element = ArrayElementValueType(variable->getValueType());
    if (!convertTo(element, NodeSlot::second(node)))
        return false;
    node.setValueType(element);
    return true;
}

// The first child is the then-branch, the second the else-branch, which may be absent. Both must
// end with the same type; they are adapted to each other where they are related, and a missing
// else is filled in for scalar types.
bool FLTypeChecker::checkThenElse(FLParseTreeNode& node)
{
    if (!node.getFirst())
        return raise(CompilerError::BadParseTree, &node);
    if (!valueOf(NodeSlot::first(node)) || !valueOf(NodeSlot::second(node)))
        return false;
    if (node.getSecond()) {
        const FLValueType a = node.getFirst()->getValueType();
        const FLValueType b = node.getSecond()->getValueType();
        if (bothNumbersOrBothDates(a, b)) {
            // The range step precedes the base type step: a number against a currency range
            // becomes a number range first and a currency range after that.
            if ((IsRangeValueType(a) || IsRangeValueType(b))
                && (!toRange(NodeSlot::first(node)) || !toRange(NodeSlot::second(node))))
                return false;
            if (BaseValueType(a) == FLType::Currency || BaseValueType(b) == FLType::Currency) {
                if (!toCurrency(NodeSlot::first(node)) || !toCurrency(NodeSlot::second(node)))
                    return false;
            } else if (BaseValueType(a) == FLType::DateTime || BaseValueType(b) == FLType::DateTime) {
                if (!toDateTime(NodeSlot::first(node), false) || !toDateTime(NodeSlot::second(node), false))
                    return false;
            }
        }
    }
    // Read after the conversions above, which may have given the then-branch another type.
    const FLValueType type = node.getFirst()->getValueType();
    const bool scalar = IsSimpleValueType(type);
    if (!scalar && !(type >= FLType::NumberRange && type <= FLType::StringRangeArray))
        return raise(CompilerError::BadParseTree, node.getFirst());
    if (!node.getSecond()) {
        const uint32_t at = node.getFirst()->getEnd();
        FLNodePtr fallback;
        // For a range or an array there is no default, yet a string constant is still made: it
        // gives the error below a node to point at, just behind the then-branch.
        if (makeDefaultConstant(scalar ? type : FLType::String, at, fallback) != 0)
            return raise(Status::MemoryFull, nullptr);
        // The new node has not gone through the checks above, so its type is set by hand; the
        // comparison below reads it.
        fallback->setValueType(scalar ? type : FLType::String);
        node.setSecond(std::move(fallback));
        if (!scalar)
            return raise(CompilerError::ElseMissing, node.getSecond());
    }
    const FLParseTreeNode* otherwise = node.getSecond();
    if (otherwise->getValueType() != type) {
        if (IsArrayValueType(type) && otherwise->getValueType() == ArrayElementValueType(type))
            return raise(CompilerError::ArrayNotSubscripted, otherwise);
        return raise(requiredTypeError(type, otherwise->getValueType()), otherwise);
    }
    node.setValueType(type);
    return true;
}

// The header is a list cell whose second child is either the end value alone or another list cell
// with end and step. The body is checked before the bounds. The first child of the header is left
// alone here.
bool FLTypeChecker::checkFor(FLParseTreeNode& node)
{
    FLParseTreeNode* header = node.getFirst();
    if (!header || header->getKind() != NK_List || !header->getSecond())
        return raise(CompilerError::BadParseTree, &node);
    if (!valueOf(NodeSlot::second(node)))
        return false;
    node.setValueType(FLType::Boolean);
    FLParseTreeNode* rest = header->getSecond();
    if (rest->getKind() == NK_List) {
        return valueOf(NodeSlot::first(*rest)) && require(Operand::Number, rest->getFirst())
            && valueOf(NodeSlot::second(*rest)) && require(Operand::Number, rest->getSecond());
    }
    if (!valueOf(NodeSlot::second(*header)) || !require(Operand::Number, header->getSecond()))
        return false;
    // A loop without a step counts by one.
    FLNodePtr end = header->takeSecond();
    // The span is read while end still owns its node; the move below gives it away. The step
    // borrows this span because it has no text of its own.
    const uint32_t start = end->getStart();
    const uint32_t stop = end->getEnd();
    FLNodePtr step;
    FLNodePtr cell;
    // Number constants hold hundredths, so 100.0 is a step of 1.
    if (FLParseTreeNode::makeNumber(100.0, false, start, stop, step) != 0)
        return raise(Status::MemoryFull, nullptr);
    step->setValueType(FLType::Number);
    if (FLParseTreeNode::makeInner(NK_List, start, stop, std::move(end), std::move(step), cell) != 0)
        return raise(Status::MemoryFull, nullptr);
    // The header now has the same shape as one with an explicit step, so later readers meet a
    // single form.
    header->setSecond(std::move(cell));
    return true;
}

// An undeclared counter takes the type of its start value before both are required to be numbers.
// A start value in currency therefore makes the counter a currency, and the check then fails at
// the variable.
bool FLTypeChecker::checkForInit(FLParseTreeNode& node)
{
    FLParseTreeNode* variable = node.getFirst();
    if (!variable || variable->getKind() != NK_Variable || !node.getSecond())
        return raise(CompilerError::VariableRequired, variable ? variable : &node);
    noteAssignmentScope(variable->getScope());
    if (!valueOf(NodeSlot::second(node)))
        return false;
    if (variable->getValueType() == FLType::Unknown)
        spreadVariableType(variable->getText(), node.getSecond()->getValueType());
    if (!require(Operand::Number, variable) || !require(Operand::Number, node.getSecond()))
        return false;
    node.setValueType(FLType::Number);
    return true;
}

// A number index picks one element and a number range picks a part: a number array gives a number
// or a number array, while a string gives a string in both cases. When the subscripted node is a
// variable, as the caller says, it is not evaluated here and its type is taken as it stands.
bool FLTypeChecker::checkSubscript(FLParseTreeNode& node, bool subscriptedIsVariable)
{
    if (!node.getFirst() || !node.getSecond())
        return raise(CompilerError::BadParseTree, &node);
    if (!subscriptedIsVariable && !valueOf(NodeSlot::first(node)))
        return false;
    if (!valueOf(NodeSlot::second(node)))
        return false;
    const FLValueType subscripted = node.getFirst()->getValueType();
    FLParseTreeNode* index = node.getSecond();
    const bool stringOrArray = subscripted == FLType::String
        || (subscripted >= FLType::NumberArray && subscripted <= FLType::StringRangeArray);
    if (!stringOrArray)
        return raise(CompilerError::StringOrArrayRequired, node.getFirst());
    const FLValueType indexType = index->getValueType();
    if (indexType != FLType::Number && indexType != FLType::NumberRange)
        return raise(indexType == FLType::NumberArray ? CompilerError::ArrayNotSubscripted
                                                      : CompilerError::NumberRequired,
            index);
    const bool one = indexType == FLType::Number;
    if (subscripted == FLType::String) {
        // Only string positions are turned into whole-number constants; an array index stays as
        // written. For ranges this applies to the kind with both ends included.
        if (one)
            ConvertToIntegerConstant(*index);
        else if (index->getKind() == NK_RangeTo)
            ConvertToIntegerRange(*index);
        node.setValueType(FLType::String);
    } else if (IsRangeArrayValueType(subscripted)) {
        // One element of an array of ranges is itself a range, so a number index gives the range
        // type and not the bare scalar.
        node.setValueType(one ? ToRangeValueType(BaseValueType(subscripted)) : subscripted);
    } else {
        node.setValueType(one ? BaseValueType(subscripted) : subscripted);
    }
    return true;
}

// Makes two passes: the first evaluates the items and widens the common type, the second converts
// them. A number followed by a currency shows only at the second item that the first must become a
// currency, so nothing can be converted before the end.
bool FLTypeChecker::checkArrayLiteral(FLParseTreeNode& node)
{
    std::vector<NodeSlot> items = listItemSlots(node);
    if (items.empty())
        return raise(CompilerError::NotEnoughArguments, &node);
    FLValueType common = FLType::None;
    for (size_t i = 0; i < items.size(); ++i) {
        // Index 1000 is the item after the last allowed one. It is refused before it is evaluated,
        // and the error points at it.
        if (i == MaxArrayItems)
            return raise(CompilerError::TooManyArrayItems, items[i].get());
        if (!valueOf(items[i]))
            return false;
        const FLParseTreeNode* item = items[i].get();
        // Arrays do not nest: an item may be a scalar or a range, but not another array.
        if (IsArrayValueType(item->getValueType()))
            return raise(CompilerError::ArrayNotSubscripted, item);
        if (!commonType(common, item))
            return false;
    }
    for (NodeSlot& item : items) {
        if (!convertTo(common, item))
            return false;
    }
    node.setValueType(ToArrayValueType(common));
    return true;
}

// The target must already have an array type and is not evaluated, while the new size must be a
// number. The node takes the target's type, set before the size is checked.
bool FLTypeChecker::checkRedim(FLParseTreeNode& node)
{
    const FLParseTreeNode* target = node.getFirst();
    if (!target || !node.getSecond())
        return raise(CompilerError::BadParseTree, &node);
    if (!IsArrayValueType(target->getValueType()))
        return raise(CompilerError::ArrayRequired, target);
    node.setValueType(target->getValueType());
    return valueOf(NodeSlot::second(node)) && require(Operand::Number, node.getSecond());
}
