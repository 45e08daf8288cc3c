#include "totals/instances/DSObjectInstance.h"

#include "foundation/object/CSArchive.h"

IMPLEMENT_DYNAMIC(DSObjectInstance, CSObjectWithDependencies)

uint32_t DSObjectInstance::storeToArchive(CSArchive&)
{
    return 0;
}

uint32_t DSObjectInstance::loadFromArchive(CSArchive&, const CSObject& reportObject)
{
    m_key.setReportObject(&reportObject);
    return 0;
}

uint32_t DSObjectInstance::storeInstance(CSRecordArchive&, const DSAnalysisInstanceHost&)
{
    return 0;
}

uint32_t DSObjectInstance::loadFromRecord(CSRecordArchive& archive, uint16_t, DSAnalysisInstanceHost& host)
{
    if (uint32_t status = m_key.loadFromRecord(archive, host))
        return status;
    setLoaded();
    return 0;
}
