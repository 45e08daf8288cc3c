/*
 * Answers for a report's cube list by asking the cube manager afresh on each call, so a report
 * without one simply counts as having no cubes.
 */
#include "fields/olap/RDReportOlapCubes.h"

#include "report/definition/RDReportDefinition.h"
#include "report/olap/RDOLAPCubeManager.h"

int32_t RDReportOlapCubes::getCubeInfoCount() const
{
    const RDOLAPCubeManager* manager = m_definition.getOlapCubeManager();
    return manager ? manager->getCubes().getSize() : 0;
}

RDOlapCubeInfo* RDReportOlapCubes::getCubeInfoAt(int32_t index) const
{
    const RDOLAPCubeManager* manager = m_definition.getOlapCubeManager();
    if (!manager || index < 0 || index >= manager->getCubes().getSize())
        return nullptr;
    return manager->getCubes().getInfo(index);
}
