#include "designer/database/DbTreeCtrl.h"

#include "automation/shared/DesignerOptionGroups.h"
#include "database/connections/DBDatabaseConnection.h"
#include "database/connections/QEEngineComponent.h"
#include "database/engine/DBRegistryText.h"
#include "database/explorer/DBTVItem.h"
#include "database/explorer/DbItem.h"
#include "database/interface/DBDataInterface.h"
#include "designer/database/ExplorerItemCache.h"
#include "designer/database/VFileOptDatabasePage.h"
#include "foundation/errors/ErrorReporting.h"
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQEEngine.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/QueryEngineResults.h"
#include "foundation/drawing/SysColorBitmap.h"
#include "platform/kernel/BinaryResources.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/mfc/gdi/CGdiObject.h"
#include "platform/user/MessageBox.h"
#include "widgets/sheets/CSPropertySheet.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(DbTreeCtrl, CSTreeCtrl)

namespace {

constexpr const char16_t* TreeExcludeListValue = u"DataExplorerDLLExcludeList";
constexpr const char16_t* TreeDatabaseOptionsKey = u"DatabaseOptions";
constexpr int TreeExcludeListLength = 1023;
constexpr const char16_t* TreePlaceholderName = u"...no items found...";
constexpr const char16_t* TreeFavoritesName = u"Favorites";
constexpr const char16_t* TreeHistoryName = u"History";
constexpr uint32_t TreeUserCancelled = 14597;

DbTreeItemHandle treeHandleOf(HTREEITEM item)
{
    return reinterpret_cast<DbTreeItemHandle>(item);
}

bool treeIsActionKind(int32_t kind)
{
    return kind == DbItem::ActionKind || kind == DbItem::SecondActionKind;
}

bool treeIsSavedEntry(const DbItem* parent)
{
    return parent && (parent->getName() == TreeFavoritesName || parent->getName() == TreeHistoryName);
}

} // namespace

DbTreeCtrl::DbTreeCtrl(DBDataInterface* dataInterface, int32_t mode, DbTreeOwner* owner)
    : m_mode(mode), m_owner(owner), m_dataInterface(dataInterface)
{
}

DbTreeCtrl::~DbTreeCtrl()
{
    m_driverList.reset();
    m_currentConnections.reset();
    m_engineSession.reset();
    m_items.clear();
}

void DbTreeCtrl::setEngineSession(IQEEngine* engine)
{
    m_engineSession = ComPtr<IQEEngine>(engine);
}

void DbTreeCtrl::setSources(IQEDriverInfo* currentConnections, IQEDriverList* driverList)
{
    m_currentConnections = ComPtr<IQEDriverInfo>(currentConnections);
    m_driverList = ComPtr<IQEDriverList>(driverList);
}

bool DbTreeCtrl::initialise()
{
    if (m_initialised)
        return true;
    ExplorerItemCache& cache = GetExplorerItemCache();
    cache.exclusionsRead = false;
    cache.excludedDrivers.clear();
    CString listed;
    if (ReadRegistryString(DBProductKey, TreeDatabaseOptionsKey, TreeExcludeListValue, listed, TreeExcludeListLength)) {
        for (int start = 0; start < listed.GetLength();) {
            int end = listed.Find(u';', start);
            if (end < 0)
                end = listed.GetLength();
            if (end > start)
                cache.excludedDrivers.push_back(listed.Mid(start, end - start));
            start = end + 1;
        }
        cache.exclusionsRead = true;
    }
    if (m_currentConnections && m_driverList) {
        m_initialised = 1;
        return true;
    }
    if (!m_engineSession) {
        if (m_dataInterface)
            m_dataInterface->getEngineSession(m_engineSession);
        else if (GetEngineComponent(m_engineSession) != 0)
            m_engineSession.reset();
    }
    if (!m_engineSession)
        return false;
    if (!cache.manager) {
        const auto source = ComPtr<IQEConnectionManagerSource>::query(m_engineSession.get(),
            IID_IQEConnectionManagerSource);
        if (!source || FAILED(source->getConnectionManager(cache.manager.out())) || !cache.manager)
            return false;
    }
    if (FAILED(cache.manager->getCurrentConnections(m_currentConnections.out())) || !m_currentConnections ||
        FAILED(cache.manager->getDriverList(m_driverList.out())) || !m_driverList)
        return false;
    m_initialised = 1;
    return true;
}

