/*
 * Stores and reads an object's name and dispatch id in the same order, stopping at the first
 * failure, and by default reports no automation coclass.
 */
#include "report/objects/RDNamedObjectWithProxy.h"

#include "foundation/records/CSRecordArchive.h"

IMPLEMENT_DYNAMIC(RDNamedObjectWithProxy, CSNamedObjectWithProxy)

bool RDNamedObjectWithProxy::getCoClassID(CLSID&) const
{
    // The CLSID is left untouched.
    return false;
}

uint32_t RDNamedObjectWithProxy::storeNamedFields(CSRecordArchive& archive)
{
    if (uint32_t status = storeName(archive))
        return status;
    return archive.writeLong(m_dispatchId);
}

uint32_t RDNamedObjectWithProxy::readNamedFields(CSRecordArchive& archive)
{
    if (uint32_t status = loadName(archive))
        return status;
    return archive.readLong(m_dispatchId);
}
