/*
 * Turns a cross-tab's definition into a totaller description and has its summaries totalled over
 * the saved records of a data source. The shorter overload collects the definition's own row
 * groupings and passes them to the longer one, which adds the summaries and column groupings and
 * starts the totalling.
 */
#include "analysis/crosstabobject/CrossTabGridComputation.h"

#include "analysis/crosstab/RDCrossTabDefinition.h"
#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "data/sources/source/DSDataSource.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/sections/RDGroupOptions.h"
#include "totals/crosstab/DSSecondPassCrossTabRoute.h"
#include "totals/tree/DSCrossTabTotallerInfo.h"
#include "totals/valuegrids/DSValueGrid.h"

#include <memory>
#include <new>

uint32_t ComputeCrossTabGrid(RDCrossTabObject& crossTab, const std::vector<const RDGroupOptions*>& rows,
    DSDataSource& dataSource, DSCrossTabGrid*& grid)
{
    grid = nullptr;
    RDCrossTabDefinition* definition = crossTab.getCrossTabDefinition();
    if (!definition)
        return ReportError(Status::NotSupported);
    DSCrossTabTotallerInfo::Description description;
    description.object = &crossTab;
    // The vectors may throw as they grow, and the catch turns that into a status. They hold plain
    // pointers, so the summaries and group options must stay alive while the description is in
    // use.
    try {
        for (int32_t s = 0; s < definition->getSummaryCount(); ++s) {
            auto* summary = dynamic_cast<RDSummaryFieldDefinition*>(definition->getSummaryField(s));
            if (!summary)
                return ReportError(Status::NotSupported);
            description.summaries.push_back(summary);
        }
        description.rows = rows;
        for (int32_t i = 0; i < definition->countColumnGroupings(); ++i)
            description.columns.push_back(definition->getColumnGroupCondition(i));
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    // Record 0 and the saved count together span all that the data source kept.
    return TotalCrossTabOverRecords(description, dataSource, 0, dataSource.getRecordsSaved(), grid);
}

uint32_t ComputeCrossTabGrid(RDCrossTabObject& crossTab, DSDataSource& dataSource, DSCrossTabGrid*& grid)
{
    // Cleared here as well, because this overload can return before it reaches the other one.
    grid = nullptr;
    const RDCrossTabDefinition* definition = crossTab.getCrossTabDefinition();
    if (!definition)
        return ReportError(Status::NotSupported);
    std::vector<const RDGroupOptions*> rows;
    try {
        for (int32_t i = 0; i < definition->countRowGroupings(); ++i)
            rows.push_back(definition->getRowGroupCondition(i));
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return ComputeCrossTabGrid(crossTab, rows, dataSource, grid);
}