bool DbTreeCtrl::fillTree()
{
    if (!initialise()) {
        releaseExplorerItemCache();
        return false;
    }
    if (const DBManagerOptions* options = DBManagerOptions::getInstance())
        m_displayMode = static_cast<uint16_t>(options->displayDBFieldBy);
    ExplorerItemCache& cache = GetExplorerItemCache();
    if (!cache.root) {
        cache.root = std::make_unique<DbItem>(DbItem::FolderKind);
        cache.root->setExpanded(true);
    }
    return showChildren(*cache.root);
}

bool DbTreeCtrl::showChildren(DbItem& item)
{
    DbItem* root = GetExplorerItemCache().root.get();
    if (&item != root) {
        const HTREEITEM shown = findTreeItem(item);
        DBTVItem* record = shown ? getItemData(treeHandleOf(shown)) : nullptr;
        return record && record->populate(this, true);
    }
    // The top items have no record of their own above them.
    bool result = true;
    for (int32_t i = 0; i < item.getChildCount(); ++i) {
        DbItem* child = nullptr;
        if (!item.getChildAt(i, child) || findTreeItem(*child))
            continue;
        auto record = std::make_unique<DBTVItem>(child, nullptr);
        if (!record->insert(*this, false)) {
            result = false;
            continue;
        }
        DBTVItem* inserted = record.release();
        result = inserted->populate(this, true) && result;
    }
    return result;
}

HTREEITEM DbTreeCtrl::findTreeItem(const DbItem& item) const
{
    std::vector<HTREEITEM> pending;
    for (HTREEITEM each = GetRootItem(); each; each = GetNextSiblingItem(each))
        pending.push_back(each);
    while (!pending.empty()) {
        const HTREEITEM each = pending.back();
        pending.pop_back();
        if (getDbItem(each) == &item)
            return each;
        for (HTREEITEM child = GetChildItem(each); child; child = GetNextSiblingItem(child))
            pending.push_back(child);
    }
    return nullptr;
}

DbItem* DbTreeCtrl::getDbItem(HTREEITEM item) const
{
    const DBTVItem* record = item ? getItemData(treeHandleOf(item)) : nullptr;
    return record ? record->getNode() : nullptr;
}

DbTreeItemHandle DbTreeCtrl::insertItem(DbTreeItemHandle parent, const CString& text, int32_t image,
    bool hasChildren, DBTVItem* data)
{
    if (!GetImageList(TVSIL_NORMAL) && m_images.GetSafeHandle())
        SetImageList(&m_images, TVSIL_NORMAL);
    return m_items.insertItem(parent, text, image, hasChildren, data);
}

// ---- images and placeholders ----

int32_t DbTreeCtrl::getImageIndex(int32_t bitmapId) const
{
    const auto known = std::find(m_imageIds.begin(), m_imageIds.end(), bitmapId);
    if (known != m_imageIds.end())
        return static_cast<int32_t>(known - m_imageIds.begin());
    if (!m_images.GetSafeHandle() && !m_images.Create(16, 16, ILC_MASK, 8, 8))
        return -1;
    CBitmap bitmap;
    HBITMAP loaded = LoadBitmapResource(AfxGetResourceHandle(), MAKEINTRESOURCEW(static_cast<WORD>(bitmapId)));
    if (loaded)
        bitmap.Attach(loaded);
    else {
        // A missing picture still takes its place, so that indexes stay one per id.
        const BYTE white[32] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
            0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
        bitmap.CreateBitmap(16, 16, 1, 1, white);
    }
    const int index = m_images.Add(&bitmap, RGB(255, 255, 255));
    if (index < 0)
        return -1;
    if (static_cast<size_t>(index) >= m_imageIds.size())
        m_imageIds.resize(static_cast<size_t>(index) + 1, 0);
    m_imageIds[static_cast<size_t>(index)] = bitmapId;
    return index;
}

