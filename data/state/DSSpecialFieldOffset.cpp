/*
 * Looks up a special field's item in the report state and hands back the field number kept there;
 * either failure reports an error and leaves the index at 0.
 */
#include "data/state/DSSpecialFieldOffset.h"

#include "data/state/DSReportState.h"
#include "data/state/ReportStateStatus.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

uint32_t GetSpecialFieldOffset(DSReportState* state, const RDFieldDefinition* field, uint16_t& index)
{
    index = 0;
    if (!state)
        return ReportError(Status::NotSupported);
    // A null field skips the search and ends in the same status as an unlisted one.
    const DSSpecialVarFieldOffsetItem* item = field ? state->getSpecialVariables().findItem(field) : nullptr;
    if (!item)
        return ReportError(ReportStateStatus::SpecialVariableMissing);
    index = item->getFieldNumber();
    return Status::Ok;
}
