#include "designer/formula/VFieldItemSource.h"

#include "designer/formula/VOlapFieldListing.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/lists/RDFieldItemLists.h"
#include "fields/lists/VDatabaseItem.h"
#include "fields/lists/VFieldListItem.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/user/Painting.h"
#include "widgets/trees/CSTreeCtrl.h"

#include <vector>

IMPLEMENT_DYNAMIC(VFieldItemSource, VItemSource)

namespace {

// The tree item of a list item, with its image (none for NoImage); null
// when it cannot be made.
HTREEITEM insertTreeItem(CSTreeCtrl& tree, VFieldListItem* item, HTREEITEM parent, int image, bool hasChildren)
{
    HTREEITEM made = tree.insertItem(item->getText().GetString(), parent, TVI_LAST, -1, hasChildren ? TRUE : FALSE,
        reinterpret_cast<LPARAM>(item));
    if (made)
        tree.SetItemImage(made, image, image);
    return made;
}

VFieldListItem* itemAt(const VFieldItemList& list, int32_t index)
{
    return static_cast<VFieldListItem*>(list.getAt(index));
}

} // namespace

VFieldItemSource::VFieldItemSource(int32_t kind, uint16_t includeMemoAndBlobFields, uint16_t includeGroupNames,
    uint16_t includeParameters)
    : m_kind(kind), m_includeMemoAndBlobFields(includeMemoAndBlobFields), m_includeGroupNames(includeGroupNames),
      m_includeParameters(includeParameters)
{
}

VFieldItemSource::~VFieldItemSource()
{
    m_items.deleteAll();
}

void VFieldItemSource::setFieldManager(RDFieldManager* fieldManager, const FieldListTableSource* tables)
{
    m_fieldManager = fieldManager;
    m_tables = tables;
}

int VFieldItemSource::imageOfField(const RDFieldDefinition* field)
{
    return ExpertFieldTree::imageOfField(field);
}

int VFieldItemSource::imageOf(VFieldListItem* item) const
{
    return ExpertFieldTree::imageOfItem(*item);
}

bool VFieldItemSource::passes(VFieldListItem* item) const
{
    return !m_filter || m_filter(item, m_filterContext) != 0;
}

uint32_t VFieldItemSource::collect()
{
    if (!m_fieldManager)
        return ReportError(Status::NotSupported);
    RDFieldItemLists lists(*m_fieldManager, m_tables);
    FieldCollectOptions options;
    options.includeMemoAndBlobFields = m_includeMemoAndBlobFields;
    options.includeGroupNames = m_includeGroupNames;
    options.includeParameters = m_includeParameters;
    switch (m_kind) {
    case 0:
        return lists.fillDatabaseFieldItemList(m_items, false, false, m_includeMemoAndBlobFields != 0, false, 0);
    case 1: {
        FieldCollectOptions recurring;
        recurring.includeMemoAndBlobFields = m_includeMemoAndBlobFields;
        recurring.recurringOnly = 1;
        return lists.fillReportFieldItemList(m_items, recurring);
    }
    case 3:
        return lists.fillUsedFieldItemList(m_items, m_includeMemoAndBlobFields != 0);
    case 4:
        options.recurringOnly = 1;
        options.allowConstantFormulas = 1;
        break;
    case 5:
        options = FieldCollectOptions();
        options.recurringOnly = 1;
        break;
    case 6:
        options.excludePrintTimeFormulas = 1;
        break;
    case 8:
        options.recurringFormulasOnly = 1;
        break;
    case 2:
    case 7:
        break;
    default:
        return ReportError(Status::NotSupported);
    }
    return lists.fillFieldItemList(m_items, options);
}

void VFieldItemSource::showImages(CSTreeCtrl& tree)
{
    if (!m_imageList.GetSafeHandle())
        m_imageList.Create(ImageBitmap, 16, 0, RGB(0, 255, 0));
    if (m_imageList.GetSafeHandle())
        tree.SetImageList(&m_imageList, TVSIL_NORMAL);
}

uint32_t VFieldItemSource::insertRootItems(CSTreeCtrl& tree)
{
    showImages(tree);
    m_items.deleteAll();
    if (const uint32_t status = collect())
        return status;
    return insertList(tree, false);
}

uint32_t VFieldItemSource::insertList(CSTreeCtrl& tree, bool sortUnderHeaders)
{
    HTREEITEM currentHeader = nullptr;
    HTREEITEM firstHeader = nullptr;
    HTREEITEM databaseRoot = nullptr;
    bool databasePart = false;
    const int32_t count = m_items.getSize();
    for (int32_t i = 0; i < count; ++i) {
        VFieldListItem* item = itemAt(m_items, i);
        if (!passes(item))
            continue;
        if (item->isDatabaseItem()) {
            databasePart = true;
            if (const uint32_t status = insertDatabasePart(tree, i, databaseRoot))
                return status;
            break;
        }
        if (item->isReportFieldItem()) {
            if (!insertTreeItem(tree, item, currentHeader ? currentHeader : TVI_ROOT, imageOf(item), false))
                return ReportError(Status::MemoryFull);
            continue;
        }
        const bool headsFields = i + 1 < count && itemAt(m_items, i + 1)->isReportFieldItem();
        if (m_kind == 0) {
            if (headsFields && !insertTreeItem(tree, item, TVI_ROOT, NoImage, true))
                return ReportError(Status::MemoryFull);
            continue;
        }
        if (firstHeader) {
            // Later headings are not shown: their fields join the first one's.
            if (sortUnderHeaders)
                tree.sortChildren(currentHeader);
            continue;
        }
        firstHeader = insertTreeItem(tree, item, TVI_ROOT, HeaderImage, headsFields);
        if (!firstHeader)
            return ReportError(Status::MemoryFull);
        currentHeader = firstHeader;
    }
    if (sortUnderHeaders && currentHeader)
        tree.sortChildren(currentHeader);
    if (m_expandInitialItems)
        expandInitialItems(tree, databasePart ? databaseRoot : nullptr, firstHeader);
    return 0;
}

