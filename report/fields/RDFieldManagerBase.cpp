/*
 * Provides the defaults of the two find-or-make operations: each clears the caller's result before
 * it reports the failure, so the pointer reads as null afterwards and not as a leftover value.
 */
#include "report/fields/RDFieldManagerBase.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

IMPLEMENT_DYNAMIC(RDFieldManagerBase, CSObject)

uint32_t RDFieldManagerBase::createSpecialVarField(uint32_t, RDFieldDefinitionInterface*& field)
{
    field = nullptr;
    return ReportError(Status::NotImplemented);
}

uint32_t RDFieldManagerBase::createSummaryField(RDAreaPair*, RDFieldDefinitionInterface*, int32_t,
    RDFieldDefinitionInterface*, int32_t, RDFieldDefinitionInterface*& result, uint32_t, int32_t, int16_t)
{
    result = nullptr;
    return ReportError(Status::NotImplemented);
}
