/*
 * Totals a data source's saved records into a cross-tab grid in a single pass. The object's
 * definition is first turned into a description of summaries, rows and columns, from which the
 * totaller is set up; the records are then accumulated one after another, and the grid is built
 * and taken at the end. Building it before the last record is in would leave that record out of
 * the totals. On every failure the status goes back and `grid` stays null.
 */
#include "export/records/ExportCrossTabGrid.h"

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

uint32_t ComputeCrossTabGrid(DSDataSource& source, RDCrossTabObject& object,
    const std::vector<const RDGroupOptions*>* rows, DSCrossTabGrid*& grid)
{
    grid = nullptr;
    RDCrossTabDefinition* definition = object.getCrossTabDefinition();
    if (!definition)
        return ReportError(Status::NotSupported);
    DSCrossTabTotallerInfo::Description description;
    description.object = &object;
    for (int32_t s = 0; s < definition->getSummaryCount(); ++s) {
        auto* summary = dynamic_cast<RDSummaryFieldDefinition*>(definition->getSummaryField(s));
        if (!summary)
            return ReportError(Status::NotSupported);
        description.summaries.push_back(summary);
    }
    if (rows) {
        // An empty vector still counts as a replacement and gives no row groupings; only a null
        // pointer falls back to the definition's own.
        description.rows = *rows;
    } else {
        for (int32_t i = 0; i < definition->countRowGroupings(); ++i)
            description.rows.push_back(definition->getRowGroupCondition(i));
    }
    for (int32_t i = 0; i < definition->countColumnGroupings(); ++i)
        description.columns.push_back(definition->getColumnGroupCondition(i));
    std::unique_ptr<DSCrossTabTotallerInfo> info;
    if (const uint32_t status = DSCrossTabTotallerInfo::create(nullptr, description, info))
        return status;
    DSCrossTabTotaller totaller(*info);
    if (const uint32_t status = totaller.initialize(nullptr))
        return status;
    // The records the pass kept, in their order.
    const uint32_t saved = source.getRecordsSaved();
    for (uint32_t number = 0; number < saved; ++number) {
        DSRecurringRecord record;
        // readRecord gets a copy, so nothing it does to the position can move the loop's counter.
        uint32_t position = number;
        bool pastEnd = true;
        if (const uint32_t status = source.readRecord(position, record, pastEnd, nullptr, true, UINT32_MAX, true))
            return status;
        if (pastEnd)
            break;
        const uint32_t status = totaller.accumulateRecord(record);
        // Reset before the status is looked at, so the record is emptied on the failing path too.
        record.reset();
        if (status)
            return status;
    }
    if (const uint32_t status = totaller.buildGrid(nullptr))
        return status;
    grid = totaller.takeGrid(true);
    return grid ? Status::Ok : ReportError(Status::NotSupported);
}
