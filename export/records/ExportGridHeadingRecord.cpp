/*
 * Builds the heading records that describe one grouping of a grid, for a cross-tab grouping or
 * grand total and for an OLAP dimension. Both entry points share headingRecord, which allocates
 * the record and attaches the field's record; the cross-tab one then adds the condition, sort and
 * suppress words from the group options. The output is cleared first and assigned only as the last
 * step, so a caller that gets a non-zero status finds it null.
 */
#include "export/records/ExportGridHeadingRecord.h"

#include "analysis/crosstab/RDCrossTabGroupCondition.h"
#include "engines/exportlibs/ExportReportRecordsApi.h"
#include "export/records/ExportFieldRecords.h"
#include "foundation/errors/StatusCodes.h"

#include <new>

namespace {
constexpr int32_t DescendingOrder = 1;
constexpr uint32_t NotPlacedYet = 0xFFFFFFFF;

// The record with its field's record and -1 at 16.
uint32_t headingRecord(
    std::unique_ptr<ExportRecord>& record, const RDFieldDefinition* field, ExportRecordContext& context)
{
    record = std::make_unique<ExportRecord>(XR_GRID_HEADING_SIZE);
    record->set(XR_GridHeading_gridValue, 4, NotPlacedYet);
    ExportFieldDefinitionRecord* definition = nullptr;
    if (const uint32_t status = GetFieldDefinitionRecord(definition, field, nullptr, context))
        return status;
    // Whatever status setShared gave, a failure to attach is reported as XR_NO_MEMORY.
    return record->setShared(XR_GridHeading_definition, definition) != Status::Ok ? XR_NO_MEMORY : Status::Ok;
}

} // namespace

uint32_t CreateGridHeadingRecord(
    std::unique_ptr<ExportRecord>& out, const RDCrossTabGroupCondition* grouping, ExportRecordContext& context)
{
    out.reset();
    try {
        std::unique_ptr<ExportRecord> record;
        // A null grouping passes a null field on, and the option words below are then not set.
        if (const uint32_t status = headingRecord(record, grouping ? grouping->getField() : nullptr, context))
            return status;
        if (grouping) {
            const RDGroupOptions& options = grouping->getOptions();
            record->set(XR_GridHeading_condition, 2, Low16(options.getCondition()));
            // Only sort direction 1 gives 1 here; every other direction counts as not descending.
            record->set(XR_GridHeading_descending, 2, options.getSortDirection() == DescendingOrder ? 1 : 0);
            record->setSigned16(XR_GridHeading_suppressSubtotal,
                options.getOptionWord(RDCrossTabGroupCondition::EnableSuppressSubtotal));
            record->setSigned16(
                XR_GridHeading_suppressLabel, options.getOptionWord(RDCrossTabGroupCondition::EnableSuppressLabel));
        }
        out = std::move(record);
    } catch (const std::bad_alloc&) {
        return XR_NO_MEMORY;
    }
    return Status::Ok;
}

uint32_t CreateOlapGridHeadingRecord(
    std::unique_ptr<ExportRecord>& out, const RDFieldDefinition* dimension, ExportRecordContext& context)
{
    out.reset();
    try {
        std::unique_ptr<ExportRecord> record;
        if (const uint32_t status = headingRecord(record, dimension, context))
            return status;
        out = std::move(record);
    } catch (const std::bad_alloc&) {
        return XR_NO_MEMORY;
    }
    return Status::Ok;
}
