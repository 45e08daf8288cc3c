#include "designer/experts/ExpertFieldTree.h"

#include "designer/experts/ExpertFieldList.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/lists/VFieldListItem.h"

#include <unordered_map>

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
    if (item.isDatabaseFieldItem())
        return DatabaseFieldImage;
    return imageOfField(item.getFieldDefinition(false));
}

void ExpertFieldTree::showImages(CSTreeCtrl& tree)
{
    if (!m_images.GetSafeHandle())
        m_images.Create(ImageBitmap, 16, 0, RGB(0, 255, 0));
    if (m_images.GetSafeHandle())
        tree.SetImageList(&m_images, TVSIL_NORMAL);
}

void ExpertFieldTree::fill(CSTreeCtrl& tree, const ExpertFieldList& fields)
{
    tree.deleteAllItemsSilently();
    m_fieldNodes.assign(fields.fieldItems().size(), nullptr);
    showImages(tree);
    std::unordered_map<const VFieldListItem*, size_t> places;
    for (size_t i = 0; i < fields.fieldItems().size(); ++i)
        places.emplace(fields.fieldItems()[i], i);
    // A heading or table shows only once a field falls under it.
    VFieldListItem* pendingHeading = nullptr;
    VFieldListItem* pendingTable = nullptr;
    HTREEITEM heading = nullptr;
    HTREEITEM table = nullptr;
    std::vector<HTREEITEM> branches;
    const auto branch = [&](VFieldListItem*& pending, HTREEITEM parent, int image) {
        HTREEITEM node = tree.insertItem(pending->getText().GetString(), parent, TVI_LAST, -1, FALSE, 0);
        tree.SetItemImage(node, image, image);
        branches.push_back(node);
        pending = nullptr;
        return node;
    };
    for (int32_t i = 0; i < fields.items().getSize(); ++i) {
        auto* item = static_cast<VFieldListItem*>(fields.items().getAt(i));
        if (!item)
            continue;
        const auto place = places.find(item);
        if (place != places.end()) {
            if (pendingHeading)
                heading = branch(pendingHeading, TVI_ROOT, HeaderImage);
            if (pendingTable)
                table = branch(pendingTable, TVI_ROOT, TableImage);
            HTREEITEM parent = table ? table : heading;
            const CString text = ExpertFieldList::fieldText(*item);
            HTREEITEM node = tree.insertItem(text.GetString(), parent ? parent : TVI_ROOT, TVI_LAST, -1, FALSE,
                static_cast<LPARAM>(place->second + 1));
            const int image = imageOfItem(*item);
            tree.SetItemImage(node, image, image);
            m_fieldNodes[place->second] = node;
            continue;
        }
        // A field listed twice keeps its first place; a blank line is no
        // branch, nor the database's connection (its tables stand for it).
        CString shown = item->getText();
        const bool isTable = item->isTableItem();
        if (item->isFieldLike() || shown.TrimLeft().IsEmpty()
            || (!isTable && (item->isDatabaseItem() || item->isDataSourceItem())))
            continue;
        if (isTable) {
            // The tables sit at the top, where their database would.
            pendingTable = item;
            pendingHeading = nullptr;
            heading = nullptr;
            table = nullptr;
        } else {
            pendingHeading = item;
            pendingTable = nullptr;
            heading = nullptr;
            table = nullptr;
        }
    }
    for (HTREEITEM branch : branches)
        tree.expandItem(branch, TRUE);
    if (!m_fieldNodes.empty())
        tree.SelectItem(m_fieldNodes.front());
}

int32_t ExpertFieldTree::fieldOf(const CSTreeCtrl& tree, HTREEITEM item)
{
    return item ? static_cast<int32_t>(tree.getItemData(item)) - 1 : -1;
}

HTREEITEM ExpertFieldTree::nodeOf(int32_t index) const
{
    return index >= 0 && index < static_cast<int32_t>(m_fieldNodes.size()) ? m_fieldNodes[static_cast<size_t>(index)]
                                                                            : nullptr;
}
