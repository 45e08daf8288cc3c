#pragma once
// Walks the nodes of a node-backed tree, loading children as it goes. The
// walk a derived iterator runs is its own (next); the two this class
// offers are level order (all root-level nodes, then the children of the
// first root node, and so on level by level) and children first (every
// node after all its descendants).
#include <deque>

class VTreeControl;
class VTreeNode;

class VTreeControlIterator {
public:
    explicit VTreeControlIterator(VTreeControl* tree) : m_tree(tree) {}
    virtual ~VTreeControlIterator() = default;
    VTreeControlIterator(const VTreeControlIterator&) = delete;
    VTreeControlIterator& operator=(const VTreeControlIterator&) = delete;

    // Empties the list and puts the first root-level node in it.
    virtual void reset();
    // The next node of the walk; null at its end.
    virtual VTreeNode* next() = 0;

protected:
    VTreeNode* nextInLevelOrder();
    // Fills the list for a children-first walk from the first root-level node.
    void startChildrenFirst();
    VTreeNode* nextChildrenFirst();

    VTreeControl* m_tree;
    std::deque<VTreeNode*> m_nodes;

private:
    // The node and the chain of first children below it, loading each, pushed at the head.
    void pushFirstChildChain(VTreeNode* node);
};
