/*
 * Gives one way to read, take and replace a node, whether an FLNodePtr or a parent node owns it.
 * The slot owns nothing and stores only a pointer, so that root pointer or parent must stay alive
 * while the slot is used. A parent is changed through its setters and takers, which keep its
 * height measured.
 */
#include "formula/tree/NodeSlot.h"

NodeSlot NodeSlot::root(FLNodePtr& root)
{
    NodeSlot slot;
    slot.m_root = &root;
    return slot;
}

NodeSlot NodeSlot::first(FLParseTreeNode& parent)
{
    NodeSlot slot;
    slot.m_parent = &parent;
    slot.m_first = true;
    return slot;
}

NodeSlot NodeSlot::second(FLParseTreeNode& parent)
{
    NodeSlot slot;
    slot.m_parent = &parent;
    slot.m_first = false;
    return slot;
}

FLParseTreeNode* NodeSlot::get() const
{
    if (m_root)
        return m_root->get();
    if (!m_parent)
        return nullptr;
    return m_first ? m_parent->getFirst() : m_parent->getSecond();
}

FLNodePtr NodeSlot::take()
{
    if (m_root)
        return std::move(*m_root);
    if (!m_parent)
        return nullptr;
    return m_first ? m_parent->takeFirst() : m_parent->takeSecond();
}

void NodeSlot::put(FLNodePtr node)
{
    // An empty slot has no place for the node, which is then freed with the parameter.
    if (m_root)
        *m_root = std::move(node);
    else if (m_parent && m_first)
        m_parent->setFirst(std::move(node));
    else if (m_parent)
        m_parent->setSecond(std::move(node));
}

bool NodeSlot::wrap(uint32_t kind, FLValueType type)
{
    FLParseTreeNode* held = get();
    if (!held)
        return false;
    const uint32_t start = held->getStart();
    const uint32_t end = held->getEnd();
    FLNodePtr wrapper;
    // On failure the maker has freed the node it was given; the compile
    // stops with the memory error anyway.
    if (FLParseTreeNode::makeInner(kind, start, end, take(), nullptr, wrapper) != 0)
        return false;
    wrapper->setValueType(type);
    put(std::move(wrapper));
    return true;
}