uint32_t VFieldItemSource::insertDatabasePart(CSTreeCtrl& tree, int32_t from, HTREEITEM& firstRoot)
{
    // Without connection items tables are the roots: levels count from 1.
    const int32_t baseLevel = m_showConnectionItems ? 0 : 1;
    std::vector<HTREEITEM> parents{TVI_ROOT};
    int32_t previousLevel = baseLevel - 1;
    for (int32_t i = from; i < m_items.getSize(); ++i) {
        VFieldListItem* item = itemAt(m_items, i);
        if (!item->isDatabaseItem())
            break;
        if (!passes(item) || (!m_showConnectionItems && item->isDataSourceItem()))
            continue;
        const int32_t level = static_cast<VDatabaseItem*>(item)->getIndentLevel();
        if (level < baseLevel || level > previousLevel + 1)
            continue;
        const size_t depth = static_cast<size_t>(level - baseLevel);
        const int image = item->isDataSourceItem() ? ConnectionImage
                          : item->isTableItem()    ? TableImage
                                                   : DatabaseFieldImage;
        HTREEITEM made =
            insertTreeItem(tree, item, parents[depth], image, item->isDataSourceItem() || item->isTableItem());
        if (!made)
            return ReportError(Status::MemoryFull);
        if (depth == 0 && !firstRoot)
            firstRoot = made;
        parents.resize(depth + 1);
        parents.push_back(made);
        previousLevel = level;
    }
    return 0;
}

void VFieldItemSource::expandInitialItems(CSTreeCtrl& tree, HTREEITEM databaseRoot, HTREEITEM firstHeader)
{
    if (databaseRoot) {
        HTREEITEM expanded = tree.getNextSiblingItem(tree.getRootItem());
        if (expanded) {
            tree.expandItem(expanded, TRUE);
            if (m_showConnectionItems) {
                if (HTREEITEM child = tree.getChildItem(expanded)) {
                    tree.expandItem(child, TRUE);
                    expanded = child;
                }
            }
            if (HTREEITEM child = tree.getChildItem(expanded))
                tree.SelectItem(child);
        }
    }
    if (firstHeader) {
        tree.expandItem(firstHeader, TRUE);
        tree.ensureVisible(firstHeader);
        if (HTREEITEM child = tree.getChildItem(firstHeader))
            tree.SelectItem(child);
    }
}

uint32_t VFieldItemSource::expandItem(CSTreeCtrl& tree, HTREEITEM item)
{
    auto* listItem = reinterpret_cast<VFieldListItem*>(tree.getItemData(item));
    if (!listItem || !listItem->isTableItem())
        return 0;
    int32_t index = -1;
    for (int32_t i = 0; i < m_items.getSize() && index < 0; ++i)
        if (m_items.getAt(i) == listItem)
            index = i;
    if (index < 0)
        return ReportError(Status::NotSupported);
    auto* table = static_cast<VDBTableItem*>(listItem);
    int32_t added = 0;
    if (!table->isExpanded()) {
        const uint32_t status = listItem->isOlapTableItem()
            ? static_cast<VDBOlapTableItem*>(table)->olapExpand(m_items, added, index, VOlapFieldListing())
            : table->expand(m_items, added, index, 0);
        if (status)
            return status;
    } else {
        while (index + added + 1 < m_items.getSize() && itemAt(m_items, index + added + 1)->isDatabaseFieldItem())
            ++added;
    }
    bool inserted = false;
    for (int32_t i = index + 1; i <= index + added; ++i) {
        VFieldListItem* field = itemAt(m_items, i);
        if (!passes(field))
            continue;
        if (!insertTreeItem(tree, field, item, imageOf(field), false))
            return ReportError(Status::MemoryFull);
        inserted = true;
    }
    // A table none of whose fields is shown is not offered for opening again.
    if (!inserted)
        tree.setItemHasChildren(item, FALSE);
    return 0;
}

void VFieldItemSource::clear(CSTreeCtrl& tree)
{
    tree.DeleteAllItems();
    m_items.deleteAll();
}

uint32_t VFieldItemSource::refresh(CSTreeCtrl* tree, bool sortUnderHeaders)
{
    if (!tree || !tree->m_hWnd)
        return 0;
    tree->DeleteAllItems();
    if (!m_listPrepared) {
        m_items.deleteAll();
        if (const uint32_t status = collect())
            return status;
    }
    const uint32_t status = insertList(*tree, sortUnderHeaders);
    InvalidateRect(tree->m_hWnd, nullptr, TRUE);
    return status;
}
