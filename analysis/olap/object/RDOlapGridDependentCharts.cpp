// The charts and maps that take their values from an OLAP grid, refreshed
// when the grid asks.
#include "analysis/olap/object/RDOlapGridObject.h"

#include "report/definition/RDReportDefinition.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDSection.h"

namespace {

// One hook for the whole program. While it is null, refreshDependentCharts does nothing and
// reports success.
RDOlapDependentChartRefresh g_dependentRefresh = nullptr;

} // namespace

// Returns the hook it replaces, so that a caller can put it back later; null uninstalls.
RDOlapDependentChartRefresh SetOlapDependentChartRefresh(RDOlapDependentChartRefresh refresh)
{
    RDOlapDependentChartRefresh previous = g_dependentRefresh;
    g_dependentRefresh = refresh;
    return previous;
}

uint32_t RDOlapGridObject::refreshDependentCharts(bool onlyFlagged)
{
    const RDReportDefinition* report = RDReportObject::getReportDefinition();
    if (!report || !g_dependentRefresh)
        return 0;
    const RDSectionList& sections = report->getSections();
    for (int32_t s = 0; s < sections.getSize(); ++s) {
        RDSection* section = sections.section(s);
        for (int32_t o = 0; section && o < section->getObjectCount(); ++o) {
            RDReportObject* object = section->getObject(o);
            bool dependent = false;
            if (!object)
                continue;
            // The hook says through `dependent` whether the object draws on this grid. A status
            // from an object that does not is ignored; the first failure of a dependent one ends
            // the walk, leaving later objects as they were.
            if (const uint32_t status = g_dependentRefresh(*object, *this, onlyFlagged, dependent); dependent && status)
                return status;
        }
    }
    return 0;
}
