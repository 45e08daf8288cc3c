/*
 * Shows an ExpertFieldList as a tree and translates between tree nodes and field indexes. fill()
 * stores index plus one as each field node's data and keeps the node handles in m_fieldNodes, so
 * lookups work in both directions. The stored handles and indexes hold only until the tree or the
 * field list is filled again. The image list belongs to this object, so it must live as long as
 * the tree draws with it.
 */
#include "designer/experts/ExpertFieldTree.h"

#include "designer/experts/ExpertFieldList.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/lists/VFieldListItem.h"

#include <algorithm>


int ExpertFieldTree::imageOfField(const RDFieldDefinition* field)
{
    if (!field)
        return NoImage;
    switch (field->getFieldKind()) {
    case RDFieldDefinition::DatabaseKind:
        return DatabaseFieldImage;
    case RDFieldDefinition::FormulaKind:
        return FormulaImage;
    case RDFieldDefinition::GroupNameKind:
        return GroupNameImage;
    case RDFieldDefinition::ParameterKind:
        return ParameterImage;
    case RDFieldDefinition::SummaryKind:
        return SummaryImage;
    case RDFieldDefinition::RunningTotalKind:
        return RunningTotalImage;
    case RDFieldDefinition::SQLExpressionKind:
        return SQLExpressionImage;
    default:
        return NoImage;
    }
}

int ExpertFieldTree::imageOfItem(VFieldListItem& item)
{
    // Answered before a definition is asked for, so a database field the report has not defined
    // yet still gets its image.
    if (item.isDatabaseFieldItem())
        return DatabaseFieldImage;
    return imageOfField(item.getFieldDefinition(false));
}

void ExpertFieldTree::showImages(CSTreeCtrl& tree)
{
    // Created once and reused by later calls: images 16 pixels wide, with pure green as the
    // transparent colour. If creation fails, the tree goes without images and the next call tries
    // again.
    if (!m_images.GetSafeHandle())
        m_images.Create(ImageBitmap, 16, 0, RGB(0, 255, 0));
    if (m_images.GetSafeHandle())
        tree.SetImageList(&m_images, TVSIL_NORMAL);
}

void ExpertFieldTree::fill(CSTreeCtrl& tree, const ExpertFieldList& fields)
{
    tree.deleteAllItemsSilently();
    // Replaces the handles of the previous fill, which died with the deleted nodes.
    m_fieldNodes.assign(fields.fieldItems().size(), nullptr);
    showImages(tree);
    // A heading or table shows only once a field falls under it; the tables
    // sit at the top, where their database would.
    const std::vector<VFieldListItem*> headings = fields.headings();
    VFieldListItem* shownHeading = nullptr;
    HTREEITEM parent = TVI_ROOT;
    std::vector<HTREEITEM> branches;
    for (size_t i = 0; i < fields.fieldItems().size(); ++i) {
        // Fields of one heading come in a row, so a branch is added only when the heading changes.
        // A null heading occurs only before the first heading, while the parent is still the root.
        if (headings[i] && headings[i] != shownHeading) {
            shownHeading = headings[i];
            parent = tree.insertItem(shownHeading->getText().GetString(), TVI_ROOT, TVI_LAST, -1, FALSE, 0);
            const int image = shownHeading->isTableItem() ? TableImage : HeaderImage;
            tree.SetItemImage(parent, image, image);
            branches.push_back(parent);
        }
        VFieldListItem& item = *fields.fieldItems()[i];
        const CString text = ExpertFieldList::fieldText(item);
        // Field 0 stores 1 and field 4 stores 5, which leaves 0 to mark a branch.
        HTREEITEM node = tree.insertItem(text.GetString(), parent, TVI_LAST, -1, FALSE, static_cast<LPARAM>(i + 1));
        const int image = imageOfItem(item);
        tree.SetItemImage(node, image, image);
        m_fieldNodes[i] = node;
    }
    // Expanded only now, since a branch without children cannot be opened.
    for (HTREEITEM branch : branches)
        tree.expandItem(branch, TRUE);
    if (!m_fieldNodes.empty())
        tree.SelectItem(m_fieldNodes.front());
}

int32_t ExpertFieldTree::fieldOf(const CSTreeCtrl& tree, HTREEITEM item)
{
    // A branch's 0 turns into -1, the same answer as for no node.
    return item ? static_cast<int32_t>(tree.getItemData(item)) - 1 : -1;
}

std::vector<int32_t> ExpertFieldTree::selectedFields(const CSTreeCtrl& tree)
{
    std::vector<int32_t> fields;
    for (HTREEITEM item = tree.GetFirstSelectedItem(); item; item = tree.GetNextSelectedItem(item)) {
        if (const int32_t field = fieldOf(tree, item); field >= 0)
            fields.push_back(field);
    }
    // Nodes were added in index order, so sorting the indexes gives the order seen in the tree.
    std::sort(fields.begin(), fields.end());
    return fields;
}

int32_t ExpertFieldTree::onlySelectedField(const CSTreeCtrl& tree)
{
    const std::vector<int32_t> selected = selectedFields(tree);
    return selected.size() == 1 ? selected.front() : -1;
}

void ExpertFieldTree::selectOnly(CSTreeCtrl& tree, int32_t index) const
{
    // Looked up before the selection is cleared, so an index out of range leaves the user's
    // selection as it was.
    HTREEITEM node = nodeOf(index);
    if (!node)
        return;
    tree.ClearSelection();
    tree.SelectItem(node);
}

HTREEITEM ExpertFieldTree::nodeOf(int32_t index) const
{
    return index >= 0 && index < static_cast<int32_t>(m_fieldNodes.size()) ? m_fieldNodes[static_cast<size_t>(index)]
                                                                            : nullptr;
}
