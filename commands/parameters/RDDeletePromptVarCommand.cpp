/*
 * Works from a copy of the parameter's property set, not from the parameter: perform removes the
 * field by the copied name and undo builds a new field from the copy. Both send the hint and mark
 * the report modified only after the field work succeeded.
 */
#include "commands/parameters/RDDeletePromptVarCommand.h"

#include "commands/parameters/RDNewPromptVarCommand.h"
#include "commands/parameters/RDPromptVarRemoval.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/document/RDReportDocument.h"

IMPLEMENT_DYNAMIC(RDDeletePromptVarCommand, RDReportCommand)

RDDeletePromptVarCommand::RDDeletePromptVarCommand(RDReportDocument* document,
    const RDPromptingVarFieldDefinition* parameter)
    : RDReportCommand(document, NameId)
{
    // A constructor cannot return a status, so a null parameter is remembered here and told by
    // setup.
    if (parameter)
        m_properties = RDPromptVarProperties::of(*parameter);
    else
        m_captureStatus = Status::MemoryFull;
}

uint32_t RDDeletePromptVarCommand::perform()
{
    if (uint32_t status = RemovePromptVarField(getReportDefinition(), m_properties.name))
        return status;
    getDocument()->fireChange(nullptr, RDPromptVarHints::Deleted, nullptr);
    markModified();
    return 0;
}

uint32_t RDDeletePromptVarCommand::undo()
{
    RDFieldManager* manager = PromptVarFieldsOf(getReportDefinition());
    if (!manager)
        return ReportError(Status::NotSupported);
    if (uint32_t status = m_properties.createIn(*manager))
        return status;
    // The same hint as in perform and again without a record, so a listener has to look at the
    // fields themselves.
    getDocument()->fireChange(nullptr, RDPromptVarHints::Deleted, nullptr);
    markModified();
    return 0;
}
