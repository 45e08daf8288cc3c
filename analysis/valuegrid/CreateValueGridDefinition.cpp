/*
 * Makes the value grid definition that matches a kind number, as a new object that the caller
 * receives through `grid`. Allocation does not throw, so running out of memory comes back as a
 * status like an unknown kind does.
 */
#include "analysis/valuegrid/RDCrossTabValueGridDefinition.h"
#include "analysis/valuegrid/RDDetailValueGridDefinition.h"
#include "analysis/valuegrid/RDGroupValueGridDefinition.h"
#include "analysis/valuegrid/RDOlapValueGridDefinition.h"
#include "analysis/valuegrid/RDValueGridDefinitionBase.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <new>

uint32_t createValueGridDefinition(uint32_t kind, RDReportDefinition* definition, RDValueGridDefinitionBase*& grid)
{
    // Cleared first so that `grid` is null on both failure paths, whatever the caller passed in.
    grid = nullptr;
    switch (kind) {
    case RDValueGridDefinitionBase::DetailKind:
        grid = new (std::nothrow) RDDetailValueGridDefinition(definition);
        break;
    case RDValueGridDefinitionBase::GroupKind:
        grid = new (std::nothrow) RDGroupValueGridDefinition(definition);
        break;
    case RDValueGridDefinitionBase::CrossTabKind:
        grid = new (std::nothrow) RDCrossTabValueGridDefinition(definition);
        break;
    case RDValueGridDefinitionBase::OlapKind:
        grid = new (std::nothrow) RDOlapValueGridDefinition(definition);
        break;
    default:
        return ReportError(Status::NotSupported);
    }
    // Reached by the four known kinds; a null here means the allocation failed.
    return grid ? 0 : ReportError(Status::MemoryFull);
}