void DbTreeCtrl::addPlaceholder(DbItem& item)
{
    if (item.getChildCount() > 0)
        return;
    auto placeholder = std::make_unique<DbItem>(DbItem::PlaceholderKind);
    placeholder->setName(TreePlaceholderName);
    placeholder->setImage(PlaceholderImage);
    placeholder->setSelectedImage(PlaceholderImage);
    placeholder->setHasChildren(false);
    item.addChild(std::move(placeholder), false);
}

void DbTreeCtrl::removePlaceholders(HTREEITEM item)
{
    if (DbItem* node = getDbItem(item))
        removePlaceholderChildren(*node);
}

void DbTreeCtrl::onItemExpanded(HTREEITEM item, BOOL expanded)
{
    CSTreeCtrl::onItemExpanded(item, expanded);
    DbItem* node = getDbItem(item);
    if (node)
        node->setExpanded(expanded != FALSE);
    if (!expanded) {
        if (node && node->getChildCount() > 0 && !node->hasRealChildren())
            removePlaceholders(item);
        return;
    }
    // Down a chain of single children (action children passed over), the
    // node at its end is selected.
    HTREEITEM current = item;
    for (;;) {
        HTREEITEM only = nullptr;
        int count = 0;
        for (HTREEITEM child = GetChildItem(current); child; child = GetNextSiblingItem(child)) {
            const DbItem* shown = getDbItem(child);
            if (shown && treeIsActionKind(shown->getKind()))
                continue;
            only = child;
            ++count;
        }
        if (count >= 2)
            return;
        if (count == 0) {
            if (current != item)
                SelectItem(current);
            return;
        }
        current = only;
        if (!GetChildItem(current)) {
            SelectItem(current);
            return;
        }
    }
}

void DbTreeCtrl::onSelChanged(HTREEITEM oldItem, HTREEITEM newItem)
{
    CSTreeCtrl::onSelChanged(oldItem, newItem);
    m_targetItem = newItem;
}

// ---- selection, logon and removal ----

std::vector<HTREEITEM> DbTreeCtrl::selectedItems() const
{
    std::vector<HTREEITEM> items;
    for (HTREEITEM each = GetFirstSelectedItem(); each; each = GetNextSelectedItem(each))
        items.push_back(each);
    if (items.empty() && GetSelectedItem())
        items.push_back(GetSelectedItem());
    return items;
}

ComPtr<IQEConnection> DbTreeCtrl::connectionOf(const DbItem& item)
{
    ComPtr<IQEConnection> connection;
    const ComPtr<IQEDriverInfo> info = ComPtr<IQEDriverInfo>::adopt(item.getInfo());
    if (!info || FAILED(info->getConnection(connection.out())))
        connection.reset();
    return connection;
}

bool DbTreeCtrl::isConnectionLoggedOn(const DbItem& item) const
{
    if (item.getKind() != DbItem::SavedConnectionKind)
        return false;
    const ComPtr<IQEConnection> connection = connectionOf(item);
    LONG state = QEConnectionNotConnected;
    return connection && SUCCEEDED(connection->getState(&state)) && state == QEConnectionConnected;
}

bool DbTreeCtrl::logonConnection(ComPtr<IQEConnection>& connection)
{
    if (!connection)
        return false;
    LONG state = QEConnectionNotConnected;
    if (SUCCEEDED(connection->getState(&state)) && state == QEConnectionConnected)
        return true;
    DBDatabaseConnection wrapper(m_dataInterface, connection.get());
    uint16_t prompted = 0;
    const uint32_t status = wrapper.logOn(false, m_dataInterface, 1, false, prompted, false);
    if (status != 0 && status != TreeUserCancelled)
        ShowError(status, m_hWnd);
    connection = ComPtr<IQEConnection>(wrapper.get());
    return status == 0;
}

bool DbTreeCtrl::isEditableItem(HTREEITEM item, bool includeRepository) const
{
    const DbItem* node = getDbItem(item);
    if (!node)
        return false;
    if (node->isFavorite() && node->getKind() != DbItem::PlaceholderKind)
        return true;
    return includeRepository && node->getKind() != DbItem::RepositoryFolderKind && node->hasSession();
}

