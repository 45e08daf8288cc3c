#pragma once
// Small builders of parse trees for the tree tests: constants, right-nested
// lists and calls, each asserting that it was made.
#include "formula/tree/FLParseTreeNode.h"
#include "formula/tree/ParseTreeLists.h"

#include <gtest/gtest.h>

#include <vector>

namespace treetest {

inline FLNodePtr numberNode(double amount)
{
    FLNodePtr node;
    EXPECT_EQ(FLParseTreeNode::makeNumber(amount * 100, false, 0, 1, node), 0u);
    return node;
}

inline FLNodePtr stringNode(const char16_t* text)
{
    FLNodePtr node;
    EXPECT_EQ(FLParseTreeNode::makeString(text, 0, 1, node), 0u);
    return node;
}

inline FLNodePtr inner(uint32_t kind, FLNodePtr first, FLNodePtr second = nullptr)
{
    FLNodePtr node;
    const uint32_t start = first ? first->getStart() : 0;
    const uint32_t end = second ? second->getEnd() : (first ? first->getEnd() : 0);
    EXPECT_EQ(FLParseTreeNode::makeInner(kind, start, end, std::move(first), std::move(second), node), 0u);
    return node;
}

// Right-nested list cells over the items; the one item itself when alone.
inline FLNodePtr listOf(std::vector<FLNodePtr> items)
{
    if (items.empty())
        return nullptr;
    FLNodePtr list = std::move(items.back());
    for (size_t i = items.size() - 1; i-- > 0;)
        list = inner(NK_List, std::move(items[i]), std::move(list));
    SetListEndOffsets(list.get());
    return list;
}

inline FLNodePtr callOf(std::vector<FLNodePtr> arguments)
{
    FLNodePtr name;
    EXPECT_EQ(FLParseTreeNode::makeEmpty(0, 4, name), 0u);
    name->setKind(NK_FunctionName);
    FLNodePtr call = inner(NK_Call, std::move(name), listOf(std::move(arguments)));
    call->setSpan(0, 20);
    return call;
}

template <typename... Nodes>
std::vector<FLNodePtr> nodes(Nodes... each)
{
    std::vector<FLNodePtr> made;
    (made.push_back(std::move(each)), ...);
    return made;
}

} // namespace treetest
