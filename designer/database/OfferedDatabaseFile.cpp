/*
 * Holds one process-wide path and opens that file in an explorer tree. Opening finds the driver's
 * node, has the tree open the file on it, then expands and selects the connection that came of it;
 * a step that finds nothing ends the work without a message. A scope object puts back the path it
 * replaced, so nested scopes must end in reverse order.
 */
#include "designer/database/OfferedDatabaseFile.h"

#include "database/explorer/DbItem.h"
#include "designer/database/DbTreeCtrl.h"
#include "designer/database/ExplorerItemCache.h"
#include "engines/queryengine/QEDriverCatalog.h"
#include "platform/controls/TreeView.h"

#include <filesystem>
#include <system_error>
#include <utility>

namespace {

CString& offeredFile()
{
    static CString path;
    return path;
}

// The driver of the offered file under "Create New Connection", whose node is opened.
DbItem* openOfferedDriver(DbTreeCtrl& explorer)
{
    ExplorerItemCache& cache = GetExplorerItemCache();
    DbItem* drivers = cache.root ? cache.root->findItem(false, u"Create New Connection", 1) : nullptr;
    if (!drivers || !explorer.expandItem(*drivers, 0, false))
        return nullptr;
    if (HTREEITEM item = explorer.findTreeItem(*drivers))
        explorer.Expand(item, TVE_EXPAND);
    for (int32_t index = 0; index < drivers->getChildCount(); ++index) {
        DbItem* child = nullptr;
        // Entries without a DLL name are skipped; the rest are compared by base name, ignoring
        // case.
        if (!drivers->getChildAt(index, child) || child->getDatabaseDllName().IsEmpty()
            || CString(QEDriverCatalog::baseName(child->getDatabaseDllName().GetString()))
                    .CompareNoCase(CString(OfferedDatabaseFileDriver)) != 0)
            continue;
        return child;
    }
    return nullptr;
}

} // namespace

CString SetOfferedDatabaseFile(const CString& path)
{
    return std::exchange(offeredFile(), path);
}

void OpenOfferedDatabaseFile(DbTreeCtrl& explorer)
{
    const CString& path = offeredFile();
    DbItem* driver = path.IsEmpty() ? nullptr : openOfferedDriver(explorer);
    const int32_t before = driver ? driver->getChildCount() : 0;
    // A success that adds no child also ends here, because there would be no new connection to
    // select.
    if (!driver || !explorer.openDatabaseFile(*driver, path) || driver->getChildCount() <= before)
        return;
    // Opening the driver's node makes its children again: the connection is looked up after it.
    if (HTREEITEM item = explorer.findTreeItem(*driver))
        explorer.Expand(item, TVE_EXPAND);
    DbItem* connection = nullptr;
    // The new connection is taken to be the last child: with 2 children before and 3 now, index 2.
    if (!driver->getChildAt(driver->getChildCount() - 1, connection))
        return;
    // The connection selected with its tables shown.
    if (HTREEITEM item = explorer.findTreeItem(*connection)) {
        explorer.Expand(item, TVE_EXPAND);
        explorer.SelectItem(item);
    }
}

OfferedDatabaseFileScope::OfferedDatabaseFileScope(const std::string& file)
{
    std::error_code failure;
    const std::filesystem::path absolute = std::filesystem::absolute(file, failure);
    // If no absolute path can be made, the file is offered as given. An empty name is tested
    // separately and clears the offer.
    m_previous
        = SetOfferedDatabaseFile(file.empty() ? CString() : CString::FromUtf8(failure ? file : absolute.string()));
}

OfferedDatabaseFileScope::~OfferedDatabaseFileScope()
{
    (void)SetOfferedDatabaseFile(m_previous);
}
