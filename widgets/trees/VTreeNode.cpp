#include "widgets/trees/VTreeNode.h"

#include "widgets/trees/VTreeControl.h"

VTreeNode::VTreeNode(VTreeControl* tree, const CString& text) : m_tree(tree), m_text(text) {}

VTreeNode::~VTreeNode()
{
    if (m_item && m_tree) {
        m_tree->setItemData(m_item, 0);
        deleteChildren();
    }
}

BOOL VTreeNode::insert(VTreeNode* parentNode)
{
    if (!m_tree)
        return FALSE;
    const int image = getImage();
    const auto data = reinterpret_cast<LPARAM>(this);
    m_item = parentNode ? m_tree->insertItem(parentNode->m_item, m_text.GetString(), image, isExpandable(), data)
                        : m_tree->insertItem(m_text.GetString(), image, isExpandable(), data);
    return m_item ? TRUE : FALSE;
}

BOOL VTreeNode::insertAt(int index)
{
    if (!m_tree)
        return FALSE;
    HTREEITEM after = TVI_FIRST;
    if (index > 0) {
        // The item before the index may lie inside a branch: the node goes after that branch's root-level item.
        after = m_tree->getItemAtIndex(index - 1);
        for (HTREEITEM parent = after ? m_tree->getParentItem(after) : nullptr; parent;
             parent = m_tree->getParentItem(parent))
            after = parent;
        if (!after)
            after = TVI_LAST;
    }
    m_item = m_tree->insertItem(m_text.GetString(), TVI_ROOT, after, getImage(), isExpandable(),
                                reinterpret_cast<LPARAM>(this));
    return m_item ? TRUE : FALSE;
}

void VTreeNode::remove()
{
    deleteChildren();
    if (m_tree && m_item)
        m_tree->DeleteItem(m_item);
    m_item = nullptr;
}

BOOL VTreeNode::expand(BOOL expanding)
{
    if (expanding) {
        loadChildren();
        if (m_tree && m_item && m_tree->GetChildItem(m_item))
            for (VTreeNode* child = getFirstChildNode(); child; child = child->getNextSiblingNode())
                if (child->isExpanded())
                    child->expand(TRUE);
    }
    setExpanded(expanding);
    return TRUE;
}

BOOL VTreeNode::canDrag()
{
    return FALSE;
}

BOOL VTreeNode::populate()
{
    return TRUE;
}

int VTreeNode::getImage()
{
    return -1;
}

VTreeNode* VTreeNode::getFirstChildNode() const
{
    return m_tree && m_item ? m_tree->nodeOf(m_tree->GetChildItem(m_item)) : nullptr;
}

VTreeNode* VTreeNode::getNextSiblingNode() const
{
    return m_tree && m_item ? m_tree->nodeOf(m_tree->GetNextSiblingItem(m_item)) : nullptr;
}

VTreeNode* VTreeNode::getRootNode() const
{
    if (!m_tree || !m_item)
        return nullptr;
    HTREEITEM top = m_item;
    for (HTREEITEM parent = m_tree->GetParentItem(top); parent; parent = m_tree->GetParentItem(parent))
        top = parent;
    return m_tree->nodeOf(top);
}

int VTreeNode::getDepth() const
{
    int depth = 0;
    if (m_tree && m_item)
        for (HTREEITEM parent = m_tree->GetParentItem(m_item); parent; parent = m_tree->GetParentItem(parent))
            ++depth;
    return depth;
}

void VTreeNode::loadChildren()
{
    if (isLoaded())
        return;
    populate();
    setLoaded(TRUE);
    if (m_tree && m_item && !m_tree->GetChildItem(m_item))
        m_tree->setItemHasChildren(m_item, FALSE);
}

void VTreeNode::deleteChildren()
{
    if (m_tree && m_item) {
        HTREEITEM child = m_tree->GetChildItem(m_item);
        while (child) {
            const HTREEITEM next = m_tree->GetNextSiblingItem(child);
            delete m_tree->nodeOf(child);
            m_tree->DeleteItem(child);
            child = next;
        }
    }
    setExpanded(FALSE);
    setLoaded(FALSE);
}
