// checkNode: the dispatch by node kind, the types of leaves and the rules
// of the plain statements.
#include "formula/compiler/CompilerErrors.h"
#include "formula/compiler/FLTypeChecker.h"
#include "formula/errors/FormulaErrorIds.h"
#include "formula/tree/ParseTreeWalkGuard.h"

#include <vector>

namespace {

// The type of each leaf kind that has one of its own; 0 for the rest.
FLValueType leafType(uint32_t kind)
{
    switch (kind) {
    case NK_NumberConst:
    case NK_IntegerConst:
        return FLType::Number;
    case NK_CurrencyConst:
        return FLType::Currency;
    case NK_BooleanConst:
    case NK_ExitWhile:
    case NK_ExitFor:
    case NK_ExitFunction:
        return FLType::Boolean;
    case NK_DateConst:
        return FLType::Date;
    case NK_TimeConst:
        return FLType::Time;
    case NK_DateTimeConst:
        return FLType::DateTime;
    case NK_StringConst:
        return FLType::String;
    case NK_FunctionName:
        return FLType::Unassigned;
    case NK_NumberRangeConst:
    case NK_IntegerRangeConst:
        return FLType::NumberRange;
    case NK_CurrencyRangeConst:
        return FLType::CurrencyRange;
    case NK_DateRangeConst:
        return FLType::DateRange;
    case NK_TimeRangeConst:
        return FLType::TimeRange;
    case NK_DateTimeRangeConst:
        return FLType::DateTimeRange;
    case NK_StringRangeConst:
        return FLType::StringRange;
    default:
        return FLType::None;
    }
}

bool isOperatorKind(uint32_t kind)
{
    return (kind >= NK_Percent && kind <= NK_UpFrom_Excl) || kind == NK_UnaryPlus || kind == NK_Negate
        || kind == NK_In || kind == NK_Less || kind == NK_Greater || kind == NK_Equal;
}

// The kinds whose rule runs after both children are checked, and whose
// chains down the first child checkChain follows by a loop.
bool isChainedKind(uint32_t kind)
{
    return isOperatorKind(kind) || (kind >= NK_And && kind <= NK_Imp);
}

} // namespace

bool FLTypeChecker::checkNode(NodeSlot slot)
{
    FLParseTreeNode* node = slot.get();
    if (!node)
        return true;
    // The rules recurse into the operands; a hostile text must not take
    // the stack with it.
    ParseTreeWalkGuard level(m_walk);
    if (!level.entered())
        return raise(FormulaError::TooComplex, node);
    if (node->getKind() == NK_Sequence)
        return checkSequence(*node);
    if (node->getKind() == NK_List)
        return checkList(*node);
    if (isChainedKind(node->getKind()) && node->getFirst() && isChainedKind(node->getFirst()->getKind()))
        return checkChain(slot);
    return checkNodeOfKind(slot);
}

bool FLTypeChecker::checkChain(NodeSlot slot)
{
    // Operators chained down their first operands (1 + 1 + ... + 1, a and
    // b and ..., - - x) are checked by a loop: the innermost first operand
    // first, then on the way back up each operator's second operand and its
    // rule. A rule may replace its node in its slot; the slots stay.
    std::vector<NodeSlot> chain{slot};
    for (FLParseTreeNode* first = slot.get()->getFirst(); first && isChainedKind(first->getKind());
         first = first->getFirst())
        chain.push_back(NodeSlot::first(*chain.back().get()));
    ParseTreeWalkGuard levels(m_walk, static_cast<uint32_t>(chain.size() - 1));
    if (!levels.entered())
        return raise(FormulaError::TooComplex, chain.back().get());
    if (!checkNode(NodeSlot::first(*chain.back().get())))
        return false;
    for (auto link = chain.rbegin(); link != chain.rend(); ++link, levels.leaveOne()) {
        if (!checkNode(NodeSlot::second(*link->get())) || !checkRule(*link))
            return false;
    }
    return true;
}

bool FLTypeChecker::checkSequence(FLParseTreeNode& sequence)
{
    // Statements nest down the first child, one level each: they are
    // walked along that spine, not by recursion, the first statement
    // first.
    std::vector<FLParseTreeNode*> spine{&sequence};
    while (spine.back()->getFirst() && spine.back()->getFirst()->getKind() == NK_Sequence)
        spine.push_back(spine.back()->getFirst());
    if (!checkNode(NodeSlot::first(*spine.back())))
        return false;
    for (auto part = spine.rbegin(); part != spine.rend(); ++part) {
        FLParseTreeNode& node = **part;
        if (!checkNode(NodeSlot::second(node)) || !valueOf(NodeSlot::first(node)))
            return false;
        node.setValueType(node.getSecond() ? node.getSecond()->getValueType() : FLType::None);
    }
    return true;
}