BOOL DbTreeCtrl::onBeginLabelEdit(HTREEITEM item)
{
    if (!isEditableItem(item, true))
        return TRUE;
    return CSTreeCtrl::onBeginLabelEdit(item);
}

void DbTreeCtrl::getSelectionLogonState(bool& canLogOn, bool& canLogOff) const
{
    bool any = false;
    bool loggedOn = false;
    for (HTREEITEM each : selectedItems()) {
        const DbItem* item = getDbItem(each);
        if (!item || item->getKind() != DbItem::SavedConnectionKind)
            continue;
        const bool on = isConnectionLoggedOn(*item);
        if (any && on != loggedOn) {
            canLogOn = true;
            canLogOff = true;
            return;
        }
        any = true;
        loggedOn = on;
    }
    canLogOff = any && loggedOn;
    canLogOn = !canLogOff;
}

bool DbTreeCtrl::isSelectedKindPresent(int32_t kind) const
{
    for (HTREEITEM each : selectedItems())
        if (const DbItem* item = getDbItem(each); item && item->getKind() == kind)
            return true;
    return false;
}

void DbTreeCtrl::restrictSelectionToKind()
{
    const std::vector<HTREEITEM> selected = selectedItems();
    if (selected.size() <= 1)
        return;
    const DbItem* target = getDbItem(m_targetItem);
    const bool tableTarget = target && target->getKind() == DbItem::TableKind;
    for (HTREEITEM each : selected) {
        if (each == m_targetItem)
            continue;
        const DbItem* item = getDbItem(each);
        if (!tableTarget || !item || item->getKind() != DbItem::TableKind)
            selectItem(each, FALSE);
    }
}

bool DbTreeCtrl::hasChildForConnection(const DbItem& parent, IQEDriverInfo* info) const
{
    DbItem probe(info);
    probe.setKind(DbItem::SavedConnectionKind);
    for (int32_t i = 0; i < parent.getChildCount(); ++i) {
        DbItem* child = nullptr;
        if (parent.getChildAt(i, child) && probe.hasSameConnection(*child))
            return true;
    }
    return false;
}

void DbTreeCtrl::notifyOwner()
{
    if (m_owner)
        m_owner->itemsMarked();
}

void DbTreeCtrl::logOff(const DbItem& item) const
{
    if (!isConnectionLoggedOn(item))
        return;
    if (const ComPtr<IQEConnection> connection = connectionOf(item))
        connection->disconnect();
}

void DbTreeCtrl::deleteNode(HTREEITEM item)
{
    m_items.deleteItem(treeHandleOf(item));
}

void DbTreeCtrl::deleteTreeItems(HTREEITEM first, bool deleteControlItems, bool deleteDbItems, bool logOffItems)
{
    selectItem(nullptr, TRUE);
    for (HTREEITEM each = first; each;) {
        const HTREEITEM next = GetNextSiblingItem(each);
        if (HTREEITEM child = GetChildItem(each))
            deleteTreeItems(child, deleteControlItems, deleteDbItems, logOffItems);
        DbItem* node = getDbItem(each);
        if (node && logOffItems)
            logOff(*node);
        if (deleteControlItems || deleteDbItems) {
            deleteNode(each);
            if (node && deleteDbItems && node->getParent())
                node->getParent()->deleteChild(node);
        }
        each = next;
    }
}

void DbTreeCtrl::removeTargetItem()
{
    const HTREEITEM target = m_targetItem;
    DbItem* node = getDbItem(target);
    if (!node)
        return;
    m_targetItem = nullptr;
    while (HTREEITEM child = GetChildItem(target))
        deleteNode(child);
    node->deleteAllChildren();
    logOff(*node);
    DbItem* parent = node->getParent();
    const HTREEITEM parentItem = GetParentItem(target);
    deleteNode(target);
    if (parent) {
        parent->deleteChild(node);
        if (parent->getChildCount() == 0) {
            parent->setExpanded(false);
            if (parentItem)
                Expand(parentItem, TVE_COLLAPSE);
        }
    }
}

