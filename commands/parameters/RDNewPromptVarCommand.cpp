/*
 * Keeps only a property set: setup checks the name, perform makes a field from the set, and undo
 * removes the field of that name. perform does not repeat the name check, so setup has to pass
 * first.
 */
#include "commands/parameters/RDNewPromptVarCommand.h"

#include "commands/parameters/RDPromptVarRemoval.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"

IMPLEMENT_DYNAMIC(RDNewPromptVarCommand, RDReportCommand)

RDNewPromptVarCommand::RDNewPromptVarCommand(RDReportDocument* document, const RDPromptVarProperties& properties)
    : RDReportCommand(document, NameId), m_properties(properties)
{
}

uint32_t RDNewPromptVarCommand::setup()
{
    RDFieldManager* manager = PromptVarFieldsOf(getReportDefinition());
    if (!manager)
        return ReportError(Status::NotSupported);
    // With null as the last argument no field is exempt, so any parameter that already has the
    // name refuses it.
    return CheckPromptVarName(*manager, m_properties.name, nullptr);
}

uint32_t RDNewPromptVarCommand::perform()
{
    RDFieldManager* manager = PromptVarFieldsOf(getReportDefinition());
    if (!manager)
        return ReportError(Status::NotSupported);
    if (uint32_t status = m_properties.createIn(*manager))
        return status;
    getDocument()->fireChange(nullptr, RDPromptVarHints::Added, nullptr);
    markModified();
    return 0;
}

uint32_t RDNewPromptVarCommand::undo()
{
    if (uint32_t status = RemovePromptVarField(getReportDefinition(), m_properties.name))
        return status;
    // Undo sends the Added hint too, and only after the removal succeeded; a failed one leaves the
    // document unmarked.
    getDocument()->fireChange(nullptr, RDPromptVarHints::Added, nullptr);
    markModified();
    return 0;
}