bool FLTypeChecker::checkList(FLParseTreeNode& list)
{
    // The cells nest down the second child: walked along it by a loop,
    // every item one level below the list.
    for (FLParseTreeNode* cell = &list;;) {
        if (!checkNode(NodeSlot::first(*cell)))
            return false;
        FLParseTreeNode* rest = cell->getSecond();
        if (!rest || rest->getKind() != NK_List)
            return checkNode(NodeSlot::second(*cell));
        cell = rest;
    }
}

bool FLTypeChecker::checkNodeOfKind(NodeSlot slot)
{
    FLParseTreeNode* node = slot.get();
    const uint32_t kind = node->getKind();
    if (const FLValueType type = leafType(kind)) {
        node->setValueType(type);
        return true;
    }
    switch (kind) {
    case NK_Variable:
        return true;
    case NK_Field:
        return checkField(*node);
    case NK_Call:
        return checkFunctionCall(slot);
    case NK_Identifier:
        return raise(CompilerError::BadParseTree, node);
    default:
        break;
    }
    if (!checkNode(NodeSlot::first(*node)) || !checkNode(NodeSlot::second(*node)))
        return false;
    return checkRule(slot);
}

bool FLTypeChecker::checkRule(NodeSlot slot)
{
    FLParseTreeNode* node = slot.get();
    const uint32_t kind = node->getKind();
    if (isOperatorKind(kind))
        return checkOperator(slot);
    switch (kind) {
    case NK_OptionLoop:
        node->setValueType(FLType::Boolean);
        return true;
    case NK_FunctionDef:
        if (!valueOf(NodeSlot::second(*node)))
            return false;
        if (node->getSecond())
            node->setValueType(node->getSecond()->getValueType());
        return true;
    case NK_OptionalParam:
        // The default takes the type of the parameter it stands for.
        if (!node->getFirst())
            return raise(CompilerError::BadParseTree, node);
        node->setValueType(node->getFirst()->getValueType());
        return valueOf(NodeSlot::second(*node)) && convertTo(node->getValueType(), NodeSlot::second(*node));
    case NK_Assign:
        return checkAssignment(*node);
    case NK_List:
    case NK_VariableValue:
        return true;
    case NK_And:
    case NK_Or:
    case NK_Xor:
    case NK_Eqv:
    case NK_Imp:
        if (!valueOf(NodeSlot::first(*node)) || !valueOf(NodeSlot::second(*node)))
            return false;
        if (!require(Operand::Boolean, node->getFirst()) || !require(Operand::Boolean, node->getSecond()))
            return false;
        node->setValueType(FLType::Boolean);
        return true;
    case NK_If:
        if (!valueOf(NodeSlot::first(*node)) || !require(Operand::Boolean, node->getFirst()))
            return false;
        node->setValueType(node->getSecond() ? node->getSecond()->getValueType() : FLType::None);
        return true;
    case NK_For:
        return checkFor(*node);
    case NK_Like:
    case NK_StartsWith:
        return checkLike(*node);
    case NK_Redim:
    case NK_RedimPreserve:
        return checkRedim(*node);
    case NK_Array:
        return checkArrayLiteral(*node);
    case NK_Subscript:
        return checkSubscript(*node, false);
    case NK_VariableSubscript:
        return checkSubscript(*node, true);
    case NK_AssignElement:
        return checkElementAssignment(*node);
    case NK_ThenElse:
        return checkThenElse(*node);
    case NK_WhileDo:
    case NK_WhileWend:
        node->setValueType(FLType::Boolean);
        return valueOf(NodeSlot::second(*node)) && valueOf(NodeSlot::first(*node))
            && require(Operand::Boolean, node->getFirst());
    case NK_DoWhile:
        node->setValueType(FLType::Boolean);
        return valueOf(NodeSlot::first(*node)) && valueOf(NodeSlot::second(*node))
            && require(Operand::Boolean, node->getSecond());
    case NK_ForInit:
        return checkForInit(*node);
    default:
        return raise(CompilerError::BadParseTree, node);
    }
}
