#pragma once
// A place in a parse tree that holds one node: the root, or the first or
// second child of a node. The type rules read the node in a slot and may
// replace it (a conversion wraps it, a fold swaps in its operand).
#include "formula/tree/FLParseTreeNode.h"

class NodeSlot {
public:
    // An empty slot: it holds nothing and cannot take a node.
    NodeSlot() = default;
    static NodeSlot root(FLNodePtr& root);
    static NodeSlot first(FLParseTreeNode& parent);
    static NodeSlot second(FLParseTreeNode& parent);

    bool isValid() const { return m_root || m_parent; }
    // The node held; none for an empty slot or child.
    FLParseTreeNode* get() const;
    // Hands the node over, leaving the slot empty.
    FLNodePtr take();
    // Puts `node` in the slot, freeing what it held.
    void put(FLNodePtr node);
    // Wraps the node held in a new node of `kind` and `type` (the node its
    // first child) spanning the same text; 14594 recorded and false
    // without memory for it.
    [[nodiscard]] bool wrap(uint32_t kind, FLValueType type);

private:
    FLNodePtr* m_root = nullptr;
    FLParseTreeNode* m_parent = nullptr;
    bool m_first = true;
};
