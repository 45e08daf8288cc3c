/*
 * Holds one process-wide cache, made on first use, and empties it without destroying it.
 */
#include "designer/database/ExplorerItemCache.h"

#include "database/explorer/DbItem.h"

ExplorerItemCache& GetExplorerItemCache()
{
    static ExplorerItemCache cache;
    return cache;
}

void releaseExplorerItemCache()
{
    ExplorerItemCache& cache = GetExplorerItemCache();
    if (cache.root) {
        // Children go while the root and the manager still exist.
        cache.root->deleteAllChildren();
        cache.root.reset();
    }
    cache.manager.reset();
    cache.excludedDrivers.clear();
}
