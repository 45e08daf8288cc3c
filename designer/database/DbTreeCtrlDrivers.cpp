// The driver branch of the explorer tree: "Create New Connection" with the
// engine's drivers, "Database Files" and "More Data Sources".
#include "designer/database/DbTreeCtrl.h"

#include "automation/shared/DBManagerOptions.h"
#include "database/explorer/DbItem.h"
#include "designer/database/ExplorerItemCache.h"
#include "engines/queryengine/QEDriverCatalog.h"
#include "foundation/strings/CSString.h"

#include <vector>

namespace {

constexpr const char16_t* DriversDatabaseDllProperty = u"Database DLL";
constexpr const char16_t* DriversDirectoryProperty = u"Directory";
constexpr const char16_t* DriversDatasourceTypeProperty = u"Datasource Type";
constexpr uint32_t DriversDefaultOrderId = 20414;

// The DLL names of a ";"-separated list, empty pieces dropped.
std::vector<CString> driversSplitNames(const CString& list)
{
    std::vector<CString> names;
    for (int start = 0; start < list.GetLength();) {
        int end = list.Find(u';', start);
        if (end < 0)
            end = list.GetLength();
        if (end > start)
            names.push_back(list.Mid(start, end - start));
        start = end + 1;
    }
    return names;
}

} // namespace

bool DbTreeCtrl::isExcludedDriver(const CString& dllName)
{
    if (dllName.CompareNoCase(u"lmdb_JavaBeans.dll") == 0)
        return true;
    const ExplorerItemCache& cache = GetExplorerItemCache();
    if (cache.exclusionsRead) {
        for (const CString& excluded : cache.excludedDrivers)
            if (excluded.CompareNoCase(dllName) == 0)
                return true;
        return false;
    }
    for (const char16_t* builtIn : {u"lmdb_dataset.dll", u"lmdb_query.dll", u"lmdb_cdo.dll", u"lmdb_dictionary.dll"})
        if (dllName.CompareNoCase(builtIn) == 0)
            return true;
    return false;
}

void DbTreeCtrl::fillDriverList(DbItem& item)
{
    LONG count = 0;
    if (m_driverList && SUCCEEDED(m_driverList->getCount(&count))) {
        for (LONG i = 0; i < count; ++i) {
            ComPtr<IQEDriverInfo> info;
            if (FAILED(m_driverList->getItem(i, info.out())) || !info)
                continue;
            auto driver = std::make_unique<DbItem>(info.get());
            const CString dll = driver->getDatabaseDllName();
            if (isExcludedDriver(dll))
                continue;
            driver->setKind(DbItem::DriverKind);
            driver->setImage(FolderImage);
            driver->setProperty(DriversDatabaseDllProperty, dll);
            item.addChild(std::move(driver), true);
        }
    }
    auto files = std::make_unique<DbItem>(DbItem::FolderKind);
    files->setName(u"Database Files");
    files->setImage(FolderImage);
    item.addChild(std::move(files), true);
    auto more = std::make_unique<DbItem>(DbItem::NewConnectionFolderKind);
    more->setName(u"More Data Sources");
    more->setImage(FolderImage);
    item.addChild(std::move(more), false);

    CString order;
    if (const DBManagerOptions* options = DBManagerOptions::getInstance())
        order = options->dataExplorerDatabaseOrder;
    if (order.IsEmpty()) {
        CSString shipped;
        if (shipped.loadStringSafe(DriversDefaultOrderId))
            order = shipped;
    }
    const std::vector<CString> names = driversSplitNames(order);
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        DbItem* named = item.findChildByDll(*name);
        if (named && named->getKind() == DbItem::DriverKind)
            item.insertFirstChild(item.removeChild(named));
    }
    GetExplorerItemCache().driverListMode = m_mode;
}

void DbTreeCtrl::fillMoreDataSources(DbItem& item)
{
    // Every driver of this system is linked into its engine: none is
    // offered for installing, so the folder lists nothing.
    if (item.getName() == CString(u"More Data Sources"))
        item.deleteAllChildren();
}

bool DbTreeCtrl::installDriver([[maybe_unused]] DbItem& item)
{
    return false;
}

bool DbTreeCtrl::resolveStoredDriver(const DbItem& item, CString& dllName)
{
    dllName.Empty();
    CString stored;
    if (!item.getPropertyInherited(DriversDatabaseDllProperty, true, stored) || !QEDriverCatalog().isAllowed(stored.GetString()))
        return false;
    dllName = stored;
    return true;
}

DbItem* DbTreeCtrl::addFileItem(DbItem* parent, const CString& directory, const CString& name, int32_t image,
    int32_t kind)
{
    if (!parent)
        return nullptr;
    auto file = std::make_unique<DbItem>(kind);
    file->setName(name);
    file->setProperty(DriversDirectoryProperty, directory);
    file->setProperty(DriversDatasourceTypeProperty, u"File");
    file->setImage(image);
    file->setHasChildren(false);
    DbItem* added = file.get();
    parent->addChild(std::move(file), false);
    return added;
}
