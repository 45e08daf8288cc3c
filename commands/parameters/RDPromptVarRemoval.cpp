/*
 * Reaches the report's field manager through its interface and deletes a parameter by name; a null
 * definition, another kind of manager and an unknown name all end in the same status.
 */
#include "commands/parameters/RDPromptVarRemoval.h"

#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"

RDFieldManager* PromptVarFieldsOf(const RDReportDefinition* definition)
{
    RDFieldManagerInterface* manager = definition ? definition->getFieldManager() : nullptr;
    // The static_cast checks nothing at run time, so isReportFieldManager must answer first.
    return manager && manager->isReportFieldManager() ? static_cast<RDFieldManager*>(manager) : nullptr;
}

uint32_t RemovePromptVarField(const RDReportDefinition* definition, const CString& name)
{
    RDFieldManager* manager = PromptVarFieldsOf(definition);
    RDPromptingVarFieldDefinition* parameter = manager ? manager->findPromptingVarFieldByName(name) : nullptr;
    if (!parameter || !manager->removePromptingVarField(parameter))
        return ReportError(Status::MemoryFull);
    return 0;
}
