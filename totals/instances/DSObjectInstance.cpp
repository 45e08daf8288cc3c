/*
 * Saves and restores an instance's key, the part that the kinds have in common. Both loading paths
 * restore the key first and set the loaded flag once that has succeeded; DSObjectInstanceManager
 * later stores the instances that carry this flag.
 */
#include "totals/instances/DSObjectInstance.h"

#include "foundation/object/CSArchive.h"

IMPLEMENT_DYNAMIC(DSObjectInstance, CSObjectWithDependencies)

uint32_t DSObjectInstance::storeToArchive(CSArchive& archive)
{
    return m_key.storeToArchive(archive);
}

uint32_t DSObjectInstance::loadFromArchive(CSArchive& archive, const CSObject& reportObject,
    DSAnalysisInstanceHost& host)
{
    if (uint32_t status = m_key.loadFromArchive(archive))
        return status;
    m_key.setReportObject(&reportObject);
    m_key.setDataSource(host.getFirstDataSource(reportObject));
    setLoaded();
    return 0;
}

uint32_t DSObjectInstance::storeInstance(CSRecordArchive&, const DSAnalysisInstanceHost&)
{
    return 0;
}

// The key finds its object and data source through the host, so neither is set here.
uint32_t DSObjectInstance::loadFromRecord(CSRecordArchive& archive, uint16_t, DSAnalysisInstanceHost& host)
{
    if (uint32_t status = m_key.loadFromRecord(archive, host))
        return status;
    setLoaded();
    return 0;
}
