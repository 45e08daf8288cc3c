#include "analysis/crosstabobject/CrossTabGridComputation.h"

#include "analysis/crosstab/RDCrossTabDefinition.h"
#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "data/records/DSRecurringRecord.h"
#include "data/sources/DSDataSource.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/sections/RDGroupOptions.h"
#include "totals/crosstab/DSCrossTabTotaller.h"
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
    std::unique_ptr<DSCrossTabTotallerInfo> info;
    if (const uint32_t status = DSCrossTabTotallerInfo::create(nullptr, description, info))
        return status;
    DSCrossTabTotaller totaller(*info);
    if (const uint32_t status = totaller.initialize(nullptr))
        return status;
    const uint32_t saved = dataSource.getRecordsSaved();
    for (uint32_t number = 0; number < saved; ++number) {
        DSRecurringRecord record;
        uint32_t position = number;
        bool pastEnd = true;
        if (const uint32_t status = dataSource.readRecord(position, record, pastEnd, nullptr, true, UINT32_MAX, true))
            return status;
        if (pastEnd)
            break;
        const uint32_t status = totaller.accumulateRecord(record);
        record.reset();
        if (status)
            return status;
    }
    if (const uint32_t status = totaller.buildGrid(nullptr))
        return status;
    grid = totaller.takeGrid(true);
    return grid ? Status::Ok : ReportError(Status::NotSupported);
}

uint32_t ComputeCrossTabGrid(RDCrossTabObject& crossTab, DSDataSource& dataSource, DSCrossTabGrid*& grid)
{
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
