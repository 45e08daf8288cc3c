/*
 * Works out which group's records a cross-tab prints for at an output position, and passes the
 * result to an installed function that supplies the grid. The two steps meet in the printing
 * structure: when the lookup leaves its cross-tab null, the routing step answers with success and
 * no grid. The installed function is a single pointer shared by all data sources, so replacing it
 * affects every later request.
 */
#include "data/sources/reading/DSSecondPassCrossTabGrids.h"

#include "data/sources/source/DSDataSource.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDSection.h"

#include <algorithm>
#include <memory>
#include <new>

namespace {

DSSecondPassCrossTabRoute installedRoute = nullptr;

} // namespace

uint32_t FindCrossTabPrinting(DSDataSource& dataSource, const RDReportObject& crossTab, uint32_t position,
    DSCrossTabPrinting& printing)
{
    printing = DSCrossTabPrinting{};
    const RDSection* section = crossTab.getSection();
    if (!section)
        return Status::Ok;
    const RDReportDefinition* definition = section->getReportDefinition();
    if (!definition)
        return ReportError(Status::NotSupported);
    printing.crossTab = &crossTab;
    // The group count is bounded first so that the second clamp has a valid range. With 3 groups,
    // a section level of 5 becomes 3 and a negative one becomes 0.
    const int32_t groups = std::clamp(definition->getNGroups(), 0, static_cast<int32_t>(GroupPath::MaxCount));
    printing.level = static_cast<uint16_t>(std::clamp(section->getGroupLevel(), 0, groups));
    if (printing.level == 0) {
        printing.recordCount = dataSource.getRecordsSaved();
        return Status::Ok;
    }
    // Without totals no group can be told: no printing yet.
    if (!dataSource.getTotaller()) {
        printing = DSCrossTabPrinting{};
        return Status::Ok;
    }
    GroupPath path;
    if (const uint32_t status = dataSource.getGroupPathOfPosition(printing.level, position, path))
        return status;
    // The loop below only shortens copies of this path, so it must already name a group at every
    // level down to the printing's own.
    if (path.getCount() < printing.level)
        return ReportError(Status::NotSupported);
    try {
        for (uint16_t level = 1; level <= printing.level; ++level) {
            // For level 2, the first turn cuts the copy to the outer group and the second keeps
            // both, which gives the names outermost first.
            GroupPath enclosing = path;
            enclosing.setCount(level);
            std::unique_ptr<DSTotalsGroupIterator> group;
            if (const uint32_t status = dataSource.getGroupIterator(enclosing, group))
                return status;
            if (!group)
                return ReportError(Status::NotSupported);
            CString name;
            if (const uint32_t status = group->getGroupName(name))
                return status;
            printing.groupNames.push_back(name);
            // Outer groups give only their names; the record range comes from the innermost one.
            if (level == printing.level)
                if (const uint32_t status = group->getRecordRange(printing.firstRecord, printing.recordCount))
                    return status;
        }
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

DSSecondPassCrossTabRoute SetDSSecondPassCrossTabRoute(DSSecondPassCrossTabRoute route)
{
    const DSSecondPassCrossTabRoute previous = installedRoute;
    installedRoute = route;
    return previous;
}

uint32_t RouteSecondPassCrossTabGrid(DSDataSource& dataSource, const DSCrossTabPrinting& printing, CSObject*& grid)
{
    grid = nullptr;
    return installedRoute && printing.crossTab ? installedRoute(dataSource, printing, grid) : Status::Ok;
}
