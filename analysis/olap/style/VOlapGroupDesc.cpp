/*
 * Stores one description per key and hands out pointers to it that the map keeps owning.
 * setDescription overwrites and addIfMissing leaves a present entry alone; both create new entries
 * through the same path.
 */
#include "analysis/olap/style/VOlapGroupDesc.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <new>

VOlapGroupDesc* VOlapGroupDescMap::find(const CString& key) const
{
    CObject* value = nullptr;
    if (!lookup(key, value))
        return nullptr;
    return static_cast<VOlapGroupDesc*>(value);
}

uint32_t VOlapGroupDescMap::setDescription(const CString& key, uint32_t colour, const CString& alias)
{
    // Updating in place keeps pointers from an earlier find valid.
    if (VOlapGroupDesc* present = find(key)) {
        present->alias = alias;
        present->colour = colour;
        return 0;
    }
    return addIfMissing(key, colour, alias);
}

uint32_t VOlapGroupDescMap::addIfMissing(const CString& key, uint32_t colour, const CString& alias)
{
    if (find(key))
        return 0;
    auto* made = new (std::nothrow) VOlapGroupDesc(colour, alias);
    if (!made)
        return ReportError(Status::MemoryFull);
    // Until setAt succeeds the map does not own the object, so it is deleted here.
    if (!setAt(key, made)) {
        delete made;
        return ReportError(Status::MemoryFull);
    }
    return 0;
}
