/*
 * Makes, removes and remakes a subreport's link parameter, found by its name each time because no
 * pointer to it is kept. make does the work for both the link being built and redo, and undo takes
 * the parameter away. Both directions tell the document's listeners and mark it modified.
 */
#include "designer/experts/LinkParameterCommand.h"

#include "commands/parameters/RDNewPromptVarCommand.h"
#include "commands/parameters/RDPromptVarRemoval.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"

IMPLEMENT_DYNAMIC(LinkParameterCommand, RDReportCommand)

LinkParameterCommand::LinkParameterCommand(RDReportDocument* subreport, const RDPromptVarProperties& properties)
    : RDReportCommand(subreport, RDNewPromptVarCommand::NameId), m_properties(properties)
{
}

RDPromptingVarFieldDefinition* LinkParameterCommand::make()
{
    RDFieldManager* fields = PromptVarFieldsOf(getReportDefinition());
    if (!fields) {
        (void)ReportError(Status::NotSupported);
        return nullptr;
    }
    // A name already in use is refused. Since undo removes by name, it would otherwise be unclear
    // which parameter it deletes.
    if (fields->findPromptingVarFieldByName(m_properties.name)) {
        (void)ReportError(Status::NotSupported);
        return nullptr;
    }
    if (m_properties.createIn(*fields) != 0)
        return nullptr;
    RDPromptingVarFieldDefinition* parameter = fields->findPromptingVarFieldByName(m_properties.name);
    if (!parameter)
        return nullptr;
    // Marked before the change is announced, so listeners already see a link's parameter.
    parameter->setLinkCreated(1);
    getDocument()->fireChange(nullptr, RDPromptVarHints::Added, nullptr);
    markModified();
    return parameter;
}

uint32_t LinkParameterCommand::undo()
{
    // A failed removal returns at once, with no announcement and no modified mark. After a
    // success, pointers that make returned earlier must not be used; redo returns none, so the
    // parameter has to be looked up again.
    if (const uint32_t status = RemovePromptVarField(getReportDefinition(), m_properties.name))
        return status;
    getDocument()->fireChange(nullptr, RDPromptVarHints::Deleted, nullptr);
    markModified();
    return 0;
}

uint32_t LinkParameterCommand::redo()
{
    return make() ? 0 : GetCurrentError().getCode();
}
