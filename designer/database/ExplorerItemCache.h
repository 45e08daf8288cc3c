#pragma once
// What every database explorer tree of the process shares: the one item
// hierarchy (built by the first tree that fills), the engine's connection
// manager, the driver exclusion list with whether it was read from the
// registry, and the mode the driver list was last built in (3 at start).
// Used only from the user-interface thread.
#include "engines/queryengine/IQEConnectionManager.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <memory>
#include <vector>

class DbItem;

struct ExplorerItemCache {
    static constexpr int32_t NoDriverListMode = 3;

    std::unique_ptr<DbItem> root;
    ComPtr<IQEConnectionManager> manager;
    std::vector<CString> excludedDrivers;
    bool exclusionsRead = false;
    int32_t driverListMode = NoDriverListMode;
};

ExplorerItemCache& GetExplorerItemCache();

// Deletes the hierarchy, lets go of the manager and empties the exclusion
// list (whether it was read stays). At refresh, after a failed first fill
// and when the engine shuts down.
void releaseExplorerItemCache();
