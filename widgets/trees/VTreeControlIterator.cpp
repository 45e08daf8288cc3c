#include "widgets/trees/VTreeControlIterator.h"

#include "widgets/trees/VTreeControl.h"

void VTreeControlIterator::reset()
{
    m_nodes.clear();
    if (VTreeNode* first = m_tree ? m_tree->nodeAtRootIndex(0) : nullptr)
        m_nodes.push_back(first);
}

VTreeNode* VTreeControlIterator::nextInLevelOrder()
{
    if (m_nodes.empty())
        return nullptr;
    VTreeNode* node = m_nodes.front();
    m_nodes.pop_front();
    if (VTreeNode* sibling = node->getNextSiblingNode())
        m_nodes.push_front(sibling);
    node->loadChildren();
    if (VTreeNode* child = node->getFirstChildNode())
        m_nodes.push_back(child);
    return node;
}

void VTreeControlIterator::pushFirstChildChain(VTreeNode* node)
{
    for (VTreeNode* each = node; each; each = each->getFirstChildNode()) {
        m_nodes.push_front(each);
        each->loadChildren();
    }
}

void VTreeControlIterator::startChildrenFirst()
{
    m_nodes.clear();
    pushFirstChildChain(m_tree ? m_tree->nodeAtRootIndex(0) : nullptr);
}

VTreeNode* VTreeControlIterator::nextChildrenFirst()
{
    if (m_nodes.empty())
        return nullptr;
    VTreeNode* node = m_nodes.front();
    m_nodes.pop_front();
    pushFirstChildChain(node->getNextSiblingNode());
    return node;
}
