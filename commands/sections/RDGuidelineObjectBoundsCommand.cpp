/*
 * Gives one report object new bounds while it stays in the section it already has. perform records
 * the object's placement before it asks the definition for the change, and undo restores from that
 * record. Both call retarget with the same object afterwards, even when the change reports a
 * failure, and then pass that status on.
 */
#include "commands/sections/RDGuidelineObjectBoundsCommand.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDSection.h"

IMPLEMENT_DYNAMIC(RDGuidelineObjectBoundsCommand, RDChangeObjectCommand)

RDGuidelineObjectBoundsCommand::RDGuidelineObjectBoundsCommand(RDReportDocument* document, RDReportObject* object,
    const RECT& bounds)
    : RDChangeObjectCommand(document, -1, object), m_bounds(bounds)
{
}

uint32_t RDGuidelineObjectBoundsCommand::perform()
{
    RDReportDefinition* definition = getReportDefinition();
    RDReportObject* object = getTargetObject();
    RDSection* section = object ? object->getSection() : nullptr;
    if (!definition || !section)
        return ReportError(Status::NotSupported);
    // Must come before the change: undo has no other record of where the object was.
    m_placement.take(*definition, *object, section);
    const uint32_t status = definition->changeObjectBoundsAndSection(object, section, m_bounds, 0);
    (void)retarget(object);
    return status;
}

uint32_t RDGuidelineObjectBoundsCommand::undo()
{
    RDReportObject* object = getTargetObject();
    if (!object)
        return ReportError(Status::NotSupported);
    const uint32_t status = m_placement.restore(*getReportDefinition(), *object);
    (void)retarget(object);
    return status;
}
