#pragma once
// A stand-in for the compiler's type checker in the encoder's tests and
// fuzz target: it types a parsed tree by the few rules the encoder and the
// string-size deducer read (operand types, the type of arrays, the type of
// a sequence), makes a bare variable statement a value node and gives a
// `for` header its step, as the checker does. Where a node cannot be
// made, the tree stays as it was.
#include "formula/tree/FLParseTreeNode.h"
#include "formula/types/FLValueType.h"

#include <cstdint>

namespace encodertest {

inline bool isComparisonOrLogic(uint32_t kind)
{
    switch (kind) {
    case NK_Equal:
    case NK_Less:
    case NK_Greater:
    case NK_In:
    case NK_Like:
    case NK_StartsWith:
    case NK_And:
    case NK_Or:
    case NK_Xor:
    case NK_Eqv:
    case NK_Imp:
    case NK_Not:
    case NK_WhileDo:
    case NK_WhileWend:
    case NK_DoWhile:
    case NK_For:
        return true;
    default:
        return false;
    }
}

// What the checker does to a bare declared variable read as a statement:
// a value node over it.
inline void makeVariableValue(FLParseTreeNode& holder)
{
    FLParseTreeNode* first = holder.getFirst();
    if (!first || first->getKind() != NK_Variable)
        return;
    FLNodePtr variable = holder.takeFirst();
    FLNodePtr value;
    const uint32_t start = variable->getStart();
    const uint32_t end = variable->getEnd();
    const FLValueType type = variable->getValueType();
    if (FLParseTreeNode::makeInner(NK_VariableValue, start, end, std::move(variable), nullptr, value) != 0)
        return;
    value->setValueType(type);
    holder.setFirst(std::move(value));
}

// The step 1 the checker adds to a `for` header without one.
inline void addMissingStep(FLParseTreeNode& header)
{
    if (header.getKind() != NK_List || !header.getSecond() || header.getSecond()->getKind() == NK_List)
        return;
    FLNodePtr end = header.takeSecond();
    const uint32_t start = end->getStart();
    const uint32_t stop = end->getEnd();
    FLNodePtr step;
    FLNodePtr rest;
    if (FLParseTreeNode::makeNumber(100, false, start, stop, step) != 0 ||
        FLParseTreeNode::makeInner(NK_List, start, stop, std::move(end), std::move(step), rest) != 0)
        return;
    header.setSecond(std::move(rest));
}

// Types an untyped parsed tree the way the checker would for the node
// kinds the tests use; constants and declared variables keep their types.
// Nodes deeper than `depthLeft` stay as they are.
inline void typeTree(FLParseTreeNode* node, uint32_t depthLeft = 1000)
{
    if (!node || depthLeft == 0 || !NodeKindOwnsChildren(node->getKind()))
        return;
    if (node->getKind() == NK_Sequence)
        makeVariableValue(*node);
    if (node->getKind() == NK_For && node->getFirst())
        addMissingStep(*node->getFirst());
    typeTree(node->getFirst(), depthLeft - 1);
    typeTree(node->getSecond(), depthLeft - 1);
    const FLParseTreeNode* first = node->getFirst();
    const FLParseTreeNode* second = node->getSecond();
    const uint32_t kind = node->getKind();
    if (isComparisonOrLogic(kind))
        node->setValueType(FLType::Boolean);
    else if (kind == NK_Concat)
        node->setValueType(FLType::String);
    else if (kind == NK_ToCurrency)
        node->setValueType(FLType::Currency);
    else if (kind >= NK_RangeTo && kind <= NK_UpFrom_Excl && first)
        node->setValueType(ToRangeValueType(first->getValueType()));
    else if (kind == NK_Array && first)
        node->setValueType(ToArrayValueType(first->getKind() == NK_List && first->getFirst()
                                                ? first->getFirst()->getValueType()
                                                : first->getValueType()));
    else if ((kind == NK_Sequence || kind == NK_If || kind == NK_Assign) && second)
        node->setValueType(second->getValueType());
    else if (first && node->getValueType() == 0)
        node->setValueType(first->getValueType());
}

} // namespace encodertest
