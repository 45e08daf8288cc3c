#include "designer/database/DbTreeCtrl.h"

#include "automation/shared/DBManagerOptions.h"
#include "database/connections/DBDatabaseConnection.h"
#include "database/connections/QEEngineComponent.h"
#include "database/engine/DBRegistryText.h"
#include "database/explorer/DBTVItem.h"
#include "database/explorer/DbItem.h"
#include "database/interface/DBDataInterface.h"
#include "designer/database/ExplorerItemCache.h"
#include "designer/database/TreeBitmapImages.h"
#include "designer/database/VFileOptDatabasePage.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/module/PEApp.h"
#include "foundation/strings/CSString.h"
#include "foundation/utilities/WaitCursorScope.h"
#include "database/explorer/PersistentConnection.h"
#include "engines/queryengine/IQECollection.h"
#include "platform/user/InputEvents.h"
#include "platform/user/Painting.h"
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
constexpr const char16_t* TreeProjectDataName = u"Project Data";
constexpr const char16_t* TreeDataSetsName = u"ADO.NET DataSets";
constexpr const char16_t* TreeDotNetObjectsName = u".NET Objects";
constexpr const char16_t* TreeDataEnvironmentName = u"Data Environment";
constexpr const char16_t* TreeCurrentConnectionsName = u"Current Connections";
constexpr const char16_t* TreeNewConnectionName = u"Create New Connection";
constexpr const char16_t* TreeMoreDataSourcesName = u"More Data Sources";
constexpr const char16_t* TreeDatabaseFilesName = u"Database Files";
constexpr const char16_t* TreeMakeNewConnectionName = u"Make New Connection";
constexpr const char16_t* TreeFindDatabaseFileName = u"Find Database File";
constexpr const char16_t* TreeQueryDriver = u"lmdb_query.dll";
constexpr const char16_t* TreeDictionaryDriver = u"lmdb_dictionary.dll";
constexpr const char16_t* TreeOlapDriver = u"lmdb_olap.dll";
constexpr uint32_t TreeNoReportTextId = 22822;
constexpr uint32_t TreeNoReportCaptionId = 22823;
constexpr WPARAM TreeRefreshKey = 0x74;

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

DbItem& treeAddFolder(DbItem& parent, const char16_t* name, int32_t kind)
{
    auto folder = std::make_unique<DbItem>(kind);
    folder->setName(name);
    folder->setImage(DbTreeCtrl::FolderImage);
    DbItem& added = *folder;
    parent.addChild(std::move(folder), false);
    return added;
}

bool treeIsFileDriver(const CString& dll)
{
    return dll.Left(8).CompareNoCase(u"lmdb_q2b") == 0 || dll.CompareNoCase(TreeQueryDriver) == 0 ||
        dll.CompareNoCase(TreeDictionaryDriver) == 0;
}

CString treeLoaded(uint32_t id)
{
    CSString text;
    return text.loadStringSafe(id) ? CString(text) : CString();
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
    const DBManagerOptions* options = DBManagerOptions::getInstance();
    if (options)
        m_displayMode = static_cast<uint16_t>(options->displayDBFieldBy);
    m_filling = true;
    ExplorerItemCache& cache = GetExplorerItemCache();
    if (!cache.root) {
        cache.root = std::make_unique<DbItem>(DbItem::FolderKind);
        DbItem& root = *cache.root;
        DbItem& project = treeAddFolder(root, TreeProjectDataName, DbItem::ProjectDataKind);
        if (const PEApp* app = GetTheApp()) {
            if (app->getWorkingEnvironment() == lmVS7) {
                treeAddFolder(project, TreeDataSetsName, DbItem::FolderKind);
                treeAddFolder(project, TreeDotNetObjectsName, DbItem::FolderKind);
            } else if (app->getWorkingEnvironment() == lmVB) {
                treeAddFolder(project, TreeDataEnvironmentName, DbItem::FolderKind);
            }
        }
        root.addChild(makeCurrentConnectionsItem(), false);
        treeAddFolder(root, TreeFavoritesName, DbItem::FolderKind);
        treeAddFolder(root, TreeHistoryName, DbItem::FolderKind);
        treeAddFolder(root, TreeNewConnectionName, DbItem::NewConnectionFolderKind);
    }
    DbItem& root = *cache.root;
    if (m_mode == ServerExplorerMode || (options && options->autoExpandCurrentConnection)) {
        DbItem* current = root.findItem(false, TreeCurrentConnectionsName, -1);
        if (!current) {
            root.insertFirstChild(makeCurrentConnectionsItem());
            root.getChildAt(0, current);
        }
        for (DbItem* each = current; each; each = each->getParent())
            each->setExpanded(true);
    }
    updateOlapDriverItem();
    root.setExpanded(true);
    refreshOpenConnections(root);
    const bool shown = showChildren(root);
    m_filling = false;
    return shown;
}

