/*
 * Adds or removes one subreport link through the report definition. Undo does not reverse that
 * single change: perform first records every link the subreport has, and undo empties the link
 * object and refills it from the record. Perform must therefore run before undo.
 */
#include "commands/groups/RDSubreportLinkCommand.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/editing/RDEditHints.h"
#include "report/fields/RDPromptingVarLinkObject.h"
#include "report/objects/RDSubreportObject.h"

IMPLEMENT_DYNAMIC(RDChangeSubreportLinkCommand, RDReportCommand)

RDChangeSubreportLinkCommand::RDChangeSubreportLinkCommand(RDReportDocument* document, RDSubreportObject* object,
    RDFieldDefinitionInterface* parameterField, RDFieldDefinitionInterface* mainField,
    RDFieldDefinitionInterface* subreportField, bool add)
    : RDReportCommand(document), m_object(object), m_link{parameterField, mainField, subreportField}, m_add(add)
{
}

uint32_t RDChangeSubreportLinkCommand::perform()
{
    RDReportDefinition* definition = getReportDefinition();
    if (!definition || !m_object)
        return ReportError(Status::NotSupported);
    // Cleared so that a repeated perform records only the links of that moment. A subreport
    // without a link object leaves the record empty.
    m_before.clear();
    if (const RDSubreportPromptingVarLinkObject* links = m_object->getLinkObject()) {
        for (int32_t i = 0; i < links->getLinks().getSize(); ++i) {
            const RDPromptingVarLinkItem* item = links->getLinks().item(i);
            m_before.push_back({item->getParameterField(), item->getMainField(), item->getSubreportField()});
        }
    }
    return definition->changeSubreportLink(m_object, m_link.parameterField, m_link.mainField,
        m_link.subreportField, m_add);
}

uint32_t RDChangeSubreportLinkCommand::undo()
{
    RDSubreportPromptingVarLinkObject* links = m_object->getLinkObject();
    if (!links)
        return ReportError(Status::NotSupported);
    // If the link A existed and B was added, the list A, B is emptied and A alone put back, in the
    // recorded order.
    links->removeAll();
    for (const Link& link : m_before) {
        if (!links->addLink(link.parameterField, link.mainField, link.subreportField, -1))
            return ReportError(Status::MemoryFull);
    }
    // Undo edits the link object directly instead of going through the definition, so it announces
    // the change and marks the document itself.
    getDocument()->fireChange(nullptr, RDEditHints::SubreportLink, nullptr);
    getDocument()->setModified(TRUE, FALSE);
    return 0;
}