void DbTreeCtrl::removeConnectionNodes(HTREEITEM first, const DbItem& item)
{
    std::vector<HTREEITEM> order;
    // Children before the item itself.
    const auto walk = [&](auto&& self, HTREEITEM from) -> void {
        for (HTREEITEM each = from; each; each = GetNextSiblingItem(each)) {
            self(self, GetChildItem(each));
            order.push_back(each);
        }
    };
    walk(walk, first);
    for (HTREEITEM each : order) {
        DbItem* node = getDbItem(each);
        if (!node || (node != &item && !node->hasSameConnection(item)))
            continue;
        Expand(each, TVE_COLLAPSE);
        while (HTREEITEM child = GetChildItem(each))
            deleteNode(child);
        node->deleteAllChildren();
        DbItem* parent = node->getParent();
        const HTREEITEM parentItem = GetParentItem(each);
        if (treeIsSavedEntry(parent)) {
            node->setExpanded(false);
            node->setOpen(false);
            setItemImage(treeHandleOf(each), getImageIndex(node->getImage()));
            continue;
        }
        if (parent && parent->getChildCount() == 2) {
            DbItem* other = nullptr;
            for (int32_t i = 0; i < 2; ++i)
                if (DbItem* child = nullptr; parent->getChildAt(i, child) && child != node &&
                    treeIsActionKind(child->getKind()))
                    other = child;
            if (other) {
                if (const HTREEITEM shown = findTreeItem(*other))
                    deleteNode(shown);
                parent->deleteChild(other);
            }
        }
        deleteNode(each);
        if (parent) {
            parent->deleteChild(node);
            if (parent->getChildCount() == 0) {
                parent->setExpanded(false);
                if (parentItem)
                    Expand(parentItem, TVE_COLLAPSE);
            }
        }
    }
}

void DbTreeCtrl::removeSelectedItems()
{
    const int32_t kind = m_mode == ServerExplorerMode ? DbItem::SavedConnectionKind : DbItem::TableKind;
    const std::vector<HTREEITEM> selected = selectedItems();
    std::vector<DbItem*> collected;
    for (HTREEITEM each : selected) {
        DbItem* node = getDbItem(each);
        if (!node || (node->getKind() != kind && node->getKind() != DbItem::RepositoryFolderKind))
            continue;
        collected.push_back(node);
        node->setOpen(false);
        setItemImage(treeHandleOf(each), getImageIndex(node->getImage()));
        if (selected.size() == 1)
            selectItem(each, FALSE);
    }
    if (selected.size() > 1)
        selectItem(nullptr, TRUE);
    if (collected.empty())
        return;
    notifyOwner();
    if (m_mode != ServerExplorerMode)
        return;
    for (DbItem* node : collected) {
        if (node->getKind() != DbItem::SavedConnectionKind)
            continue;
        logOff(*node);
        const bool saved = treeIsSavedEntry(node->getParent());
        removeConnectionNodes(GetRootItem(), *node);
        // A saved entry stays without its connection; the others are gone
        // with their nodes.
        if (saved)
            node->attachInfo(nullptr);
    }
}

void DbTreeCtrl::onOptions()
{
    CSPropertySheet sheet(OptionsCaptionId, this);
    VFileOptDatabasePage page;
    page.loadOptions();
    sheet.AddPage(&page);
    if (sheet.DoModal() != IDOK)
        return;
    page.applyOptions();
    m_displayMode = static_cast<uint16_t>(page.m_displayMode);
}

bool isLensviewDriver(const DbItem* item)
{
    return item && item->getDatabaseDllName().CompareNoCase(u"lmdb_Lensview.dll") == 0;
}

CString buildFileFilter(std::span<const std::pair<CString, CString>> pairs)
{
    CString filter;
    for (const auto& [description, pattern] : pairs) {
        if (!description.IsEmpty()) {
            if (!filter.IsEmpty())
                filter += u"|";
            filter += description;
        }
        filter += u"|" + pattern;
    }
    return filter + u"||\n";
}
