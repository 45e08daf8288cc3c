/*
 * Removes a subreport link and puts it back, with m_mode choosing what perform does. setup, undo
 * and redo each set the mode and then hand over to the base class, whose perform sets the link
 * when the mode is UndoMode. The link is known by the target field's parameter number.
 */
#include "commands/groups/RDDeleteSubreportLinkCommand.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/document/RDReportDocument.h"
#include "report/editing/RDEditHints.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDPromptingVarLinkObject.h"
#include "report/objects/RDSubreportObject.h"

IMPLEMENT_DYNAMIC(RDDeleteSubreportLinkCommand, RDChangeSubreportLinkCommand)

RDDeleteSubreportLinkCommand::RDDeleteSubreportLinkCommand(RDReportDocument* document, RDSubreportObject* object,
    RDFieldDefinitionInterface* targetField)
    : RDChangeSubreportLinkCommand(document, targetField, nullptr, nullptr,
          object ? object->getSubreportDocument() : nullptr, nullptr, nullptr)
{
}

uint32_t RDDeleteSubreportLinkCommand::setup()
{
    m_mode = FirstPerformMode;
    return RDChangeSubreportLinkCommand::setup();
}

uint32_t RDDeleteSubreportLinkCommand::perform()
{
    if (m_mode == UndoMode)
        return RDChangeSubreportLinkCommand::perform();
    // Only BuiltMode gets this far and fails, which keeps a perform without setup from touching
    // the links.
    if (m_mode != FirstPerformMode && m_mode != RedoMode)
        return ReportError(Status::NotSupported);
    RDSubreportObject* object = findSubreportObject();
    RDFieldDefinitionInterface* target = getTargetField();
    if (!object || !target)
        return ReportError(Status::NotSupported);
    const uint16_t linkId = target->getParameterNumber();
    if (RDSubreportPromptingVarLinkObject* links = object->getLinkObject()) {
        if (RDPromptingVarLinkItem* link = links->getLinks().find(&linkId))
            links->removeLink(link);
    }
    // These steps run even when no link was found, so listeners are told after a removal that had
    // nothing to remove.
    getDocument()->fireChange(nullptr, RDEditHints::SubreportLink, nullptr);
    markModified();
    getSubreportDocument()->parametersChanged();
    return Status::Ok;
}

uint32_t RDDeleteSubreportLinkCommand::undo()
{
    // Set before the base call, because perform picks its branch from it.
    m_mode = UndoMode;
    return RDChangeSubreportLinkCommand::undo();
}

uint32_t RDDeleteSubreportLinkCommand::redo()
{
    m_mode = RedoMode;
    return RDChangeSubreportLinkCommand::redo();
}
