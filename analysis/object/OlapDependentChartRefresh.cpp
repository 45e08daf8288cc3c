/*
 * Tests whether a report object draws its values from a given OLAP grid and, if so, updates its
 * value grid and then drops the data computed from the old state. The value grid follows first, so
 * whatever is rebuilt later starts from the new layout.
 */
#include "analysis/object/OlapDependentChartRefresh.h"

#include "analysis/object/RDAnalysisObject.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "analysis/valuegrid/RDOlapValueGridDefinition.h"
#include "report/datasources/DSDataSourceManager.h"
#include "report/datasources/DSObjectInstanceOperations.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"

uint32_t RefreshOlapDependentChart(RDReportObject& object, RDOlapGridObject& grid, bool onlyFlagged, bool& dependent)
{
    auto* analysis = dynamic_cast<RDAnalysisObject*>(&object);
    auto* valueGrid = analysis ? dynamic_cast<RDOlapValueGridDefinition*>(analysis->getValueGridDefinition()) : nullptr;
    // Either cast may give null, for another kind of object or of value grid; both cases end as
    // not dependent with status 0.
    dependent = valueGrid && valueGrid->getGridObject() == &grid;
    if (!dependent)
        return 0;
    // Called before onlyFlagged is looked at, so an unconditional refresh uses up the flag too.
    const bool flagged = valueGrid->testAndClearChanged();
    if (onlyFlagged && !flagged) {
        dependent = false;
        return 0;
    }
    if (uint32_t status = valueGrid->followGrid())
        return status;
    const RDReportDefinition* report = analysis->getReportDefinition();
    RDReportDocument* document = report ? report->getDocument() : nullptr;
    DSDataSourceManager* manager = document ? document->getDataSourceManager() : nullptr;
    // Without a manager there is nothing to drop, which counts as success.
    if (!manager)
        return 0;
    if (auto* instances = dynamic_cast<DSObjectInstanceOperations*>(manager->getObjectInstanceManager()))
        if (uint32_t status = instances->discardInstances(&object, 0))
            return status;
    if (auto* grids = dynamic_cast<DSObjectGridOperations*>(manager->getGridManager()))
        return grids->discardGrids(&object);
    return 0;
}

void InstallOlapDependentChartRefresh()
{
    static_cast<void>(SetOlapDependentChartRefresh(&RefreshOlapDependentChart));
}