std::unique_ptr<DbItem> DbTreeCtrl::makeCurrentConnectionsItem() const
{
    auto current = std::make_unique<DbItem>(DbItem::FolderKind);
    current->setName(TreeCurrentConnectionsName);
    current->attachInfo(m_currentConnections.get());
    current->setKind(DbItem::FolderKind);
    current->setImage(FolderImage);
    return current;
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

// ---- expansion ----

void DbTreeCtrl::clearChildren(DbItem& item)
{
    if (const HTREEITEM shown = findTreeItem(item))
        if (const HTREEITEM first = GetChildItem(shown))
            deleteTreeItems(first, true, false, false);
    giveBackConnections(item);
    item.deleteAllChildren();
}

bool DbTreeCtrl::expandItem(DbItem& item, int32_t how, bool allowPrompt)
{
    const CString dll = item.hasInfo() ? item.getDatabaseDllName() : CString();
    const bool queryDriver = dll.CompareNoCase(TreeQueryDriver) == 0 || dll.CompareNoCase(TreeDictionaryDriver) == 0;
    bool result = false;
    if (item.getName() == TreeDatabaseFilesName || (item.getKind() == DbItem::DriverKind && treeIsFileDriver(dll))) {
        if (!m_dataInterface && queryDriver) {
            MessageBoxW(m_hWnd, treeLoaded(TreeNoReportTextId).GetString(), treeLoaded(TreeNoReportCaptionId).GetString(),
                MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
        if (how != 1) {
            clearChildren(item);
            result = fillDriverConnections(item);
            if (item.getChildCount() == 0 && allowPrompt)
                result = findDatabaseFiles(item);
        } else {
            result = findDatabaseFiles(item);
        }
        if (item.getChildCount() > 0) {
            item.ensureActionChild(TreeFindDatabaseFileName);
            result = true;
        }
        updateOlapDriverItem();
        return result;
    }
    switch (item.getKind()) {
    case DbItem::NewConnectionFolderKind:
        if (item.getName() == TreeNewConnectionName) {
            clearChildren(item);
            fillDriverList(item);
            result = true;
        } else if (item.getName() == TreeMoreDataSourcesName) {
            clearChildren(item);
            fillMoreDataSources(item);
            result = true;
        }
        break;
    case DbItem::FolderKind:
        clearChildren(item);
        if (item.getName() == TreeCurrentConnectionsName) {
            result = fillCurrentConnections(item);
        } else if (item.getName() == TreeFavoritesName || item.getName() == TreeHistoryName) {
            result = item.getName() == TreeFavoritesName ? LoadFavoriteConnections(item) : LoadConnectionHistory(item);
            if (result)
                createChildConnections(item);
        } else if (item.getName() == TreeDataSetsName || item.getName() == TreeDotNetObjectsName) {
            fillDotNetSources(item, item.getName() == TreeDataSetsName ? 1 : 0);
            result = item.getChildCount() > 0;
        } else if (item.getName() == TreeDataEnvironmentName) {
            result = fillDataEnvironment(item);
        }
        // A list that failed half way shows nothing rather than a part.
        if (!result) {
            giveBackConnections(item);
            item.deleteAllChildren();
        }
        break;
    case DbItem::RepositoryRootKind:
        result = fillRepositoryRoot(item);
        break;
    case DbItem::RepositoryFolderKind:
        clearChildren(item);
        result = fillRepositoryFolder(item);
        break;
    case DbItem::NotInstalledDriverKind:
        if (installDriver(item))
            return expandItem(item, how, allowPrompt);
        break;
    case DbItem::DriverKind:
        if (how != 1) {
            clearChildren(item);
            result = fillDriverConnections(item);
            if (item.getChildCount() == 0 && allowPrompt)
                result = makeNewConnection(item);
        } else {
            result = makeNewConnection(item);
        }
        if (item.getChildCount() > 0)
            item.ensureActionChild(TreeMakeNewConnectionName);
        break;
    case DbItem::SavedConnectionKind:
    case DbItem::QualifierKind:
        clearChildren(item);
        result = fillConnectionItem(item);
        break;
    default:
        break;
    }
    updateOlapDriverItem();
    return result;
}

bool DbTreeCtrl::isRebuiltOnExpanding(const DbItem& item) const
{
    const CString& name = item.getName();
    switch (item.getKind()) {
    case DbItem::FolderKind:
        return name == TreeHistoryName || name == TreeFavoritesName || name == TreeCurrentConnectionsName ||
            name == TreeDataSetsName || name == TreeDataEnvironmentName;
    case DbItem::DriverKind:
    case DbItem::RepositoryFolderKind:
        return true;
    case DbItem::CategoryKind:
        return false;
    default:
        break;
    }
    if (item.getKind() == DbItem::NewConnectionFolderKind && name == TreeNewConnectionName)
        return GetExplorerItemCache().driverListMode != m_mode;
    const DBManagerOptions* options = DBManagerOptions::getInstance();
    const DbItem* parent = item.getParent();
    return options && options->getChangeCounter() > item.getStamp() &&
        !(parent && parent->getName() == TreeMoreDataSourcesName);
}

BOOL DbTreeCtrl::onItemExpanding(HTREEITEM treeItem, BOOL expanding)
{
    DbItem* item = getDbItem(treeItem);
    if (!item)
        return FALSE;
    item->setExpanded(expanding != FALSE);
    if (!expanding || m_filling)
        return CSTreeCtrl::onItemExpanding(treeItem, expanding);
    const WaitCursorScope wait;
    bool insert = false;
    if (item->getChildCount() == 0) {
        expandItem(*item, 0, true);
        addPlaceholder(*item);
        insert = true;
    } else if (const DBTVItem* record = getItemData(treeHandleOf(treeItem));
               record && !record->isPopulating() && isRebuiltOnExpanding(*item)) {
        expandItem(*item, 0, true);
        addPlaceholder(*item);
        insert = true;
    }
    if (ItemHasChildren(treeItem) && !GetChildItem(treeItem))
        insert = true;
    if (insert) {
        for (DbItem* current = item; current->getChildCount() == 1;) {
            DbItem* only = nullptr;
            current->getChildAt(0, only);
            if (only->getChildCount() == 0 && only->getHasChildren())
                expandItem(*only, 0, true);
            if (!only->getHasChildren())
                break;
            only->setExpanded(true);
            current = only;
        }
        if (const DBManagerOptions* options = DBManagerOptions::getInstance())
            item->setStamp(options->getChangeCounter());
        if (item->isExpanded()) {
            showChildren(*item);
            UpdateWindow(m_hWnd);
        }
        if (isConnectionLoggedOn(*item)) {
            item->setOpen(true);
            setItemImage(treeHandleOf(treeItem), getImageIndex(item->getSelectedImage()));
        }
    }
    SelectItem(treeItem);
    return CSTreeCtrl::onItemExpanding(treeItem, expanding);
}

BOOL DbTreeCtrl::PreTranslateMessage(MSG* msg)
{
    if (msg && msg->hwnd == m_hWnd && msg->message == WM_KEYDOWN && msg->wParam == TreeRefreshKey) {
        refreshTree();
        return TRUE;
    }
    return CSTreeCtrl::PreTranslateMessage(msg);
}

bool DbTreeCtrl::isUsedByReport(IQEConnection* connection) const
{
    uint16_t count = 0;
    if (!m_dataInterface || !connection || m_dataInterface->getConnectionCount(count) != 0)
        return false;
    const auto identity = ComPtr<IUnknown>::query(connection, IID_IUnknown);
    for (uint16_t i = 0; i < count; ++i) {
        DBDatabaseConnection used;
        if (m_dataInterface->getConnectionAt(i, used) == 0 && used.get() &&
            ComPtr<IUnknown>::query(used.get(), IID_IUnknown).get() == identity.get())
            return true;
    }
    return false;
}

void DbTreeCtrl::refreshTree()
{
    // The connections the tree opened are closed; those the report reads
    // stay open.
    std::vector<HTREEITEM> pending;
    for (HTREEITEM each = GetRootItem(); each; each = GetNextSiblingItem(each))
        pending.push_back(each);
    while (!pending.empty()) {
        const HTREEITEM each = pending.back();
        pending.pop_back();
        for (HTREEITEM child = GetChildItem(each); child; child = GetNextSiblingItem(child))
            pending.push_back(child);
        const DbItem* node = getDbItem(each);
        if (!node || !isConnectionLoggedOn(*node))
            continue;
        if (const ComPtr<IQEConnection> connection = connectionOf(*node); !isUsedByReport(connection.get()))
            connection->disconnect();
    }
    if (const HTREEITEM first = GetRootItem())
        deleteTreeItems(first, true, false, false);
    m_targetItem = nullptr;
    // Sources that came from the engine's manager are asked for again with it.
    if (GetExplorerItemCache().manager) {
        m_currentConnections.reset();
        m_driverList.reset();
    }
    if (const DbItem* root = GetExplorerItemCache().root.get())
        giveBackConnections(*root);
    releaseExplorerItemCache();
    m_initialised = 0;
    fillTree();
}

void DbTreeCtrl::updateOlapDriverItem()
{
    DbItem* root = GetExplorerItemCache().root.get();
    const int32_t index = root ? root->findChild(TreeNewConnectionName) : -1;
    DbItem* drivers = nullptr;
    if (index < 0 || !root->getChildAt(index, drivers) || !drivers->isExpanded())
        return;
    DbItem* olap = drivers->findChildByDll(TreeOlapDriver);
    const bool excluded = isExcludedDriver(TreeOlapDriver);
    if (m_mode == SetLocationMode) {
        LONG count = 0;
        if (olap || excluded || !m_driverList || FAILED(m_driverList->getCount(&count)))
            return;
        for (LONG i = 0; i < count; ++i) {
            ComPtr<IQEDriverInfo> info;
            if (FAILED(m_driverList->getItem(i, info.out())) || !info)
                continue;
            auto driver = std::make_unique<DbItem>(info.get());
            if (driver->getDatabaseDllName().CompareNoCase(TreeOlapDriver) != 0)
                continue;
            driver->setKind(DbItem::DriverKind);
            driver->setImage(FolderImage);
            driver->setProperty(u"Database DLL", driver->getDatabaseDllName());
            drivers->addChild(std::move(driver), true);
            return;
        }
        return;
    }
    if (olap && excluded) {
        if (const HTREEITEM shown = findTreeItem(*olap))
            deleteTreeItems(shown, true, false, false);
        drivers->deleteChild(olap);
    }
}

void DbTreeCtrl::refreshOpenConnections(DbItem& item)
{
    if (!item.isExpanded())
        return;
    const bool hadPlaceholder = item.getChildCount() > 0 && !item.hasRealChildren();
    if (hadPlaceholder) {
        DbItem* first = nullptr;
        item.getChildAt(0, first);
        if (const HTREEITEM shown = findTreeItem(*first))
            deleteNode(shown);
        item.removeChildAt(0);
    }
    const bool driver = item.getKind() == DbItem::DriverKind;
    if ((driver || item.getName() == TreeCurrentConnectionsName) && item.hasInfo()) {
        const ComPtr<IQEDriverInfo> info = ComPtr<IQEDriverInfo>::adopt(item.getInfo());
        ComPtr<IQECollection> list;
        LONG count = 0;
        if (SUCCEEDED(info->refresh()) && SUCCEEDED(info->getChildren(list.out())) && list && SUCCEEDED(list->getCount(&count))) {
            for (LONG i = 0; i < count; ++i) {
                VARIANT key;
                VariantInit(&key);
                key.vt = VT_I4;
                key.lVal = i;
                ComPtr<IDispatch> entry;
                if (FAILED(list->getItem(key, entry.out())))
                    continue;
                const auto open = ComPtr<IQEDriverInfo>::query(entry.get(), IID_IQEDriverInfo);
                if (!open || hasChildForConnection(item, open.get()))
                    continue;
                auto child = std::make_unique<DbItem>(open.get());
                child->setImage(ConnectionImage);
                DbItem& added = *child;
                item.addChild(std::move(child), false);
                fillItemFromConnection(added, false);
                if (driver)
                    item.ensureActionChild(TreeMakeNewConnectionName);
            }
        }
    }
    // An open node that still found nothing says so.
    if (hadPlaceholder)
        addPlaceholder(item);
    for (int32_t i = 0; i < item.getChildCount(); ++i)
        if (DbItem* child = nullptr; item.getChildAt(i, child))
            refreshOpenConnections(*child);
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
    LoadTreeBitmap(bitmapId, bitmap);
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
    logOff(*node);
    giveBackConnections(*node);
    node->deleteAllChildren();
    if (node->getKind() == DbItem::SavedConnectionKind && node->hasInfo())
        giveBackConnection(connectionOf(*node).get());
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
    page.loadFromOptions();
    sheet.AddPage(&page);
    if (sheet.DoModal() != IDOK)
        return;
    page.storeToOptions();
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
