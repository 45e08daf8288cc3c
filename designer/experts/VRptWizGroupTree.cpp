/*
 * Shows a list of rows as a tree that is kept open. rebuild() numbers the items by their place in
 * the list, and relabel() and selectedRow() read that number back, so pages can work with places
 * instead of item handles.
 */
#include "designer/experts/VRptWizGroupTree.h"

#include "designer/experts/VRptWizImageLists.h"
#include "platform/mfc/windows/CWnd.h"

IMPLEMENT_DYNAMIC(VRptWizGroupTree, CSTreeCtrl)

VRptWizGroupTree::VRptWizGroupTree() = default;

VRptWizGroupTree::~VRptWizGroupTree() = default;

BOOL VRptWizGroupTree::onItemExpanding(HTREEITEM, BOOL)
{
    return m_rebuilding ? FALSE : TRUE;
}

void VRptWizGroupTree::onItemExpanded(HTREEITEM, BOOL)
{
}

void VRptWizGroupTree::useWizardImages()
{
    if (VRptWizImageLists::load(m_groupImages))
        SetImageList(&m_groupImages, TVSIL_NORMAL);
}

void VRptWizGroupTree::rebuild(const std::vector<Row>& rows, int32_t selected)
{
    deleteAllItemsSilently();
    std::vector<HTREEITEM> items;
    items.reserve(rows.size());
    for (const Row& row : rows) {
        // A parent that is not inserted yet, or is -1, puts the row at the top level.
        const bool underOne = row.parent >= 0 && static_cast<size_t>(row.parent) < items.size();
        HTREEITEM parent = underOne ? items[static_cast<size_t>(row.parent)] : TVI_ROOT;
        items.push_back(insertItem(row.text.GetString(), parent, TVI_LAST, -1, FALSE,
            static_cast<LPARAM>(items.size() + 1)));
        SetItemImage(items.back(), row.image, row.image);
    }
    // Without the flag onItemExpanding() would refuse these expansions too, and the tree would
    // stay closed.
    m_rebuilding = 1;
    for (HTREEITEM top = GetRootItem(); top; top = GetNextSiblingItem(top))
        expandBranch(top, TRUE, TRUE);
    m_rebuilding = 0;
    SelectItem(selected >= 0 && static_cast<size_t>(selected) < items.size() ? items[static_cast<size_t>(selected)]
                                                                              : nullptr);
}

void VRptWizGroupTree::relabel(const std::vector<CString>& texts)
{
    for (HTREEITEM item = GetRootItem(); item;) {
        // Item data is the place plus one. Data of 0 would wrap to a huge place and fail the range
        // check.
        const auto place = static_cast<size_t>(getItemData(item)) - 1;
        if (place < texts.size() && getItemText(item) != texts[place])
            setItemText(item, texts[place].GetString());
        // Goes to the first child, else to the next sibling of the item or of its nearest ancestor
        // that has one; the walk ends when none is left.
        HTREEITEM next = GetChildItem(item);
        for (HTREEITEM up = item; !next && up; up = GetParentItem(up))
            next = GetNextSiblingItem(up);
        item = next;
    }
}

int32_t VRptWizGroupTree::selectedRow() const
{
    HTREEITEM selected = GetSelectedItem();
    return selected ? static_cast<int32_t>(getItemData(selected)) - 1 : -1;
}

// Compares handles rather than objects, so two CWnd objects for one window count as the same.
bool VRptWizGroupTree::isDifferentWindow(const CWnd* first, const CWnd* second)
{
    const HWND firstHandle = first ? first->m_hWnd : nullptr;
    const HWND secondHandle = second ? second->m_hWnd : nullptr;
    return firstHandle != secondHandle;
}
